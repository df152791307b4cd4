#include "FramePixel.h"

#include <algorithm>
#include <cmath>

namespace {

// The pixel column or row holding a window coordinate; the far edge belongs to the last
// one, and rounding of the frame's size can never step past it.
int pixelIndex(double points, double contentScale, int pixels) {
    const double index = std::floor(points * contentScale);
    return std::clamp(static_cast<int>(index), 0, pixels - 1);
}

}  // namespace

std::optional<engine::Color4B> framePixelAt(const engine::Image& frame, float contentScale,
                                            DesignPoint at) {
    const engine::Point view = designToView(at);  // y down, as the frame's rows are
    const bool inWindow =
        view.x >= 0 && view.x <= kWindowWidth && view.y >= 0 && view.y <= kWindowHeight;
    if (!inWindow || frame.empty() || !std::isfinite(contentScale) || contentScale <= 0) {
        return std::nullopt;
    }
    return frame.pixel(pixelIndex(view.x, contentScale, frame.width()),
                       pixelIndex(view.y, contentScale, frame.height()));
}
