/*
 * Fits a fixed-shape picture into a window and maps positions back: letterbox() alone decides
 * where the picture sits, and both position functions build on it, so drawing and touches agree if
 * given the same sizes.
 */
#include "WindowFit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kScaleSteps = 160;  // 320 / 160 = 2 and 480 / 160 = 3 pixels per step

}  // namespace

float fittingScale(engine::Size usableArea, WindowBorders borders, engine::Size points) {
    const float wide = usableArea.width - static_cast<float>(borders.left + borders.right);
    const float high = usableArea.height - static_cast<float>(borders.top + borders.bottom);
    // Written as a negated test so that a NaN size also ends up here.
    if (!(wide > 0 && high > 0 && points.width > 0 && points.height > 0))
        return kSmallestFittingScale;
    const float fits = std::min(wide / points.width, high / points.height);
    // Raised to the smallest scale, the window may be larger than the usable area.
    const float clamped = std::clamp(fits, kSmallestFittingScale, kLargestFittingScale);
    // Rounds down, since rounding up could overflow the area: 728 high / 480 gives 1.5167, then
    // 242 / 160 = 1.5125, a 484 x 726 window. Both limits are whole steps, so the result stays in
    // range.
    return std::floor(clamped * kScaleSteps) / kScaleSteps;
}

engine::Rect letterbox(engine::Size window, engine::Size picture) {
    if (!(window.width > 0 && window.height > 0 && picture.width > 0 && picture.height > 0))
        return {};
    // The tighter side decides; the other gets the bars: 320 x 480 in 800 x 960 has scale 2 and 80
    // on the left and right.
    const float scale = std::min(window.width / picture.width, window.height / picture.height);
    const engine::Size shown{picture.width * scale, picture.height * scale};
    return {(window.width - shown.width) / 2, (window.height - shown.height) / 2, shown.width,
            shown.height};
}

engine::Point pictureAtClamped(engine::Size window, engine::Size picture, engine::Point at) {
    const engine::Rect shown = letterbox(window, picture);
    // An empty letterbox would make the divisions below divide by zero.
    if (shown.size.width <= 0) return {};
    const float x = std::clamp(at.x - shown.origin.x, 0.0f, shown.size.width);
    const float y = std::clamp(at.y - shown.origin.y, 0.0f, shown.size.height);
    // In that 800 x 960 window, x = 400 is 320 into the picture, and 320 * 320 / 640 = 160.
    return {x * picture.width / shown.size.width, y * picture.height / shown.size.height};
}

std::optional<engine::Point> pictureAt(engine::Size window, engine::Size picture,
                                       engine::Point at) {
    const engine::Rect shown = letterbox(window, picture);
    // The right and bottom edges are outside, so adjoining bars begin exactly there; an empty
    // rectangle contains nothing.
    const bool inside = at.x >= shown.origin.x && at.y >= shown.origin.y &&
                        at.x < shown.origin.x + shown.size.width &&
                        at.y < shown.origin.y + shown.size.height;
    if (!inside) return std::nullopt;
    return pictureAtClamped(window, picture, at);
}
