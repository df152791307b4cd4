#include "SeamlessLoop.h"

#include <cmath>

namespace sounds {

std::size_t seamSamples() {
    return static_cast<std::size_t>(std::lround(kSeamSeconds * kSampleRate));
}

Samples joinSeamlessly(const Samples& rendered, std::size_t period) {
    const std::size_t seam = seamSamples();
    Samples loop(rendered.begin(), rendered.begin() + static_cast<std::ptrdiff_t>(period));
    for (std::size_t i = 0; i < seam && i < period && period + i < rendered.size(); ++i) {
        const float head = static_cast<float>(i) / static_cast<float>(seam);
        loop[i] = rendered[i] * head + rendered[period + i] * (1.0f - head);
    }
    return loop;
}

}  // namespace sounds
