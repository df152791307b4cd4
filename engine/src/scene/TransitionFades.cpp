// The fading kinds: the whole picture (cross fade, through black), tile by tile along a
// direction, and tiles switched off in a random order.

#include <algorithm>
#include <cmath>

#include "TileGrid.h"
#include "TransitionComposite.h"

namespace engine::transition {
namespace {

tiles::FadeStart fadeStartOf(TransitionKind kind) {
    switch (kind) {
        case TransitionKind::TilesFadeBottomLeft:
            return tiles::FadeStart::TopRight;
        case TransitionKind::TilesFadeTopRight:
            return tiles::FadeStart::BottomLeft;
        case TransitionKind::RowsFadeDown:
            return tiles::FadeStart::Top;
        default:
            return tiles::FadeStart::Bottom;
    }
}

// The outgoing tiles over the incoming picture, each at its own opacity.
void drawTileFade(Compositor& c, TransitionKind kind, double progress) {
    c.drawWhole(c.in());
    for (int row = 0; row < SceneTransition::kTileRows; ++row) {
        for (int column = 0; column < SceneTransition::kTileColumns; ++column) {
            const double delay = tiles::fadeDelay(fadeStartOf(kind), SceneTransition::kTileColumns,
                                                  SceneTransition::kTileRows, column, row);
            c.draw(c.out(), tileRect(c.window(), column, row), {},
                   opacityOf(tiles::fadeLeft(delay, progress)));
        }
    }
}

// A tile of rank r (0 first) shows the incoming scene once r / kTileCount of the time is over.
void drawTurnOffTiles(Compositor& c, double progress, std::span<const uint16_t> order) {
    c.drawWhole(c.in());
    for (int row = 0; row < SceneTransition::kTileRows; ++row) {
        for (int column = 0; column < SceneTransition::kTileColumns; ++column) {
            const auto tile = static_cast<size_t>(row * SceneTransition::kTileColumns + column);
            if (tiles::stillOn(order[tile], SceneTransition::kTileCount, progress))
                c.draw(c.out(), tileRect(c.window(), column, row));
        }
    }
}

}  // namespace

void drawFade(Compositor& c, TransitionKind kind, double progress,
              std::span<const uint16_t> tileOrder) {
    switch (kind) {
        case TransitionKind::CrossFade:
            c.drawWhole(c.out());
            c.drawWhole(c.in(), {}, opacityOf(progress));
            return;
        case TransitionKind::FadeThroughBlack:
            c.fillBlack();
            if (progress < 0.5) {
                c.drawWhole(c.out(), {}, opacityOf(1 - 2 * progress));
            } else {
                c.drawWhole(c.in(), {}, opacityOf(2 * progress - 1));
            }
            return;
        case TransitionKind::TurnOffTiles:
            drawTurnOffTiles(c, progress, tileOrder);
            return;
        default:
            drawTileFade(c, kind, progress);
            return;
    }
}

}  // namespace engine::transition
