#pragma once
// Test fixture for the audio engine on its silent output, which runs the real mixer on the
// test's thread and moves every voice on by each frame's time. Sounds are decoded on the
// engine's worker and start with the next frame, as the silent output waits for them. The fixtures
// folder holds a 0.3 s, 440 Hz tone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/Assets.h"

namespace enginetest {

class AudioTest : public testing::Test {
protected:
    static inline const std::filesystem::path kFixtures =
        std::filesystem::path(ZUV_SOURCE_DIR) / "tests/fixtures/audio";
    static constexpr double kFrame = 1.0 / 60;
    static constexpr const char* kTone = "tone.m4a";

    void SetUp() override {
        engine::Assets::instance().setUserDirectory(kFixtures);
        engine::setLogToStderr(false);
        audio().useSilentOutput();
        engine::Trace::instance().startCapture();
    }
    void TearDown() override {
        engine::Trace::instance().stopCapture();
        audio().shutdown();
        engine::Assets::instance().setUserDirectory({});
        engine::setLogToStderr(true);
    }

    static engine::AudioEngine& audio() { return engine::AudioEngine::instance(); }
    // A change of level is heard out within this: a fade or a volume's glide (at most 20 ms)
    // and the limiter's look-ahead.
    static constexpr int kSettleFrames = 2;

    static void playFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            audio().advance(kFrame);
    }
    static void settle() { playFrames(kSettleFrames); }
    // The loudest sample heard over the next few frames.
    static float loudestOver(int frames) {
        float loudest = 0;
        for (int i = 0; i < frames; ++i) {
            audio().advance(kFrame);
            loudest = std::max(loudest, audio().outputPeak());
        }
        return loudest;
    }
    static double toneSeconds() {
        const engine::DecodedAudio tone = engine::decodeAudioFile(kFixtures / kTone);
        return tone ? tone.data->seconds() : 0;
    }
    // Captured lines of one kind, without their time stamps.
    static std::vector<std::string> lines(const std::string& kind) {
        std::vector<std::string> found;
        for (const std::string& line : engine::Trace::instance().captured()) {
            const std::string text = line.substr(line.find(' ') + 1);
            if (text.rfind(kind + " ", 0) == 0) found.push_back(text);
        }
        return found;
    }
};

}  // namespace enginetest
