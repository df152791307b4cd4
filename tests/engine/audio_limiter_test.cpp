// The master limiter on its own: untouched below the knee, never above the ceiling however
// sudden the peak, and back to passing samples through untouched once the peak has gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Limiter.h"

namespace engine {
namespace {

constexpr std::size_t kDelay = Limiter::kDelayFrames;

std::vector<float> tone(std::size_t frames, float level, double cyclesPerFrame) {
    std::vector<float> samples;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<float>(
            level * std::sin(2 * std::numbers::pi * cyclesPerFrame * static_cast<double>(i)));
        samples.push_back(value);
        samples.push_back(-value);
    }
    return samples;
}

// Runs samples through in blocks of the given size; returns what came out.
std::vector<float> limit(Limiter& limiter, std::vector<float> samples, std::size_t block) {
    for (std::size_t at = 0; at < samples.size() / 2; at += block)
        limiter.process(samples.data() + at * 2, std::min(block, samples.size() / 2 - at));
    return samples;
}

TEST(AudioLimiter, BelowTheKneeTheMixComesThroughUntouchedOnlyDelayed) {
    Limiter limiter;
    const std::vector<float> in = tone(5000, Limiter::kKnee, 0.01);
    const std::vector<float> out = limit(limiter, in, 333);
    for (std::size_t i = 0; i < kDelay * 2; ++i)
        ASSERT_EQ(out[i], 0.0f);
    for (std::size_t i = kDelay * 2; i < out.size(); ++i)
        ASSERT_EQ(out[i], in[i - kDelay * 2]) << "sample " << i;
}

TEST(AudioLimiter, NoPeakGetsPastTheCeilingAndTheGainNeverJumps) {
    struct Case {
        const char* name;
        std::vector<float> samples;
    };
    std::vector<float> step(4000 * 2, 0.0f);
    std::fill(step.begin() + 1000 * 2, step.end(), 4.0f);  // silence, then four times too loud
    std::vector<float> click(4000 * 2, 0.1f);
    click[2000 * 2] = click[2000 * 2 + 1] = -3.0f;  // one sample spike
    const Case cases[] = {
        {"step", step},
        {"click", click},
        {"loud tone", tone(4000, 2.5f, 0.03)},
        {"just over the knee", tone(4000, 0.8f, 0.005)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::size_t block : {1u, 64u, 1024u}) {
            Limiter limiter;
            const std::vector<float> out = limit(limiter, c.samples, block);
            for (std::size_t i = 0; i < out.size(); ++i)
                ASSERT_LE(std::fabs(out[i]), Limiter::kCeiling) << "block " << block << " at " << i;
            if (HasFailure()) return;
        }
    }
    // A loud stretch on a steady level: the gain goes down over the whole look-ahead, ahead
    // of the loud part, rather than in a jump.
    std::vector<float> steady(4000 * 2, 0.5f);
    std::fill(steady.begin() + 2000 * 2, steady.end(), 4.0f);
    Limiter limiter;
    const std::vector<float> out = limit(limiter, steady, 256);
    float largestChange = 0;
    for (std::size_t i = kDelay + 1; i < out.size() / 2; ++i) {
        const float gain = out[i * 2] / steady[(i - kDelay) * 2];
        const float previous = out[(i - 1) * 2] / steady[(i - 1 - kDelay) * 2];
        largestChange = std::max(largestChange, std::fabs(gain - previous));
    }
    EXPECT_LT(largestChange, 1.5f / Limiter::kLookAheadFrames);
}

TEST(AudioLimiter, AfterALoudBurstItComesBackToRestAndPassesSamplesThroughAgain) {
    Limiter limiter;
    std::vector<float> burst = tone(2000, 3.0f, 0.02);
    const std::vector<float> quiet = tone(3 * 44100, 0.3f, 0.01);
    burst.insert(burst.end(), quiet.begin(), quiet.end());
    const std::vector<float> out = limit(limiter, burst, 512);
    // Just after the burst the quiet tone is still held down ...
    float heard = 0, played = 0;
    for (std::size_t i = (2000 + kDelay) * 2; i < (2000 + kDelay + 500) * 2; ++i) {
        heard = std::max(heard, std::fabs(out[i]));
        played = std::max(played, std::fabs(burst[i - kDelay * 2]));
    }
    EXPECT_LT(heard, 0.9f * played);
    // ... and two seconds on it is the input again, sample for sample.
    const std::size_t rested = (2000 + 2 * 44100) * 2;
    for (std::size_t i = rested; i < out.size(); ++i)
        ASSERT_EQ(out[i], burst[i - kDelay * 2]) << "sample " << i;
}

}  // namespace
}  // namespace engine
