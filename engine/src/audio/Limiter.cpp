#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Release: the gain recovers with a time constant of 80 ms, slow enough not to pump audibly
// on a drum, quick enough that a loud effect does not duck the music for long.
constexpr double kReleasePerFrame = 2.834e-4;  // 1 - exp(-1 / (0.08 s * 44100 Hz))
// Within this of 1 the gain is taken as 1, so the limiter really comes back to rest.
constexpr double kRestGap = 1e-6;

}  // namespace

float Limiter::gainFor(float peak) {
    if (!(peak > kKnee)) return 1.0f;
    const float room = kCeiling - kKnee;
    const float bent = kKnee + room * std::tanh((peak - kKnee) / room);
    return bent / peak;
}

void Limiter::reset() {
    delay_.fill(0.0f);
    neededFirst_ = neededCount_ = 0;
    envelope_.fill(1.0f);
    envelopeSum_ = kLookAheadFrames;
    envelopeBelowOne_ = 0;
    released_ = 1.0f;
}

bool Limiter::atRest() const {
    return envelopeBelowOne_ == 0 && released_ == 1.0 &&
           (neededCount_ == 0 || needed_[(neededFirst_ + neededCount_ - 1) & kMask].gain == 1.0f);
}

// Pushes this frame's need and returns the smallest over the window; old frames fall out.
float Limiter::holdSmallest(float needed) {
    while (neededCount_ > 0 && needed_[(neededFirst_ + neededCount_ - 1) & kMask].gain >= needed)
        --neededCount_;
    needed_[(neededFirst_ + neededCount_) & kMask] = {needed, frame_};
    ++neededCount_;
    while (needed_[neededFirst_].frame + kLookAheadFrames <= frame_) {
        neededFirst_ = (neededFirst_ + 1) & kMask;
        --neededCount_;
    }
    return needed_[neededFirst_].gain;
}

// Each output frame is scaled by the mean of the envelope over the last window, and every
// envelope value in it is at most the gain the delayed frame needs: so no peak gets through,
// and the gain moves down over a whole window rather than jumping.
void Limiter::process(float* samples, std::size_t frames) {
    float blockPeak = 0.0f;
    for (std::size_t i = 0; i < frames * 2; ++i)
        blockPeak = std::max(blockPeak, std::fabs(samples[i]));
    const bool passThrough = blockPeak <= kKnee && atRest();

    for (std::size_t i = 0; i < frames; ++i, ++frame_) {
        float* frame = samples + i * 2;
        const std::size_t in = (frame_ & kMask) * 2;
        const std::size_t out = ((frame_ + 1) & kMask) * 2;
        delay_[in] = frame[0];
        delay_[in + 1] = frame[1];
        if (passThrough) {
            frame[0] = delay_[out];
            frame[1] = delay_[out + 1];
            continue;
        }
        const float peak = std::max(std::fabs(delay_[in]), std::fabs(delay_[in + 1]));
        const float held = holdSmallest(gainFor(peak));
        double released = held;
        if (held >= released_) {
            released = std::min<double>(held, released_ + (1.0 - released_) * kReleasePerFrame);
            if (1.0 - released < kRestGap) released = held;
        }
        released_ = released;
        const auto envelope = static_cast<float>(released);
        float& oldest = envelope_[frame_ & kMask];
        envelopeBelowOne_ += (envelope < 1.0f) - (oldest < 1.0f);
        envelopeSum_ += static_cast<double>(envelope) - oldest;
        oldest = envelope;
        if (envelopeBelowOne_ == 0) envelopeSum_ = kLookAheadFrames;  // no drift at rest
        const float gain =
            envelopeBelowOne_ == 0 ? 1.0f : static_cast<float>(envelopeSum_ / kLookAheadFrames);
        // The clamp only catches the last bit of rounding in the gain.
        frame[0] = std::clamp(delay_[out] * gain, -kCeiling, kCeiling);
        frame[1] = std::clamp(delay_[out + 1] * gain, -kCeiling, kCeiling);
    }
}

}  // namespace engine
