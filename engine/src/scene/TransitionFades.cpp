// The fading kinds: the whole picture (cross fade, through black), tile by tile along a
// direction, and tiles switched off in a random order.

#include <algorithm>
#include <cmath>

#include "TransitionComposite.h"

namespace engine::transition {
namespace {

// Each tile fades over this share of the time; the fronts of the others overlap it.
constexpr double kTileFadeShare = 0.3;

// Where a tile's fade starts, 0 (first) to 1 (last), from its place along the direction.
double tileDelay(TransitionKind kind, int column, int row) {
    const double u = static_cast<double>(column) / (SceneTransition::kTileColumns - 1);
    const double v = static_cast<double>(row) / (SceneTransition::kTileRows - 1);
    switch (kind) {
        case TransitionKind::TilesFadeBottomLeft:
            return ((1 - u) + (1 - v)) / 2;  // the top-right tile goes first
        case TransitionKind::TilesFadeTopRight:
            return (u + v) / 2;
        case TransitionKind::RowsFadeDown:
            return 1 - v;  // the top row goes first
        default:
            return v;
    }
}

// The outgoing tiles over the incoming picture, each at its own opacity.
void drawTileFade(Compositor& c, TransitionKind kind, double progress) {
    c.drawWhole(c.in());
    for (int row = 0; row < SceneTransition::kTileRows; ++row) {
        for (int column = 0; column < SceneTransition::kTileColumns; ++column) {
            const double start = tileDelay(kind, column, row) * (1 - kTileFadeShare);
            const double faded = (progress - start) / kTileFadeShare;
            c.draw(c.out(), tileRect(c.window(), column, row), {}, opacityOf(1 - faded));
        }
    }
}

// A tile of rank r (0 first) shows the incoming scene once r / kTileCount of the time is over.
void drawTurnOffTiles(Compositor& c, double progress, std::span<const uint16_t> order) {
    c.drawWhole(c.in());
    const auto off = static_cast<int>(std::floor(progress * SceneTransition::kTileCount + 1e-9));
    for (int row = 0; row < SceneTransition::kTileRows; ++row) {
        for (int column = 0; column < SceneTransition::kTileColumns; ++column) {
            const auto tile = static_cast<size_t>(row * SceneTransition::kTileColumns + column);
            if (order[tile] >= off) c.draw(c.out(), tileRect(c.window(), column, row));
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
