// Recording the silent output: the blocks the mixer makes in virtual time reach the sink
// whole and in order, sample for sample. The sound is a generated 16-bit WAV, which decodes
// to known floats exactly, so every recorded sample can be predicted.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Assets.h"
#include "support/AudioTest.h"
#include "support/WavFile.h"

namespace engine {
namespace {

constexpr std::size_t kToneFrames = 1000;
constexpr std::size_t kFramesPerVideoFrame = kMixSampleRate / 60;  // 735
constexpr const char* kSawTone = "saw.wav";
constexpr const char* kSine = "sine.wav";

// A 220.5 Hz sawtooth, every frame of a period different, the channels opposite, at most
// a quarter of full scale: sums of two voices never clip.
int16_t toneSample(std::size_t frame, int channel) {
    const int value = static_cast<int>(frame % 200) * 80 - 8000;
    return static_cast<int16_t>(channel == 0 ? value : -value);
}

float toneFloat(std::size_t frame, int channel) {
    return static_cast<float>(toneSample(frame, channel)) / 32768.0f;
}

// 440 Hz at half scale: a whole number of periods in its 0.1 s, so it loops without a seam.
constexpr std::size_t kSineFrames = 4410;
int16_t sineSample(std::size_t frame, int /*channel*/) {
    return static_cast<int16_t>(
        std::lround(16384 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(frame) /
                                     kMixSampleRate)));
}

class AudioRecord : public enginetest::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // Own to this process and test: runs of the suite may share the temporary folder.
        directory_ = std::filesystem::path(testing::TempDir()) /
                     ("audio_record_" + std::to_string(getpid()) + "_" +
                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory_);
        const auto sixteenBits = [](int16_t (*sample)(std::size_t, int)) {
            return [sample](std::size_t frame, int channel) {
                return sample(frame, channel) / 32768.0;
            };
        };
        enginetest::writeWav(directory_ / kSawTone, {}, kToneFrames, sixteenBits(toneSample));
        enginetest::writeWav(directory_ / kSine, {}, kSineFrames, sixteenBits(sineSample));
        Assets::instance().setUserDirectory(directory_);
        audio().recordSilentOutput([this](const float* samples, std::size_t frames) {
            blocks_.push_back(frames);
            recorded_.insert(recorded_.end(), samples, samples + frames * kMixChannels);
        });
    }
    void TearDown() override {
        AudioTest::TearDown();
        std::filesystem::remove_all(directory_);
    }
    std::size_t recordedFrames() const { return recorded_.size() / kMixChannels; }

    std::filesystem::path directory_;
    std::vector<float> recorded_;
    std::vector<std::size_t> blocks_;
};

// What was mixed comes out Mixer::kLatencyFrames later, the limiter's look-ahead.
TEST_F(AudioRecord, AnEffectIsRecordedSampleForSampleFromTheFrameAfterItWasPlayed) {
    audio().setEffectsVolume(0.5f);
    playFrames(2);  // the volume's glide is over
    audio().playEffect(kSawTone);
    playFrames(3);
    ASSERT_EQ(recordedFrames(), 5 * kFramesPerVideoFrame) << "735 frames per video frame";
    const std::size_t start = 2 * kFramesPerVideoFrame + Mixer::kLatencyFrames;
    for (std::size_t frame = 0; frame < recordedFrames(); ++frame) {
        const std::size_t intoTone = frame - start;
        const bool sounding = frame >= start && intoTone < kToneFrames;
        for (int channel = 0; channel < kMixChannels; ++channel) {
            const float expected = sounding ? toneFloat(intoTone, channel) * 0.5f : 0.0f;
            ASSERT_EQ(recorded_[frame * kMixChannels + channel], expected)
                << "frame " << frame << " channel " << channel;
        }
    }
}

TEST_F(AudioRecord, MusicAndEffectsAreSummedAcrossBlocksLongerThanTheOutputsOwn) {
    audio().setMusicVolume(0.5f);
    playFrames(2);
    recorded_.clear();
    blocks_.clear();
    audio().playMusic(kSawTone, true);
    audio().playEffect(kSawTone);
    audio().advance(0.1);  // 4410 frames: more than one silent block
    ASSERT_EQ(recordedFrames(), 4410u);
    EXPECT_GT(blocks_.size(), 1u);
    for (std::size_t frame = 0; frame < recordedFrames(); ++frame) {
        for (int channel = 0; channel < kMixChannels; ++channel) {
            float expected = 0.0f;
            if (frame >= Mixer::kLatencyFrames) {
                const std::size_t mixed = frame - Mixer::kLatencyFrames;
                const float music = toneFloat(mixed % kToneFrames, channel) * 0.5f;
                const float effect = mixed < kToneFrames ? toneFloat(mixed, channel) : 0.0f;
                expected = music + effect;
            }
            ASSERT_EQ(recorded_[frame * kMixChannels + channel], expected)
                << "frame " << frame << " channel " << channel;
        }
    }
}

// Every change of level glides: no step between two samples is more than twice the largest
// step of the sound itself, where an instant change would step by up to the whole level.
TEST_F(AudioRecord, VolumeChangesPausesAndStopsNeverStepBeyondTheSoundsOwnSteps) {
    struct Case {
        const char* name;
        std::function<void()> before;  // run with the music playing
        std::function<void()> change;
    };
    const Case cases[] = {
        {"music off", [] {}, [] { audio().setMusicVolume(0.0f); }},
        {"music on", [] { audio().setMusicVolume(0.0f); }, [] { audio().setMusicVolume(1.0f); }},
        {"half volume", [] {}, [] { audio().setMusicVolume(0.5f); }},
        {"pause", [] {}, [] { audio().pauseMusic(); }},
        {"resume", [] { audio().pauseMusic(); }, [] { audio().resumeMusic(); }},
        {"stop", [] {}, [] { audio().stopMusic(); }},
        {"rewind", [] {}, [] { audio().rewindMusic(); }},
    };
    const double ownStep = 0.5 * 2 * std::numbers::pi * 440 / kMixSampleRate;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio().playMusic(kSine, true);
        c.before();
        playFrames(5);
        recorded_.clear();
        playFrames(2);
        c.change();  // lands on a block's start, anywhere in the sine's period
        playFrames(4);
        float largest = 0;
        for (std::size_t i = 1; i < recordedFrames(); ++i) {
            largest = std::max(largest, std::fabs(recorded_[i * 2] - recorded_[(i - 1) * 2]));
        }
        EXPECT_LE(largest, 2 * ownStep);
        audio().stopMusic();
        audio().setMusicVolume(1.0f);
        playFrames(2);
    }
}

TEST_F(AudioRecord, RecordingStopsWhenTheSinkIsTakenAwayOrTheEngineShutsDown) {
    struct Case {
        const char* name;
        void (*stop)();
    };
    const Case cases[] = {
        {"no sink", [] { audio().recordSilentOutput(nullptr); }},
        {"shutdown", [] { audio().shutdown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorded_.clear();
        audio().recordSilentOutput([this](const float* samples, std::size_t frames) {
            recorded_.insert(recorded_.end(), samples, samples + frames * kMixChannels);
        });
        playFrames(1);
        c.stop();
        playFrames(2);
        EXPECT_EQ(recordedFrames(), kFramesPerVideoFrame);
    }
}

}  // namespace
}  // namespace engine
