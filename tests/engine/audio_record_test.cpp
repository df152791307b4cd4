// Recording the silent output: the blocks the mixer makes in virtual time reach the sink
// whole and in order, sample for sample. The sound is a generated 16-bit WAV, which decodes
// to known floats exactly, so every recorded sample can be predicted.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Assets.h"
#include "support/AudioTest.h"

namespace engine {
namespace {

constexpr std::size_t kToneFrames = 1000;
constexpr std::size_t kFramesPerVideoFrame = kMixSampleRate / 60;  // 735
constexpr const char* kSawTone = "saw.wav";

// A 220.5 Hz sawtooth, every frame of a period different, the channels opposite, at most
// a quarter of full scale: sums of two voices never clip.
int16_t toneSample(std::size_t frame, int channel) {
    const int value = static_cast<int>(frame % 200) * 80 - 8000;
    return static_cast<int16_t>(channel == 0 ? value : -value);
}

float toneFloat(std::size_t frame, int channel) {
    return static_cast<float>(toneSample(frame, channel)) / 32768.0f;
}

void writeLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i)));
}

void writeToneWav(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = kToneFrames * 4;
    out.write("RIFF", 4);
    writeLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    writeLittleEndian(out, 16, 4);
    writeLittleEndian(out, 1, 2);  // PCM
    writeLittleEndian(out, 2, 2);
    writeLittleEndian(out, kMixSampleRate, 4);
    writeLittleEndian(out, kMixSampleRate * 4, 4);
    writeLittleEndian(out, 4, 2);
    writeLittleEndian(out, 16, 2);
    out.write("data", 4);
    writeLittleEndian(out, dataBytes, 4);
    for (std::size_t i = 0; i < kToneFrames; ++i) {
        writeLittleEndian(out, static_cast<uint16_t>(toneSample(i, 0)), 2);
        writeLittleEndian(out, static_cast<uint16_t>(toneSample(i, 1)), 2);
    }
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
        writeToneWav(directory_ / kSawTone);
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

TEST_F(AudioRecord, AnEffectIsRecordedSampleForSampleFromTheFrameAfterItWasPlayed) {
    audio().setEffectsVolume(0.5f);
    playFrames(1);
    audio().playEffect(kSawTone);
    playFrames(3);
    ASSERT_EQ(recordedFrames(), 4 * kFramesPerVideoFrame) << "735 frames per video frame";
    for (std::size_t frame = 0; frame < recordedFrames(); ++frame) {
        const std::size_t intoTone = frame - kFramesPerVideoFrame;
        const bool sounding = frame >= kFramesPerVideoFrame && intoTone < kToneFrames;
        for (int channel = 0; channel < kMixChannels; ++channel) {
            const float expected = sounding ? toneFloat(intoTone, channel) * 0.5f : 0.0f;
            ASSERT_EQ(recorded_[frame * kMixChannels + channel], expected)
                << "frame " << frame << " channel " << channel;
        }
    }
}

TEST_F(AudioRecord, MusicAndEffectsAreSummedAcrossBlocksLongerThanTheOutputsOwn) {
    audio().setMusicVolume(0.5f);
    audio().playMusic(kSawTone, true);
    audio().playEffect(kSawTone);
    audio().advanceSilentOutput(0.1);  // 4410 frames: more than one silent block
    ASSERT_EQ(recordedFrames(), 4410u);
    EXPECT_GT(blocks_.size(), 1u);
    for (std::size_t frame = 0; frame < recordedFrames(); ++frame) {
        for (int channel = 0; channel < kMixChannels; ++channel) {
            const float music = toneFloat(frame % kToneFrames, channel) * 0.5f;
            const float effect = frame < kToneFrames ? toneFloat(frame, channel) : 0.0f;
            ASSERT_EQ(recorded_[frame * kMixChannels + channel], music + effect)
                << "frame " << frame << " channel " << channel;
        }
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
