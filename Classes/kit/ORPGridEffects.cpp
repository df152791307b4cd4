/*
 * Builds the engine's grid actions under the kit's names. Each function makes one create call and
 * returns its result unchanged; nothing is checked or stored here, so limits on sizes and
 * durations are left to the engine. What this layer does lies in the arguments: it fixes a
 * direction or an axis, turns whole-number ranges into floats and packs two coordinates into one
 * point.
 */
#include "kit/ORPGridEffects.h"

using engine::FadeOutTiles;

// The four fade-outs use one engine action and differ only in the Towards value, so a change to
// FadeOutTiles reaches them all.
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

engine::DarkeningTiles* ORPTurnOffTiles::applyTurnOffTiles(float d, int gridWidth, int gridHeight) {
    return engine::DarkeningTiles::create(d, gridWidth, gridHeight);
}

// The seed is passed on as given; no random value is drawn here.
engine::ShuffledTiles* ORPShuffleTiles::applyShuffleTiles(float d, int gridWidth, int gridHeight,
                                                          uint32_t seed) {
    return engine::ShuffledTiles::create(d, gridWidth, gridHeight, seed);
}

// Takes one count instead of a grid width and height. applySplitCols returns the same engine type,
// through createColumns.
engine::SplitTiles* ORPSplitRows::applySplitRows(float d, int rows) {
    return engine::SplitTiles::createRows(d, rows);
}

engine::SplitTiles* ORPSplitCols::applySplitCols(float d, int columns) {
    return engine::SplitTiles::createColumns(d, columns);
}

// The int range becomes a float for the engine, so 5 is passed as 5.0f.
engine::ShakenMesh* ORPShaky3D::applyShaky3D(float d, int gridWidth, int gridHeight, int range,
                                             bool shakeZ) {
    return engine::ShakenMesh::create(d, gridWidth, gridHeight, static_cast<float>(range), shakeZ);
}

engine::DepthWaves* ORPWaves3D::applyWaves3D(float d, int gridWidth, int gridHeight, int waves,
                                             float amplitude) {
    return engine::DepthWaves::create(d, gridWidth, gridHeight, waves, amplitude);
}

// Turning about a vertical axis moves points along x, which is why the X flip takes Axis::Vertical
// and the Y flip Axis::Horizontal. Exchanging the two constants would exchange the effects.
engine::HalfTurn* ORPFlipX3D::applyFlipX3D(float d) {
    return engine::HalfTurn::create(d, engine::HalfTurn::Axis::Vertical);
}

engine::HalfTurn* ORPFlipY3D::applyFlipY3D(float d) {
    return engine::HalfTurn::create(d, engine::HalfTurn::Axis::Horizontal);
}

// x and y travel as one point ahead of radius. All three are floats, so a wrong order in a call
// still compiles.
engine::Ripples* ORPRipple3D::applyRipple3D(float d, int gridWidth, int gridHeight, float x,
                                            float y, float radius, int waves, float amplitude) {
    return engine::Ripples::create(d, gridWidth, gridHeight, {x, y}, radius, waves, amplitude);
}

engine::LiquidMesh* ORPLiquid::applyLiquid(float d, int gridWidth, int gridHeight, int waves,
                                           float amplitude) {
    return engine::LiquidMesh::create(d, gridWidth, gridHeight, waves, amplitude);
}

// The two bools go on in the order they arrive; swapping them here would compile and turn the
// waves the other way.
engine::PlaneWaves* ORPWaves::applyWaves(float d, int gridWidth, int gridHeight, int waves,
                                         float amplitude, bool horizontal, bool vertical) {
    return engine::PlaneWaves::create(d, gridWidth, gridHeight, waves, amplitude, horizontal,
                                      vertical);
}

engine::Swirl* ORPTwirl::applyTwirl(float d, int gridWidth, int gridHeight, float x, float y,
                                    int twirls, float amplitude) {
    return engine::Swirl::create(d, gridWidth, gridHeight, {x, y}, twirls, amplitude);
}

engine::ShakenTiles* ORPShakyTiles3D::applyShakyTiles3D(float d, int gridWidth, int gridHeight,
                                                        int range, bool shakeZ) {
    return engine::ShakenTiles::create(d, gridWidth, gridHeight, static_cast<float>(range), shakeZ);
}

// Takes the same argument types as applyShakyTiles3D and differs in the engine action it creates.
engine::BrokenTiles* ORPShatteredTiles3D::applyShatteredTiles3D(float d, int gridWidth,
                                                                int gridHeight, int range,
                                                                bool shatterZ) {
    return engine::BrokenTiles::create(d, gridWidth, gridHeight, static_cast<float>(range),
                                       shatterZ);
}

engine::TileWaves* ORPWavesTiles3D::applyWavesTiles3D(float d, int gridWidth, int gridHeight,
                                                      int waves, float amplitude) {
    return engine::TileWaves::create(d, gridWidth, gridHeight, waves, amplitude);
}

// Here the int before amplitude counts jumps, where applyWavesTiles3D has waves.
engine::JumpingTiles* ORPJumpTiles3D::applyJumpTiles3D(float d, int gridWidth, int gridHeight,
                                                       int jumps, float amplitude) {
    return engine::JumpingTiles::create(d, gridWidth, gridHeight, jumps, amplitude);
}

// The centre is packed as in applyRipple3D, but radius is the last argument: there is no wave
// count or amplitude.
engine::Magnifier* ORPLens3D::applyLens3D(float d, int gridWidth, int gridHeight, float x, float y,
                                          float radius) {
    return engine::Magnifier::create(d, gridWidth, gridHeight, {x, y}, radius);
}
