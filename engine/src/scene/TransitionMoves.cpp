// The kinds that move the pictures: move-in and slide-in from the four sides, split columns
// and rows, and the page turn.

#include <cmath>

#include "TileGrid.h"
#include "TransitionComposite.h"

namespace engine::transition {
namespace {

constexpr int kSplitParts = 3;
// The back of a turned page shows its picture mirrored and dimmed.
constexpr Color3B kPageBackTint{190, 190, 190};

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

// The mirror image across the line through `on` along the unit direction e.
AffineTransform reflection(Point on, Point e) {
    AffineTransform m{2 * e.x * e.x - 1, 2 * e.x * e.y, 2 * e.x * e.y, 2 * e.y * e.y - 1, 0, 0};
    const Point image = m.apply(on);
    m.tx = on.x - image.x;
    m.ty = on.y - image.y;
    return m;
}

// A flat fold for now (a curled mesh comes later): a slanted fold line sweeps from the right
// edge to the left; left of it the page still lies, right of it the page is turned over and
// drawn mirrored across the fold, dimmed, over whatever it covers.
void drawPageTurn(Compositor& c, double progress) {
    const Size window = c.window();
    c.drawWhole(c.in());
    if (progress >= 1) return;
    const float slant = window.width / 3;
    const auto top = static_cast<float>((window.width + slant) * (1 - progress));
    const Point foldBottom{top - slant, 0};
    const Point foldTop{top, window.height};
    const Point along = (foldTop - foldBottom) * (1 / foldTop.distanceTo(foldBottom));
    const Point leftward{-along.y, along.x};
    const std::vector<Point> lying = clipRect(c.whole(), foldBottom, leftward);
    if (!lying.empty()) c.draw(c.out(), c.whole(), {}, 255, kWhite, lying);
    const std::vector<Point> turned = clipRect(c.whole(), foldBottom, -leftward);
    if (!turned.empty()) {
        c.draw(c.out(), c.whole(), reflection(foldBottom, along), 255, kPageBackTint, turned);
    }
}

}  // namespace

void drawMove(Compositor& c, TransitionKind kind, double progress) {
    switch (kind) {
        case TransitionKind::SplitColumns:
        case TransitionKind::SplitRows:
            drawSplit(c, kind == TransitionKind::SplitColumns, progress);
            return;
        case TransitionKind::PageTurn:
            drawPageTurn(c, progress);
            return;
        default:
            drawMoveIn(c, kind, progress);
            return;
    }
}

}  // namespace engine::transition
