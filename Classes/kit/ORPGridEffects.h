#pragma once
// The kit's grid-effect factories: the node is shown cut into tiles for the duration and
// draws plainly again at the end. Each returns a new autoreleased engine action for one
// node. Durations in seconds; grid sizes in tiles, below 1 taken as 1 (with a log line).

#include <cstdint>

#include "engine/action/TileEffects.h"

class ORPFadeOutTRTiles {
public:
    ORPFadeOutTRTiles() = delete;
    static engine::FadeOutTiles* applyFadeOutTRTiles(float d, int gridWidth, int gridHeight);
};

class ORPFadeOutBLTiles {
public:
    ORPFadeOutBLTiles() = delete;
    static engine::FadeOutTiles* applyFadeOutBLTiles(float d, int gridWidth, int gridHeight);
};

class ORPFadeOutUpTiles {
public:
    ORPFadeOutUpTiles() = delete;
    static engine::FadeOutTiles* applyFadeOutUpTiles(float d, int gridWidth, int gridHeight);
};

class ORPFadeOutDownTiles {
public:
    ORPFadeOutDownTiles() = delete;
    static engine::FadeOutTiles* applyFadeOutDownTiles(float d, int gridWidth, int gridHeight);
};

class ORPTurnOffTiles {
public:
    ORPTurnOffTiles() = delete;
    static engine::TurnOffTiles* applyTurnOffTiles(float d, int gridWidth, int gridHeight);
};

class ORPShuffleTiles {
public:
    ORPShuffleTiles() = delete;
    static engine::ShuffleTiles* applyShuffleTiles(float d, int gridWidth, int gridHeight,
                                                   uint32_t seed);
};

class ORPSplitRows {
public:
    ORPSplitRows() = delete;
    static engine::SplitTiles* applySplitRows(float d, int rows);
};

class ORPSplitCols {
public:
    ORPSplitCols() = delete;
    static engine::SplitTiles* applySplitCols(float d, int columns);
};
