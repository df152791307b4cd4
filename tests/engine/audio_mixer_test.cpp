// The mixer on made-up sound data, block by block, as the audio callback drives it. What it
// mixes comes out Mixer::kLatencyFrames later (the limiter's look-ahead), so the fixture
// records everything and reads it back on the mix's own timeline.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {
namespace {

// A ramp that tells every frame apart: left i/10000, right -i/10000.
PcmData ramp(std::size_t frames) {
    PcmData pcm;
    for (std::size_t i = 0; i < frames; ++i) {
        pcm.samples.push_back(static_cast<float>(i) / 10000);
        pcm.samples.push_back(-static_cast<float>(i) / 10000);
    }
    return pcm;
}

PcmData constant(std::size_t frames, float value) {
    PcmData pcm;
    pcm.samples.assign(frames * kMixChannels, value);
    return pcm;
}

// A whole number of periods, so it loops without a seam of its own.
PcmData sine(double hertz, float level, std::size_t frames) {
    PcmData pcm;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value =
            static_cast<float>(level * std::sin(2 * std::numbers::pi * hertz *
                                                static_cast<double>(i) / kMixSampleRate));
        pcm.samples.push_back(value);
        pcm.samples.push_back(value);
    }
    return pcm;
}

// The level of one frequency in a stretch of the left channel, as a sine's amplitude.
double levelAt(const std::vector<float>& samples, std::size_t from, std::size_t frames,
               double hertz) {
    double re = 0, im = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double phase = 2 * std::numbers::pi * hertz * static_cast<double>(i) / kMixSampleRate;
        re += samples[(from + i) * 2] * std::cos(phase);
        im += samples[(from + i) * 2] * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(frames);
}

float largestStep(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    to = std::min(to, samples.size() / 2);
    float largest = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        largest = std::max(largest, std::fabs(samples[i * 2] - samples[(i - 1) * 2]));
    return largest;
}

class AudioMixer : public testing::Test {
protected:
    void start(uint64_t voice, const PcmData& pcm, bool loop, AudioBus bus = AudioBus::Effects) {
        send({.kind = MixerCommand::Kind::Start,
              .bus = bus,
              .loop = loop,
              .voice = voice,
              .pcm = &pcm});
    }
    void send(MixerCommand command) { ASSERT_TRUE(mixer_.trySend(command)); }
    void command(MixerCommand::Kind kind, uint64_t voice) { send({.kind = kind, .voice = voice}); }
    void volume(AudioBus bus, float value) {
        send({.kind = MixerCommand::Kind::Volume, .bus = bus, .volume = value});
    }
    // Renders a block; what it adds to the timeline is what was mixed kLatencyFrames ago.
    void render(std::size_t frames) {
        std::vector<float> out(frames * kMixChannels, 123.0f);  // garbage the mixer must clear
        mixer_.render(out.data(), frames);
        output_.insert(output_.end(), out.begin(), out.end());
    }
    // The mix from its first frame on, as far as it has come out.
    std::vector<float> heard() const {
        const std::size_t skip = std::min(output_.size(), Mixer::kLatencyFrames * kMixChannels);
        return {output_.begin() + static_cast<std::ptrdiff_t>(skip), output_.end()};
    }
    std::vector<uint64_t> finished() {
        std::vector<uint64_t> voices;
        while (std::optional<uint64_t> voice = mixer_.takeFinished())
            voices.push_back(*voice);
        return voices;
    }

    Mixer mixer_;
    std::vector<float> output_;
};

TEST_F(AudioMixer, TheMixComesOutAfterTheLookAheadAndLoopsWrapSeamlesslyWhateverTheBlockSize) {
    const PcmData pcm = ramp(100);
    start(7, pcm, true);
    for (const std::size_t block : {37u, 100u, 1u, 250u, 63u})
        render(block);
    for (std::size_t i = 0; i < Mixer::kLatencyFrames * kMixChannels; ++i)
        ASSERT_EQ(output_[i], 0.0f) << "nothing before the look-ahead has passed";
    const std::vector<float> mix = heard();
    for (std::size_t frame = 0; frame < mix.size() / 2; ++frame) {
        ASSERT_EQ(mix[frame * 2], pcm.samples[(frame % 100) * 2]) << "frame " << frame;
        ASSERT_EQ(mix[frame * 2 + 1], pcm.samples[(frame % 100) * 2 + 1]) << "frame " << frame;
    }
    EXPECT_TRUE(finished().empty());
}

TEST_F(AudioMixer, OneShotEndsMidBlockAndIsReportedOnce) {
    const PcmData pcm = constant(50, 0.25f);
    start(3, pcm, false);
    render(64 + Mixer::kLatencyFrames);
    const std::vector<float> mix = heard();
    EXPECT_EQ(mix[49 * 2], 0.25f);
    EXPECT_EQ(mix[50 * 2], 0.0f);
    EXPECT_EQ(finished(), std::vector<uint64_t>{3});
    render(64);
    EXPECT_TRUE(finished().empty());
}

// Pause fades out over kFadeFrames and stops there; resume fades in from that very frame.
TEST_F(AudioMixer, APausedVoiceFadesOutKeepsItsPlaceAndFadesBackIn) {
    const PcmData pcm = ramp(3000);
    start(1, pcm, false);
    render(10);
    command(MixerCommand::Kind::Pause, 1);
    render(1000);
    command(MixerCommand::Kind::Resume, 1);
    render(1000 + Mixer::kLatencyFrames);
    const std::vector<float> mix = heard();
    const std::size_t fade = Mixer::kFadeFrames;
    EXPECT_EQ(mix[10 * 2], pcm.samples[10 * 2]) << "the fade starts at the old gain";
    EXPECT_LT(std::fabs(mix[(10 + fade - 1) * 2]),
              std::fabs(pcm.samples[(10 + fade - 1) * 2]) / 100);
    for (std::size_t frame = 10 + fade; frame < 1010; ++frame)
        ASSERT_EQ(mix[frame * 2], 0.0f) << "paused, frame " << frame;
    // Every frame of the fades was played, so the sound goes on from 10 + 2 fades.
    for (std::size_t frame = 1010 + fade; frame < 2010; ++frame)
        ASSERT_EQ(mix[frame * 2], pcm.samples[(frame - 1000 + fade) * 2]) << "frame " << frame;
    EXPECT_LT(largestStep(mix, 0, 2010), 4.0f / 10000) << "the ramp's own step is 1/10000";
}

TEST_F(AudioMixer, AStopFadesOutAndOnlyThenIsTheVoiceOver) {
    const PcmData pcm = constant(100000, 0.5f);
    start(4, pcm, true);
    render(100);
    command(MixerCommand::Kind::Stop, 4);
    command(MixerCommand::Kind::Stop, 99);  // unknown: ignored
    render(Mixer::kFadeFrames - 1);
    EXPECT_TRUE(finished().empty()) << "its data is still being read";
    render(1);
    EXPECT_EQ(finished(), std::vector<uint64_t>{4});
    command(MixerCommand::Kind::Resume, 4);  // too late: nothing to resume
    render(100 + Mixer::kLatencyFrames);
    const std::vector<float> mix = heard();
    EXPECT_EQ(mix[99 * 2], 0.5f);
    EXPECT_NEAR(mix[(100 + Mixer::kFadeFrames / 2) * 2], 0.25f, 0.002f);
    EXPECT_EQ(mix[(100 + Mixer::kFadeFrames) * 2], 0.0f);
    EXPECT_TRUE(finished().empty());
}

TEST_F(AudioMixer, ABusVolumeGlidesToItsNewValueInTheBlockTheCommandLands) {
    const PcmData music = constant(100000, 0.4f);  // the sum stays below the limiter's knee
    const PcmData effect = constant(100000, 0.2f);
    start(1, music, true, AudioBus::Music);
    start(2, effect, true);
    struct Case {
        float music;
        float effects;
        float heard;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 0.4f},
        {1.0f, 0.0f, 0.4f},
        {0.0f, 0.0f, 0.0f},
        {1.0f, 1.0f, 0.6f},
    };
    std::size_t at = 0;
    float before = 0.6f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music << " " << c.effects);
        volume(AudioBus::Music, c.music);
        volume(AudioBus::Effects, c.effects);
        render(2 * Mixer::kVolumeRampFrames);
        const std::vector<float> mix = heard();
        EXPECT_EQ(mix[at * 2], before) << "the block's first frame still has the old volume";
        EXPECT_EQ(mix[(at + Mixer::kVolumeRampFrames) * 2], c.heard) << "at the end of the ramp";
        EXPECT_LE(largestStep(mix, at, at + 2 * Mixer::kVolumeRampFrames),
                  0.6f / Mixer::kVolumeRampFrames * 1.01f);
        at += 2 * Mixer::kVolumeRampFrames;
        before = c.heard;
    }
}

// The sound switch plays its click, then mutes: the click starts at the old volume.
TEST_F(AudioMixer, ACommandBeforeAVolumeChangeInTheSameBlockMeetsTheOldVolume) {
    const PcmData click = constant(2000, 0.5f);
    start(1, click, false);
    volume(AudioBus::Effects, 0.0f);
    render(2000 + Mixer::kLatencyFrames);
    const std::vector<float> mix = heard();
    EXPECT_EQ(mix[0], 0.5f);
    EXPECT_GT(mix[Mixer::kVolumeRampFrames / 2 * 2], 0.2f);
    EXPECT_EQ(mix[Mixer::kVolumeRampFrames * 2], 0.0f);
}

// Four full-scale tones: the sum would reach 4; the limiter keeps it under its ceiling and
// scales the whole mix, so the tones keep their proportions.
TEST_F(AudioMixer, ALoudMixIsLimitedNotClippedAndKeepsItsProportions) {
    const std::size_t frames = 44100;  // 1 s: whole periods of every tone below
    // Not harmonics of one another, so what the limiter's gain changes adds lands between them.
    const double hertz[] = {220, 347, 461, 593};
    const float levels[] = {1.0f, 1.0f, 0.5f, 0.5f};
    std::vector<PcmData> tones;
    for (std::size_t i = 0; i < 4; ++i)
        tones.push_back(sine(hertz[i], levels[i], frames));
    for (std::size_t i = 0; i < 4; ++i)
        start(i + 1, tones[i], true);
    for (int block = 0; block < 3 * 44100 / 1024; ++block)
        render(1024);
    const std::vector<float> mix = heard();
    float loudest = 0;
    for (float sample : mix)
        loudest = std::max(loudest, std::fabs(sample));
    EXPECT_LE(loudest, Limiter::kCeiling);
    // Past the first attack the limiter holds a steady gain, the same for every tone.
    const std::size_t from = 44100;
    std::vector<double> heardLevels;
    for (std::size_t i = 0; i < 4; ++i)
        heardLevels.push_back(levelAt(mix, from, 44100, hertz[i]));
    for (std::size_t i = 0; i < 4; ++i) {
        const double ratio = heardLevels[i] / heardLevels[0];
        EXPECT_NEAR(20 * std::log10(ratio), 20 * std::log10(levels[i] / levels[0]), 0.5)
            << hertz[i] << " Hz";
    }
    EXPECT_GT(heardLevels[0], 0.2) << "limited, not silenced";
}

TEST_F(AudioMixer, AFullTableGivesAStoppingVoicesSlotAwayOrEndsTheNewVoiceUnheard) {
    const PcmData pcm = constant(100000, 0.001f);
    for (uint64_t voice = 1; voice <= Mixer::kVoiceSlots; ++voice)
        start(voice, pcm, true);
    start(1000, pcm, true);
    render(1);
    EXPECT_EQ(finished(), std::vector<uint64_t>{1000}) << "no room: over at once";
    command(MixerCommand::Kind::Stop, 5);
    render(1);
    start(1001, pcm, true);
    render(1);
    EXPECT_EQ(finished(), std::vector<uint64_t>{5}) << "the fading voice makes way";
    render(Mixer::kFadeFrames);
    EXPECT_TRUE(finished().empty()) << "the new voice plays on";
}

}  // namespace
}  // namespace engine
