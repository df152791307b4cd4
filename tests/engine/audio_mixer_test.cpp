// The mixer on made-up sound data, block by block, as the audio callback drives it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {
namespace {

// A ramp that tells every frame apart: left i/1000, right -i/1000.
PcmData ramp(std::size_t frames) {
    PcmData pcm;
    for (std::size_t i = 0; i < frames; ++i) {
        pcm.samples.push_back(static_cast<float>(i) / 1000);
        pcm.samples.push_back(-static_cast<float>(i) / 1000);
    }
    return pcm;
}

PcmData constant(std::size_t frames, float value) {
    PcmData pcm;
    pcm.samples.assign(frames * kMixChannels, value);
    return pcm;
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
    void send(MixerCommand command) {
        command.sequence = ++sequence_;
        ASSERT_TRUE(mixer_.trySend(command));
    }
    std::vector<float> render(std::size_t frames) {
        std::vector<float> out(frames * kMixChannels, 123.0f);  // garbage the mixer must clear
        mixer_.render(out.data(), frames);
        return out;
    }

    Mixer mixer_;
    uint64_t sequence_ = 0;
};

TEST_F(AudioMixer, LoopWrapsSeamlesslyWhateverTheBlockSize) {
    const PcmData pcm = ramp(100);
    start(7, pcm, true);
    std::size_t played = 0;
    for (const std::size_t block : {37u, 100u, 1u, 250u, 63u}) {
        const std::vector<float> out = render(block);
        for (std::size_t i = 0; i < block; ++i, ++played) {
            ASSERT_EQ(out[i * 2], pcm.samples[(played % 100) * 2]) << "frame " << played;
            ASSERT_EQ(out[i * 2 + 1], pcm.samples[(played % 100) * 2 + 1]) << "frame " << played;
        }
    }
    EXPECT_FALSE(mixer_.takeEnded().has_value());
}

TEST_F(AudioMixer, OneShotEndsMidBlockAndIsReportedOnce) {
    const PcmData pcm = constant(50, 0.25f);
    start(3, pcm, false);
    const std::vector<float> out = render(64);
    EXPECT_EQ(out[49 * 2], 0.25f);
    EXPECT_EQ(out[50 * 2], 0.0f);
    EXPECT_EQ(mixer_.takeEnded(), 3u);
    render(64);
    EXPECT_FALSE(mixer_.takeEnded().has_value());
    EXPECT_EQ(mixer_.appliedSequence(), sequence_);
}

TEST_F(AudioMixer, PausedVoiceKeepsItsPlace) {
    const PcmData pcm = ramp(100);
    start(1, pcm, false);
    render(10);
    send({.kind = MixerCommand::Kind::Pause, .voice = 1});
    EXPECT_EQ(render(500), std::vector<float>(1000, 0.0f));
    send({.kind = MixerCommand::Kind::Resume, .voice = 1});
    EXPECT_EQ(render(1)[0], pcm.samples[10 * 2]);
}

TEST_F(AudioMixer, EachBusHasItsVolumeAndTheSumIsClipped) {
    const PcmData music = constant(1000, 0.5f);
    const PcmData effect = constant(1000, 0.25f);
    start(1, music, true, AudioBus::Music);
    start(2, effect, true);
    struct Case {
        float music;
        float effects;
        float heard;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0.75f},
        {0.5f, 1.0f, 0.5f},
        {1.0f, 0.0f, 0.5f},
        {0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        mixer_.setVolume(AudioBus::Music, c.music);
        mixer_.setVolume(AudioBus::Effects, c.effects);
        EXPECT_FLOAT_EQ(render(4)[0], c.heard) << c.music << " " << c.effects;
        EXPECT_FLOAT_EQ(mixer_.lastPeak(), c.heard);
    }
    mixer_.setVolume(AudioBus::Music, 1.0f);
    mixer_.setVolume(AudioBus::Effects, 1.0f);
    const PcmData loud = constant(1000, 0.9f);
    start(3, loud, true);
    EXPECT_EQ(render(4)[0], 1.0f);
}

TEST_F(AudioMixer, StoppingForgetsTheVoiceAndItsEndReport) {
    const PcmData pcm = constant(10, 0.5f);
    start(4, pcm, false);
    send({.kind = MixerCommand::Kind::Stop, .voice = 4});
    send({.kind = MixerCommand::Kind::Stop, .voice = 99});  // unknown: ignored
    EXPECT_EQ(render(20)[0], 0.0f);
    EXPECT_FALSE(mixer_.takeEnded().has_value()) << "the engine already forgot it";
    EXPECT_EQ(mixer_.appliedSequence(), sequence_);
}

TEST_F(AudioMixer, AStartBeyondTheVoiceTableEndsUnheard) {
    const PcmData pcm = constant(1000, 0.001f);
    for (uint64_t voice = 1; voice <= Mixer::kMaxVoices + 1; ++voice)
        start(voice, pcm, true);
    render(1);
    EXPECT_EQ(mixer_.takeEnded(), Mixer::kMaxVoices + 1);
    EXPECT_FALSE(mixer_.takeEnded().has_value());
}

}  // namespace
}  // namespace engine
