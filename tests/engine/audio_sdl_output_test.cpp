// The SDL output on SDL's dummy driver: a real audio thread calls the mixer back while this
// thread plays, pauses, stops and unloads. Run under ThreadSanitizer, this is where a race
// between the two sides would show; under AddressSanitizer, sound data freed too early.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/Assets.h"

namespace engine {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(ZUV_SOURCE_DIR) / "tests/fixtures/audio";
constexpr const char* kTone = "tone.m4a";
// Generous: the dummy driver keeps real time, and sanitizers slow everything down.
constexpr auto kPatience = std::chrono::seconds(10);

class ThreadsAudioSdlOutput : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Assets::instance().setUserDirectory(kFixtures);
        setLogToStderr(false);
        ASSERT_TRUE(audio().useSdlOutput());
        ASSERT_TRUE(audio().isUsingSdlOutput());
    }
    void TearDown() override {
        audio().shutdown();
        Assets::instance().setUserDirectory({});
        setLogToStderr(true);
    }

    static AudioEngine& audio() { return AudioEngine::instance(); }
    // Polls the engine side, as a frame loop would, until the condition holds.
    static bool eventually(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            audio().advance(0);  // with the device: decoded sounds start, ends come back
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    }
};

TEST_F(ThreadsAudioSdlOutput, MixesOnTheDeviceThreadAndReportsEndsBack) {
    const uint32_t loop = audio().playEffect(kTone, true);
    EXPECT_TRUE(eventually([] { return audio().outputPeak() > 0.05f; }));
    audio().setEffectsVolume(0.0f);
    EXPECT_TRUE(eventually([] { return audio().outputPeak() == 0.0f; }));
    audio().setEffectsVolume(1.0f);

    const uint32_t shot = audio().playEffect(kTone);
    EXPECT_TRUE(eventually([shot] { return !audio().hasEffect(shot); }))
        << "a one-shot's end comes back from the device thread";
    EXPECT_TRUE(audio().hasEffect(loop));

    audio().playMusic(kTone);
    EXPECT_TRUE(eventually([] { return !audio().isMusicPlaying(); }));
}

// Sound data is freed on this thread only after the device has let go of it.
TEST_F(ThreadsAudioSdlOutput, StopsAndUnloadsWhileTheDeviceMixes) {
    for (int round = 0; round < 200; ++round) {
        const uint32_t id = audio().playEffect(kTone, true);
        audio().playMusic(kTone, round % 2 == 0);
        audio().pauseEffect(id);
        audio().resumeEffect(id);
        audio().setMusicVolume(static_cast<float>(round % 3) / 2);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        audio().stopEffect(id);
        audio().unloadEffect(kTone);
        if (round % 10 == 0) audio().stopMusic(true);
    }
    audio().stopAllEffects();
    audio().stopMusic(true);
    EXPECT_TRUE(eventually([] { return audio().outputPeak() == 0.0f; }));
}

TEST_F(ThreadsAudioSdlOutput, HandsTheMixerBackToTheSilentOutput) {
    const uint32_t loop = audio().playEffect(kTone, true);
    EXPECT_TRUE(eventually([] { return audio().outputPeak() > 0.05f; }));
    audio().useSilentOutput();
    EXPECT_FALSE(audio().isUsingSdlOutput());
    EXPECT_TRUE(audio().hasEffect(loop)) << "the voices carry over";
    audio().advance(1.0 / 60);
    EXPECT_GT(audio().outputPeak(), 0.05f);
    audio().shutdown();
    audio().shutdown();
    EXPECT_TRUE(audio().useSdlOutput()) << "usable again after shutdown";
}

}  // namespace
}  // namespace engine
