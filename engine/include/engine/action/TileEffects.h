#pragma once
// The grid effects made of tiles (see GridEffect.h): fronts that fade the tiles out from a
// corner or an edge, tiles switched off one by one in a random order, tiles flying to
// shuffled places, rows or columns sliding out on alternate sides; and tiles lifted into
// depth: shaken, shattered, riding waves, jumping. Ranges and amplitudes are in points.

#include <cstdint>
#include <vector>

#include "engine/action/GridEffect.h"

namespace engine {

// Tiles fade out as a front crosses the grid; the kind names where the front goes to.
class FadeOutTiles : public TileGridEffect {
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
class DarkeningTiles final : public TileGridEffect {
public:
    static DarkeningTiles* create(float duration, int columns, int rows);
    bool init(float duration, int columns, int rows) { return initGrid(duration, columns, rows); }

    DarkeningTiles() = default;  // for create(); use create()

protected:
    void prepare() override;
    TileLook look(int column, int row, Size box) const override;

private:
    std::vector<uint16_t> ranks_;  // of each tile, row by row from the bottom
};

// Every tile flies from its place to the place of another, over the duration; the pairing is
// a shuffle drawn from seed alone.
class ShuffledTiles final : public TileGridEffect {
public:
    static ShuffledTiles* create(float duration, int columns, int rows, uint32_t seed);
    bool init(float duration, int columns, int rows, uint32_t seed);

    ShuffledTiles() = default;  // for create(); use create()

protected:
    void prepare() override;
    TileLook look(int column, int row, Size box) const override;

private:
    uint32_t seed_ = 0;
    std::vector<uint16_t> places_;  // where each tile goes, row by row from the bottom
};

// Rows slide out, alternately right and left (SplitRows), or columns, alternately up and
// down (SplitColumns), each by the node's box over the duration.
class SplitTiles final : public TileGridEffect {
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

// Every step each tile is moved by a random offset within range each way (drawn from the
// engine's seeded random source), and with shakeZ each of its corners in depth too.
class ShakenTiles final : public TileGridEffect {
public:
    static ShakenTiles* create(float duration, int columns, int rows, float range, bool shakeZ);
    bool init(float duration, int columns, int rows, float range, bool shakeZ);

    ShakenTiles() = default;  // for create(); use create()

protected:
    void stepped() override;
    TileLook look(int column, int row, Size box) const override;

private:
    float range_ = 0;
    bool shakeZ_ = false;
    std::vector<TileLook> looks_;  // of this step, row by row from the bottom
};

// At the start every corner of every tile is thrown by a random offset within range each
// way (in depth too with shatterZ), and the tiles stay so broken for the duration.
class BrokenTiles final : public TileGridEffect {
public:
    static BrokenTiles* create(float duration, int columns, int rows, float range, bool shatterZ);
    bool init(float duration, int columns, int rows, float range, bool shatterZ);

    BrokenTiles() = default;  // for create(); use create()

protected:
    void prepare() override;
    TileLook look(int column, int row, Size box) const override;

private:
    float range_ = 0;
    bool shatterZ_ = false;
    std::vector<TileLook> looks_;
};

// Whole tiles rise and sink on waves running across the grid: `waves` of them over the
// duration, amplitude high.
class TileWaves final : public TileGridEffect {
public:
    static TileWaves* create(float duration, int columns, int rows, int waves, float amplitude);
    bool init(float duration, int columns, int rows, int waves, float amplitude);

    TileWaves() = default;  // for create(); use create()

protected:
    TileLook look(int column, int row, Size box) const override;

private:
    int waves_ = 0;
    float amplitude_ = 0;
};

// Tiles of a chequer jump towards the eye while the others sink away, and back, changing
// over at each of the `jumps`; flat at the start and the end.
class JumpingTiles final : public TileGridEffect {
public:
    static JumpingTiles* create(float duration, int columns, int rows, int jumps, float amplitude);
    bool init(float duration, int columns, int rows, int jumps, float amplitude);

    JumpingTiles() = default;  // for create(); use create()

protected:
    TileLook look(int column, int row, Size box) const override;

private:
    int jumps_ = 0;
    float amplitude_ = 0;
};

}  // namespace engine
