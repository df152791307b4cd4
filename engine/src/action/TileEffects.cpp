/*
 * Breaks a picture into tiles and tells how each one looks: its offset, its opacity and the lift
 * of its corners. init keeps the settings and passes the grid size to initGrid, and look answers
 * for one tile without changing the effect. Some effects work this out from fraction() alone;
 * others read tables holding one entry per tile, row by row, filled by prepare or, for
 * ShakenTiles, by stepped. Those calls must therefore come before look.
 */
#include "engine/action/TileEffects.h"

#include "../scene/TileGrid.h"
#include "../scene/TransitionComposite.h"
#include "engine/base/Random.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// A fade that travels towards one side has to start at the opposite one.
tiles::FadeStart fadeStartOf(FadeOutTiles::Towards towards) {
    switch (towards) {
        case FadeOutTiles::Towards::TopRight:
            return tiles::FadeStart::BottomLeft;
        case FadeOutTiles::Towards::BottomLeft:
            return tiles::FadeStart::TopRight;
        case FadeOutTiles::Towards::Up:
            return tiles::FadeStart::Bottom;
        case FadeOutTiles::Towards::Down:
            return tiles::FadeStart::Top;
    }
    // Reached only by a value outside the enumerators; it is treated as TopRight.
    return tiles::FadeStart::BottomLeft;
}

}  // namespace

FadeOutTiles* FadeOutTiles::create(float duration, Towards towards, int columns, int rows) {
    return makeAutoreleased<FadeOutTiles>(duration, towards, columns, rows);
}

bool FadeOutTiles::init(float duration, Towards towards, int columns, int rows) {
    towards_ = towards;
    return initGrid(duration, columns, rows);
}

TileGridEffect::TileLook FadeOutTiles::look(int column, int row, Size) const {
    const double delay = tiles::fadeDelay(fadeStartOf(towards_), columns(), rows(), column, row);
    return {{}, transition::opacityOf(tiles::fadeLeft(delay, fraction()))};
}

DarkeningTiles* DarkeningTiles::create(float duration, int columns, int rows) {
    return makeAutoreleased<DarkeningTiles>(duration, columns, rows);
}

void DarkeningTiles::prepare() {
    ranks_.assign(static_cast<size_t>(columns() * rows()), 0);
    // Draws from the shared generator, so the order in which tiles go out depends on what was
    // drawn before.
    tiles::shuffleRanks(ranks_, Random::instance());
}

TileGridEffect::TileLook DarkeningTiles::look(int column, int row, Size) const {
    const int count = columns() * rows();
    // With 4 columns, the tile in column 1 of row 2 is entry 2 · 4 + 1 = 9.
    const auto tile = static_cast<size_t>(row * columns() + column);
    // A tile is either fully there or gone, with no half-faded state. The rank is read without a
    // bounds check, so prepare must have run for this grid size.
    return {{}, tiles::stillOn(ranks_[tile], count, fraction()) ? uint8_t{255} : uint8_t{0}};
}

ShuffledTiles* ShuffledTiles::create(float duration, int columns, int rows, uint32_t seed) {
    return makeAutoreleased<ShuffledTiles>(duration, columns, rows, seed);
}

bool ShuffledTiles::init(float duration, int columns, int rows, uint32_t seed) {
    seed_ = seed;
    return initGrid(duration, columns, rows);
}

void ShuffledTiles::prepare() {
    // A generator of its own: the same seed gives the same places, whatever else drew.
    Random random;
    random.seed(seed_);
    places_.assign(static_cast<size_t>(columns() * rows()), 0);
    tiles::shuffleRanks(places_, random);
}

TileGridEffect::TileLook ShuffledTiles::look(int column, int row, Size box) const {
    // The place is a tile number counted row by row: with 4 columns, place 6 is column 6 % 4 = 2
    // of row 6 / 4 = 1.
    const int place = places_[static_cast<size_t>(row * columns() + column)];
    const Rect area{0, 0, box.width, box.height};
    const Rect from = tiles::tileRect(area, columns(), rows(), column, row);
    const Rect to = tiles::tileRect(area, columns(), rows(), place % columns(), place / columns());
    // The tile glides straight from its own cell to its new one: no offset at fraction 0, the
    // whole way at 1.
    return {(to.origin - from.origin) * fraction(), 255};
}

SplitTiles* SplitTiles::createRows(float duration, int rows) {
    return makeAutoreleased<SplitTiles>(duration, false, rows);
}

SplitTiles* SplitTiles::createColumns(float duration, int columns) {
    return makeAutoreleased<SplitTiles>(duration, true, columns);
}

bool SplitTiles::init(float duration, bool columns, int parts) {
    columns_ = columns;
    // The strips are a grid one tile thick, so look needs only the column or the row to tell them
    // apart.
    return columns ? initGrid(duration, parts, 1) : initGrid(duration, 1, parts);
}

TileGridEffect::TileLook SplitTiles::look(int column, int row, Size box) const {
    return {tiles::splitAway(columns_, columns_ ? column : row, box) * fraction(), 255};
}

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

Point3 shaken(Random& random, float range, bool inDepth) {
    const float x = range * random.nextSigned();
    const float y = range * random.nextSigned();
    // The third number is drawn only in depth, so the flag also changes what later draws from the
    // same generator give.
    return {x, y, inDepth ? range * random.nextSigned() : 0};
}

}  // namespace

ShakenTiles* ShakenTiles::create(float duration, int columns, int rows, float range, bool shakeZ) {
    return makeAutoreleased<ShakenTiles>(duration, columns, rows, range, shakeZ);
}

bool ShakenTiles::init(float duration, int columns, int rows, float range, bool shakeZ) {
    range_ = range;
    shakeZ_ = shakeZ;
    return initGrid(duration, columns, rows);
}

void ShakenTiles::stepped() {
    // Starts again from untouched tiles, so shakes replace one another instead of adding up. With
    // a range of 0 the tiles stay that way.
    looks_.assign(static_cast<std::size_t>(columns() * rows()), {});
    if (range_ == 0) return;
    Random& random = Random::instance();
    for (TileLook& tile : looks_) {
        // The sideways shake is one offset for the whole tile, which keeps its shape. In depth
        // each corner gets its own z below, so the tile tilts and warps.
        const Point3 by = shaken(random, range_, false);
        tile.offset = {by.x, by.y};
        if (!shakeZ_) continue;
        for (Point3& corner : tile.lift)
            corner.z = range_ * random.nextSigned();
    }
}

TileGridEffect::TileLook ShakenTiles::look(int column, int row, Size) const {
    const auto tile = static_cast<std::size_t>(row * columns() + column);
    // Before stepped has run the table is empty, and a default look is given instead of reading
    // past its end.
    return tile < looks_.size() ? looks_[tile] : TileLook{};
}

BrokenTiles* BrokenTiles::create(float duration, int columns, int rows, float range,
                                 bool shatterZ) {
    return makeAutoreleased<BrokenTiles>(duration, columns, rows, range, shatterZ);
}

bool BrokenTiles::init(float duration, int columns, int rows, float range, bool shatterZ) {
    range_ = range;
    shatterZ_ = shatterZ;
    return initGrid(duration, columns, rows);
}

void BrokenTiles::prepare() {
    // Drawn in prepare and left alone by look, so the cracks hold still while the effect runs.
    looks_.assign(static_cast<std::size_t>(columns() * rows()), {});
    if (range_ == 0) return;
    Random& random = Random::instance();
    for (TileLook& tile : looks_) {
        // Every corner moves by its own amount, so corners that met in the whole picture come
        // apart.
        for (Point3& corner : tile.lift)
            corner = shaken(random, range_, shatterZ_);
    }
}

TileGridEffect::TileLook BrokenTiles::look(int column, int row, Size) const {
    const auto tile = static_cast<std::size_t>(row * columns() + column);
    return tile < looks_.size() ? looks_[tile] : TileLook{};
}

TileWaves* TileWaves::create(float duration, int columns, int rows, int waves, float amplitude) {
    return makeAutoreleased<TileWaves>(duration, columns, rows, waves, amplitude);
}

bool TileWaves::init(float duration, int columns, int rows, int waves, float amplitude) {
    waves_ = waves;
    amplitude_ = amplitude;
    return initGrid(duration, columns, rows);
}

TileGridEffect::TileLook TileWaves::look(int column, int row, Size box) const {
    // The tile's least corner stands for all of it in the wave: on a 4 by 4 grid, tile (2, 2) lies
    // at π · (0.5 + 0.5) = π, half a wave along. An empty box would divide by zero, so along is 0
    // there.
    const Rect tile =
        tiles::tileRect({0, 0, box.width, box.height}, columns(), rows(), column, row);
    // One wave along the diagonal of the box.
    const double along =
        box.width > 0 && box.height > 0
            ? std::numbers::pi * (tile.minX() / box.width + tile.minY() / box.height)
            : 0;
    const double phase = kTwoPi * waves_ * fraction() + along;
    const auto z = static_cast<float>(std::sin(phase) * amplitude_);
    TileLook look;
    // All four corners share one z, so tiles rise and sink flat, as steps rather than a smooth
    // surface.
    for (Point3& corner : look.lift)
        corner.z = z;
    return look;
}

JumpingTiles* JumpingTiles::create(float duration, int columns, int rows, int jumps,
                                   float amplitude) {
    return makeAutoreleased<JumpingTiles>(duration, columns, rows, jumps, amplitude);
}

bool JumpingTiles::init(float duration, int columns, int rows, int jumps, float amplitude) {
    jumps_ = jumps;
    amplitude_ = amplitude;
    return initGrid(duration, columns, rows);
}

TileGridEffect::TileLook JumpingTiles::look(int column, int row, Size) const {
    // Half a sine per jump: up and back for one side of the chequer, down and back for the
    // other, then the other way round.
    const double height = std::sin(std::numbers::pi * jumps_ * fraction()) * amplitude_;
    // Neighbours along a row or column differ by 1 in column + row, so they always move opposite
    // ways: tile (0, 0) takes the height and (1, 0) its negative.
    const auto z = static_cast<float>((column + row) % 2 == 0 ? height : -height);
    TileLook look;
    for (Point3& corner : look.lift)
        corner.z = z;
    return look;
}

}  // namespace engine
