// The progress wipes: bars, as a bar progress timer shows a part of its picture, and the
// radial sweeps, a pie drawn as a few convex slices (a clip polygon must be convex).

#include <algorithm>
#include <cmath>
#include <numbers>

#include "TransitionComposite.h"

namespace engine::transition {
namespace {

constexpr double kMaxSliceDegrees = 90;  // a slice this wide still reaches every corner

// The part of a picture shown as a bar grown to `shown` (0..1) of the window from `origin`
// (fractions of the window: 0 grows from the low edge, 0.5 from the middle) on each axis.
Rect bar(Size window, Point origin, Point rate, double shown) {
    const auto extent = [&](float size, float from, float changes) {
        const double length = size * (changes > 0 ? shown : 1.0);
        const double start = changes > 0 ? (size - length) * from : 0;
        return std::pair{static_cast<float>(start), static_cast<float>(length)};
    };
    const auto [x, w] = extent(window.width, origin.x, rate.x);
    const auto [y, h] = extent(window.height, origin.y, rate.y);
    return {x, y, w, h};
}

// The incoming picture on the sector swept from twelve o'clock through `degrees` (negative
// counter-clockwise), slice by slice.
void drawSweep(Compositor& c, double degrees) {
    const Size window = c.window();
    const Point centre{window.width / 2, window.height / 2};
    const float reach = window.width + window.height;  // beyond every corner, even at 45°
    const auto pointAt = [&](double angle) {
        const double radians = angle * std::numbers::pi / 180;
        return Point{centre.x + reach * static_cast<float>(std::sin(radians)),
                     centre.y + reach * static_cast<float>(std::cos(radians))};
    };
    const int slices = static_cast<int>(std::ceil(std::abs(degrees) / kMaxSliceDegrees));
    for (int i = 0; i < slices; ++i) {
        const double from = degrees * i / slices;
        const double to = degrees * (i + 1) / slices;
        const Point slice[3] = {centre, pointAt(from), pointAt(to)};
        c.draw(c.in(), c.whole(), {}, 255, kWhite, slice);
    }
}

}  // namespace

void drawWipe(Compositor& c, TransitionKind kind, double progress) {
    const Size window = c.window();
    switch (kind) {
        case TransitionKind::Wipe:
            c.drawWhole(c.out());
            c.draw(c.in(), bar(window, {0, 0}, {1, 0}, progress));
            return;
        case TransitionKind::WipeHorizontal:
            c.drawWhole(c.in());
            c.draw(c.out(), bar(window, {0, 0}, {1, 0}, 1 - progress));
            return;
        case TransitionKind::WipeVertical:
            c.drawWhole(c.in());
            c.draw(c.out(), bar(window, {0, 0}, {0, 1}, 1 - progress));
            return;
        case TransitionKind::WipeInOut:
            c.drawWhole(c.out());
            c.draw(c.in(), bar(window, {0.5f, 0.5f}, {1, 1}, progress));
            return;
        case TransitionKind::WipeOutIn:
            c.drawWhole(c.in());
            c.draw(c.out(), bar(window, {0.5f, 0.5f}, {1, 1}, 1 - progress));
            return;
        default: {
            if (progress >= 1) {
                c.drawWhole(c.in());
                return;
            }
            c.drawWhole(c.out());
            const double sign = kind == TransitionKind::WipeRadialClockwise ? 1 : -1;
            drawSweep(c, sign * 360 * progress);
            return;
        }
    }
}

}  // namespace engine::transition
