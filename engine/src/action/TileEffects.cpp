#include "engine/action/TileEffects.h"

#include "../scene/TileGrid.h"
#include "../scene/TransitionComposite.h"
#include "engine/base/Random.h"

namespace engine {
namespace {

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

GridEffect::TileLook FadeOutTiles::look(int column, int row, Size) const {
    const double delay = tiles::fadeDelay(fadeStartOf(towards_), columns(), rows(), column, row);
    return {{}, transition::opacityOf(tiles::fadeLeft(delay, fraction()))};
}

TurnOffTiles* TurnOffTiles::create(float duration, int columns, int rows) {
    return makeAutoreleased<TurnOffTiles>(duration, columns, rows);
}

void TurnOffTiles::prepare() {
    ranks_.assign(static_cast<size_t>(columns() * rows()), 0);
    tiles::shuffleRanks(ranks_, Random::instance());
}

GridEffect::TileLook TurnOffTiles::look(int column, int row, Size) const {
    const int count = columns() * rows();
    const auto tile = static_cast<size_t>(row * columns() + column);
    return {{}, tiles::stillOn(ranks_[tile], count, fraction()) ? uint8_t{255} : uint8_t{0}};
}

ShuffleTiles* ShuffleTiles::create(float duration, int columns, int rows, uint32_t seed) {
    return makeAutoreleased<ShuffleTiles>(duration, columns, rows, seed);
}

bool ShuffleTiles::init(float duration, int columns, int rows, uint32_t seed) {
    seed_ = seed;
    return initGrid(duration, columns, rows);
}

void ShuffleTiles::prepare() {
    // A generator of its own: the same seed gives the same places, whatever else drew.
    Random random;
    random.seed(seed_);
    places_.assign(static_cast<size_t>(columns() * rows()), 0);
    tiles::shuffleRanks(places_, random);
}

GridEffect::TileLook ShuffleTiles::look(int column, int row, Size box) const {
    const int place = places_[static_cast<size_t>(row * columns() + column)];
    const Rect area{0, 0, box.width, box.height};
    const Rect from = tiles::tileRect(area, columns(), rows(), column, row);
    const Rect to = tiles::tileRect(area, columns(), rows(), place % columns(), place / columns());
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
    return columns ? initGrid(duration, parts, 1) : initGrid(duration, 1, parts);
}

GridEffect::TileLook SplitTiles::look(int column, int row, Size box) const {
    return {tiles::splitAway(columns_, columns_ ? column : row, box) * fraction(), 255};
}

}  // namespace engine
