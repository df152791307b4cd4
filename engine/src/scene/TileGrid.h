#pragma once
// The arithmetic of pictures cut into tiles, shared by the scene transitions and the grid
// effects on nodes: where each tile lies, when a fading front reaches it, when a tile
// switched off in a shuffled order goes dark, and which way a split part leaves.

#include <cstdint>
#include <span>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"

namespace engine::tiles {

// The corner the fading front starts from (its tiles go first).
enum class FadeStart { BottomLeft, TopRight, Bottom, Top };

// The tile at column, row of a columns x rows grid over area (row 0 at the bottom).
Rect tileRect(const Rect& area, int columns, int rows, int column, int row);
// Where a tile's fade starts, 0 (first) to 1 (last), from its place along the front.
double fadeDelay(FadeStart start, int columns, int rows, int column, int row);
// How much of a tile is left (1 whole, 0 gone, unclamped) at progress, from its delay.
double fadeLeft(double delay, double progress);
// Ranks 0..n-1 in a shuffled order drawn from random.
void shuffleRanks(std::span<uint16_t> ranks, Random& random);
// A tile of rank r (0 first) of count goes dark once r / count of the time is over.
bool stillOn(int rank, int count, double progress);
// How far part `index` of a split moves by the end: every other part the other way.
Point splitAway(bool columns, int index, Size size);

}  // namespace engine::tiles
