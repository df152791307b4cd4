#pragma once
// The grid effects made of flat tiles (see GridEffect.h): fronts that fade the tiles out from
// a corner or an edge, tiles switched off one by one in a random order, tiles flying to
// shuffled places, and rows or columns sliding out on alternate sides.

#include <cstdint>
#include <vector>

#include "engine/action/GridEffect.h"

namespace engine {

// Tiles fade out as a front crosses the grid; the kind names where the front goes to.
class FadeOutTiles : public GridEffect {
public:
    enum class Towards { TopRight, BottomLeft, Up, Down };
    static FadeOutTiles* create(float duration, Towards towards, int columns, int rows);
    bool init(float duration, Towards towards, int columns, int rows);
    Towards towards() const { return towards_; }

    FadeOutTiles() = default;  // for create(); use create()

protected:
    TileLook look(int column, int row, Size box) const override;

private:
    Towards towards_ = Towards::TopRight;
};

// Tiles go dark one at a time, in an order drawn from the engine's seeded random source at
// each start, so a run with the same seed repeats.
class TurnOffTiles final : public GridEffect {
public:
    static TurnOffTiles* create(float duration, int columns, int rows);
    bool init(float duration, int columns, int rows) { return initGrid(duration, columns, rows); }

    TurnOffTiles() = default;  // for create(); use create()

protected:
    void prepare() override;
    TileLook look(int column, int row, Size box) const override;

private:
    std::vector<uint16_t> ranks_;  // of each tile, row by row from the bottom
};

// Every tile flies from its place to the place of another, over the duration; the pairing is
// a shuffle drawn from seed alone.
class ShuffleTiles final : public GridEffect {
public:
    static ShuffleTiles* create(float duration, int columns, int rows, uint32_t seed);
    bool init(float duration, int columns, int rows, uint32_t seed);

    ShuffleTiles() = default;  // for create(); use create()

protected:
    void prepare() override;
    TileLook look(int column, int row, Size box) const override;

private:
    uint32_t seed_ = 0;
    std::vector<uint16_t> places_;  // where each tile goes, row by row from the bottom
};

// Rows slide out, alternately right and left (SplitRows), or columns, alternately up and
// down (SplitColumns), each by the node's box over the duration.
class SplitTiles final : public GridEffect {
public:
    static SplitTiles* createRows(float duration, int rows);
    static SplitTiles* createColumns(float duration, int columns);
    bool init(float duration, bool columns, int parts);
    bool splitsColumns() const { return columns_; }

    SplitTiles() = default;  // for create(); use create()

protected:
    TileLook look(int column, int row, Size box) const override;

private:
    bool columns_ = false;
};

}  // namespace engine
