#pragma once
// The master limiter at the end of the mix: a children's game plays music, effects and
// voices at once, and their sum must never hard-clip. It looks ahead a short window, so
// the gain is already down when a loud peak arrives, and lets it back up slowly, so the
// gain itself never clicks. A soft knee starts at -3 dBFS: below it the limiter passes the
// mix through untouched, sample for sample (only delayed); above it peaks bend smoothly
// towards the ceiling, which no output sample ever exceeds. Rendering side only: it never
// allocates and takes no lock.

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class Limiter {
public:
    static constexpr std::size_t kLookAheadFrames = 64;  // 1.45 ms at 44.1 kHz
    static constexpr std::size_t kDelayFrames = kLookAheadFrames - 1;
    static constexpr float kKnee = 0.70794578f;  // -3 dBFS
    static constexpr float kCeiling = 0.98f;     // leaves the 16-bit device format room

    Limiter() { reset(); }

    // Limits frames stereo frames in place; what comes out is what went in kDelayFrames ago.
    void process(float* samples, std::size_t frames);
    void reset();  // silence in the delay, the gain at rest

    // The gain a peak of this level needs to come out at the knee's curve (1 below it).
    static float gainFor(float peak);

private:
    static constexpr std::size_t kMask = kLookAheadFrames - 1;
    static_assert((kLookAheadFrames & kMask) == 0, "rings are indexed with a mask");

    // The smallest gain needed over the last kLookAheadFrames inputs, as a monotonic queue.
    struct Needed {
        float gain;
        uint64_t frame;
    };
    float holdSmallest(float needed);
    bool atRest() const;

    std::array<float, kLookAheadFrames * 2> delay_{};
    std::array<Needed, kLookAheadFrames> needed_{};
    std::size_t neededFirst_ = 0;
    std::size_t neededCount_ = 0;
    // The envelope's last kLookAheadFrames values; their mean is the gain applied.
    std::array<float, kLookAheadFrames> envelope_{};
    double envelopeSum_ = 0;
    std::size_t envelopeBelowOne_ = 0;  // while 0 the gain is exactly 1
    double released_ = 1;               // the envelope's newest value, finer than a float
    uint64_t frame_ = 0;
};

}  // namespace engine
