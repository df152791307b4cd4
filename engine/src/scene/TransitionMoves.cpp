// The kinds that move the pictures: move-in and slide-in from the four sides, split columns
// and rows.

#include <cmath>

#include "TileGrid.h"
#include "TransitionComposite.h"

namespace engine::transition {
namespace {

constexpr int kSplitParts = 3;

// Where the incoming picture starts: one window away on its side.
Point startOffset(TransitionKind kind, Size window) {
    switch (kind) {
        case TransitionKind::MoveInFromBottom:
        case TransitionKind::SlideInFromBottom:
            return {0, -window.height};
        case TransitionKind::MoveInFromLeft:
        case TransitionKind::SlideInFromLeft:
            return {-window.width, 0};
        case TransitionKind::MoveInFromRight:
        case TransitionKind::SlideInFromRight:
            return {window.width, 0};
        default:
            return {0, window.height};
    }
}

bool slides(TransitionKind kind) {
    return kind == TransitionKind::SlideInFromBottom || kind == TransitionKind::SlideInFromLeft ||
           kind == TransitionKind::SlideInFromRight || kind == TransitionKind::SlideInFromTop;
}

AffineTransform moved(Point by, double fraction) {
    const auto f = static_cast<float>(fraction);
    return AffineTransform::translation(by.x * f, by.y * f);
}

// Move-in: the incoming picture moves over the still outgoing one; slide-in: it pushes it.
void drawMoveIn(Compositor& c, TransitionKind kind, double progress) {
    const Point start = startOffset(kind, c.window());
    c.drawWhole(c.out(), slides(kind) ? moved(-start, progress) : AffineTransform{});
    c.drawWhole(c.in(), moved(start, 1 - progress));
}

// Every other part leaves the other way; the incoming part follows from the opposite side.
void drawSplit(Compositor& c, bool columns, double progress) {
    const Size window = c.window();
    for (int i = 0; i < kSplitParts; ++i) {
        const float from = static_cast<float>(i) / kSplitParts;
        const float to = static_cast<float>(i + 1) / kSplitParts;
        const Rect part =
            columns ? Rect{window.width * from, 0, window.width * (to - from), window.height}
                    : Rect{0, window.height * from, window.width, window.height * (to - from)};
        const Point away = tiles::splitAway(columns, i, window);
        c.draw(c.out(), part, moved(away, progress));
        c.draw(c.in(), part, moved(-away, 1 - progress));
    }
}

}  // namespace

void drawMove(Compositor& c, TransitionKind kind, double progress) {
    switch (kind) {
        case TransitionKind::SplitColumns:
        case TransitionKind::SplitRows:
            drawSplit(c, kind == TransitionKind::SplitColumns, progress);
            return;
        default:
            drawMoveIn(c, kind, progress);
            return;
    }
}

}  // namespace engine::transition
