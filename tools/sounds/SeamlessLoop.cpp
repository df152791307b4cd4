/*
 * Turns an over-long render into samples that can repeat, either by crossfading the seam or by
 * folding the surplus onto the start.
 */
#include "SeamlessLoop.h"

#include <algorithm>
#include <cmath>

namespace sounds {

std::size_t seamSamples() {
    return static_cast<std::size_t>(std::lround(kSeamSeconds * kSampleRate));
}

Samples joinSeamlessly(const Samples& rendered, std::size_t period) {
    const std::size_t seam = seamSamples();
    Samples loop(rendered.begin(), rendered.begin() + static_cast<std::ptrdiff_t>(period));
    for (std::size_t i = 0; i < seam && i < period && period + i < rendered.size(); ++i) {
        // At i = 0 the weight is 0, so the loop opens with rendered[period], the direct successor
        // of its last sample, rendered[period - 1].
        const float head = static_cast<float>(i) / static_cast<float>(seam);
        loop[i] = rendered[i] * head + rendered[period + i] * (1.0f - head);
    }
    return loop;
}

Samples foldTail(const Samples& rendered, std::size_t period) {
    // The modulo below would divide by zero.
    if (period == 0) return {};
    const std::size_t kept = std::min(period, rendered.size());
    Samples loop(rendered.begin(), rendered.begin() + static_cast<std::ptrdiff_t>(kept));
    loop.resize(period, 0.0f);
    for (std::size_t i = period; i < rendered.size(); ++i)
        loop[i % period] += rendered[i];
    return loop;
}

}  // namespace sounds
