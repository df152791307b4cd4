// The kinds that turn or scale the pictures: flips and zoom-flips, jump-zoom, roto-zoom and
// shrink-grow. The flips are orthographic for now (a half turn seen from afar: the picture
// squashed across the axis by the cosine of the angle); perspective comes with meshes.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "TransitionComposite.h"

namespace engine::transition {
namespace {

constexpr float kThinnest = 1e-4f;      // a picture squashed thinner covers no pixel
constexpr double kZoomFlipDepth = 0.5;  // a zoom-flip is at half size at its middle
constexpr double kRotoTurns = 2;        // roto-zoom spins twice each way
constexpr double kRotoShare = 0.6;      // of the time each picture spins, overlapping

// The flip's picture squashed to `across` of itself across its axis, about the centre.
AffineTransform squash(TransitionKind kind, Size window, float across) {
    if (across >= 1) return {};  // exactly upright at the ends
    const Point centre{window.width / 2, window.height / 2};
    switch (kind) {
        case TransitionKind::FlipHorizontal:
        case TransitionKind::ZoomFlipHorizontal:
            return scaledAbout(centre, across, 1);
        case TransitionKind::FlipVertical:
        case TransitionKind::ZoomFlipVertical:
            return scaledAbout(centre, 1, across);
        default: {
            // About the window's diagonal: along it unchanged, across it scaled.
            const float length = std::hypot(window.width, window.height);
            const float ex = window.width / length, ey = window.height / length;
            const float nx = -ey, ny = ex;
            AffineTransform m{ex * ex + across * nx * nx,
                              ex * ey + across * nx * ny,
                              ex * ey + across * nx * ny,
                              ey * ey + across * ny * ny,
                              0,
                              0};
            const Point moved = m.apply(centre);
            m.tx = centre.x - moved.x;
            m.ty = centre.y - moved.y;
            return m;
        }
    }
}

bool zooms(TransitionKind kind) {
    return kind == TransitionKind::ZoomFlipDiagonal || kind == TransitionKind::ZoomFlipHorizontal ||
           kind == TransitionKind::ZoomFlipVertical;
}

// The outgoing picture turns away over the first half, the incoming one turns in over the
// second, each squashed by |cos| of an angle going from 0 to 180 degrees.
void drawFlip(Compositor& c, TransitionKind kind, double progress) {
    const Size window = c.window();
    const auto across = static_cast<float>(std::abs(std::cos(std::numbers::pi * progress)));
    if (across < kThinnest) return;
    AffineTransform turn = squash(kind, window, across);
    if (zooms(kind)) {
        const auto z =
            static_cast<float>(1 - kZoomFlipDepth * std::sin(std::numbers::pi * progress));
        turn = turn.then(scaledAbout({window.width / 2, window.height / 2}, z, z));
    }
    c.drawWhole(progress < 0.5 ? c.out() : c.in(), turn);
}

double phase(double progress, double from, double to) {
    return std::clamp((progress - from) / (to - from), 0.0, 1.0);
}

// Out: shrinks to half, then jumps off to the left; in: jumps in from the right at half
// size, then grows. The two jumps overlap in the middle of the time.
void drawJumpZoom(Compositor& c, double progress) {
    const Size window = c.window();
    const Point centre{window.width / 2, window.height / 2};
    const float height = window.height / 4;
    const auto jump = [&](double t, float fromX, float toX) {
        return Point{static_cast<float>(fromX + (toX - fromX) * t),
                     static_cast<float>(height * std::sin(std::numbers::pi * t))};
    };
    if (progress < 0.6) {
        const auto shrink = static_cast<float>(1 - 0.5 * phase(progress, 0, 0.25));
        const Point at = jump(phase(progress, 0.25, 0.6), 0, -window.width);
        c.drawWhole(c.out(), scaledAbout(centre, shrink, shrink, at));
    }
    if (progress > 0.4) {
        const auto grow = static_cast<float>(0.5 + 0.5 * phase(progress, 0.75, 1));
        const Point at = jump(phase(progress, 0.4, 0.75), window.width, 0);
        c.drawWhole(c.in(), scaledAbout(centre, grow, grow, at));
    }
}

AffineTransform spun(Size window, double scale, double degrees) {
    const Point centre{window.width / 2, window.height / 2};
    const auto s = static_cast<float>(scale);
    return AffineTransform::translation(-centre.x, -centre.y)
        .then(AffineTransform::scaling(s, s))
        .then(AffineTransform::rotationClockwise(static_cast<float>(degrees)))
        .then(AffineTransform::translation(centre.x, centre.y));
}

void drawRotoZoom(Compositor& c, double progress) {
    const double away = phase(progress, 0, kRotoShare);
    const double back = phase(progress, 1 - kRotoShare, 1);
    if (away < 1) c.drawWhole(c.out(), spun(c.window(), 1 - away, 360 * kRotoTurns * away));
    if (back > 0) c.drawWhole(c.in(), spun(c.window(), back, -360 * kRotoTurns * (1 - back)));
}

// Out shrinks towards a point right of the centre while in grows from one left of it.
void drawShrinkGrow(Compositor& c, double progress) {
    const Size window = c.window();
    const auto shrink = static_cast<float>(1 - progress);
    const auto grow = static_cast<float>(progress);
    c.drawWhole(c.out(), scaledAbout({window.width * 2 / 3, window.height / 2}, shrink, shrink));
    c.drawWhole(c.in(), scaledAbout({window.width / 3, window.height / 2}, grow, grow));
}

}  // namespace

void drawTurn(Compositor& c, TransitionKind kind, double progress) {
    switch (kind) {
        case TransitionKind::JumpZoom:
            drawJumpZoom(c, progress);
            return;
        case TransitionKind::RotoZoom:
            drawRotoZoom(c, progress);
            return;
        case TransitionKind::ShrinkGrow:
            drawShrinkGrow(c, progress);
            return;
        default:
            drawFlip(c, kind, progress);
            return;
    }
}

}  // namespace engine::transition
