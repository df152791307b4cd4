#include "kit/ORPGridEffects.h"

using engine::FadeOutTiles;

FadeOutTiles* ORPFadeOutTRTiles::applyFadeOutTRTiles(float d, int gridWidth, int gridHeight) {
    return FadeOutTiles::create(d, FadeOutTiles::Towards::TopRight, gridWidth, gridHeight);
}

FadeOutTiles* ORPFadeOutBLTiles::applyFadeOutBLTiles(float d, int gridWidth, int gridHeight) {
    return FadeOutTiles::create(d, FadeOutTiles::Towards::BottomLeft, gridWidth, gridHeight);
}

FadeOutTiles* ORPFadeOutUpTiles::applyFadeOutUpTiles(float d, int gridWidth, int gridHeight) {
    return FadeOutTiles::create(d, FadeOutTiles::Towards::Up, gridWidth, gridHeight);
}

FadeOutTiles* ORPFadeOutDownTiles::applyFadeOutDownTiles(float d, int gridWidth, int gridHeight) {
    return FadeOutTiles::create(d, FadeOutTiles::Towards::Down, gridWidth, gridHeight);
}

engine::TurnOffTiles* ORPTurnOffTiles::applyTurnOffTiles(float d, int gridWidth, int gridHeight) {
    return engine::TurnOffTiles::create(d, gridWidth, gridHeight);
}

engine::ShuffleTiles* ORPShuffleTiles::applyShuffleTiles(float d, int gridWidth, int gridHeight,
                                                         uint32_t seed) {
    return engine::ShuffleTiles::create(d, gridWidth, gridHeight, seed);
}

engine::SplitTiles* ORPSplitRows::applySplitRows(float d, int rows) {
    return engine::SplitTiles::createRows(d, rows);
}

engine::SplitTiles* ORPSplitCols::applySplitCols(float d, int columns) {
    return engine::SplitTiles::createColumns(d, columns);
}
