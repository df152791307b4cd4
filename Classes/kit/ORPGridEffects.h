/*
 * Offers one class per effect, each holding a single static factory. The deleted constructors keep
 * the classes from being instantiated, so they serve as names only and share no state or call
 * order. A caller picks the class, calls its function and runs the returned action on a node; the
 * return types are the engine's own, so callers depend on those as well.
 */
#pragma once
// The kit's grid-effect factories: the node is shown cut into a grid for the duration, its
// tiles or its grid points moved, and draws plainly again at the end. Each returns a new
// autoreleased engine action for one node. Durations in seconds; grid sizes in tiles, below
// 1 taken as 1 (with a log line); ranges, amplitudes, radii and centres in points, a centre
// from the bottom-left corner of the node's box.

#include <cstdint>

#include "engine/action/MeshEffects.h"
#include "engine/action/TileEffects.h"

class ORPShaky3D {
public:
    ORPShaky3D() = delete;
    // range is an int, so a fractional reach such as 2.5 points cannot be asked for.
    static engine::ShakenMesh* applyShaky3D(float d, int gridWidth, int gridHeight, int range,
                                            bool shakeZ);
};

class ORPWaves3D {
public:
    ORPWaves3D() = delete;
    static engine::DepthWaves* applyWaves3D(float d, int gridWidth, int gridHeight, int waves,
                                            float amplitude);
};

class ORPFlipX3D {
public:
    ORPFlipX3D() = delete;
    // No grid size is taken here or in applyFlipY3D; the action is made from the duration and an
    // axis.
    static engine::HalfTurn* applyFlipX3D(float d);  // about the vertical middle
};

class ORPFlipY3D {
public:
    ORPFlipY3D() = delete;
    static engine::HalfTurn* applyFlipY3D(float d);  // about the horizontal middle
};

class ORPRipple3D {
public:
    ORPRipple3D() = delete;
    // x and y belong to the node's box, not to the screen, so they do not change when the node is
    // moved. For a box of 200 by 100 points the middle is x 100, y 50.
    static engine::Ripples* applyRipple3D(float d, int gridWidth, int gridHeight, float x, float y,
                                          float radius, int waves, float amplitude);
};

class ORPLiquid {
public:
    ORPLiquid() = delete;
    static engine::LiquidMesh* applyLiquid(float d, int gridWidth, int gridHeight, int waves,
                                           float amplitude);
};

class ORPWaves {
public:
    ORPWaves() = delete;
    // horizontal and vertical are separate switches, so one, both or neither can be passed.
    static engine::PlaneWaves* applyWaves(float d, int gridWidth, int gridHeight, int waves,
                                          float amplitude, bool horizontal, bool vertical);
};

class ORPTwirl {
public:
    ORPTwirl() = delete;
    // The centre is given as in applyRipple3D, but no radius follows it: the argument after y is a
    // count, not a length.
    static engine::Swirl* applyTwirl(float d, int gridWidth, int gridHeight, float x, float y,
                                     int twirls, float amplitude);
};

class ORPShakyTiles3D {
public:
    ORPShakyTiles3D() = delete;
    static engine::ShakenTiles* applyShakyTiles3D(float d, int gridWidth, int gridHeight, int range,
                                                  bool shakeZ);
};

class ORPShatteredTiles3D {
public:
    ORPShatteredTiles3D() = delete;
    static engine::BrokenTiles* applyShatteredTiles3D(float d, int gridWidth, int gridHeight,
                                                      int range, bool shatterZ);
};

class ORPWavesTiles3D {
public:
    ORPWavesTiles3D() = delete;
    static engine::TileWaves* applyWavesTiles3D(float d, int gridWidth, int gridHeight, int waves,
                                                float amplitude);
};

class ORPJumpTiles3D {
public:
    ORPJumpTiles3D() = delete;
    // jumps is a count and amplitude a distance in points; int and float convert implicitly, so
    // swapping them in a call would still compile.
    static engine::JumpingTiles* applyJumpTiles3D(float d, int gridWidth, int gridHeight, int jumps,
                                                  float amplitude);
};

class ORPLens3D {
public:
    ORPLens3D() = delete;
    static engine::Magnifier* applyLens3D(float d, int gridWidth, int gridHeight, float x, float y,
                                          float radius);
};

class ORPFadeOutTRTiles {
public:
    ORPFadeOutTRTiles() = delete;
    // The four fade-out factories have the same parameters and return type, so the class chosen is
    // what sets the direction.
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
    static engine::DarkeningTiles* applyTurnOffTiles(float d, int gridWidth, int gridHeight);
};

class ORPShuffleTiles {
public:
    ORPShuffleTiles() = delete;
    // seed has no default, so each caller has to supply one. It is unsigned: -1 would arrive as
    // 4294967295.
    static engine::ShuffledTiles* applyShuffleTiles(float d, int gridWidth, int gridHeight,
                                                    uint32_t seed);
};

class ORPSplitRows {
public:
    ORPSplitRows() = delete;
    // The int counts rows here and columns in applySplitCols, with the same return type, so the
    // compiler cannot tell a mix-up of the two.
    static engine::SplitTiles* applySplitRows(float d, int rows);
};

class ORPSplitCols {
public:
    ORPSplitCols() = delete;
    static engine::SplitTiles* applySplitCols(float d, int columns);
};
