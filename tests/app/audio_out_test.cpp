// The headless runner's --audio-out: a WAV file of exactly the frames the script ran, the
// same bytes for the same script and seed, and a file that cannot be written fails the run
// with one line saying why. The application loops the fixtures' tone from its launch.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "HeadlessHooks.h"
#include "HeadlessRunner.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A canonical PCM WAV header: 12 bytes of RIFF and WAVE, 24 of "fmt " chunk (8 of chunk header, 16
// of fields) and 8 of "data" chunk header. The samples start right behind it.
constexpr std::size_t kWavHeaderBytes = 44;
constexpr uint32_t kFramesPerVideoFrame = 735;  // 44100 / 60

class TonePlayingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::AudioEngine::instance().playEffect("tone.m4a", /*loop=*/true);
        engine::Director::instance().runWithScene(engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Folds the bytes from the highest address down, so the first byte in the file ends up lowest: 44
// AC 00 00 gives 0, 0, 0xAC, then 0xAC44 = 44100. The index is not checked, so callers make sure
// of the file's size first.
uint32_t littleEndian(const Bytes& bytes, std::size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

std::string tag(const Bytes& bytes, std::size_t at) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(at + 4)};
}

// A directory per process and test name keeps tests that run side by side from overwriting each
// other's script, trace and recording.
class AudioOut : public testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        directory_ = std::filesystem::path(testing::TempDir()) /
                     ("audio_out_" + std::to_string(getpid()) + "_" +
                      std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(directory_);
        options_.headless = true;
        options_.seed = engine::Random::kDefaultSeed;
        options_.tracePath = (directory_ / "out.trace").string();
        options_.assetsDirectory = std::string(ZUV_SOURCE_DIR) + "/tests/fixtures/audio";
        options_.audioOutPath = (directory_ / "heard.wav").string();
    }
    void TearDown() override {
        (void)engine::Trace::instance().stopCapture();
        // The hooks, the log switch and the director are shared by the whole process, so they are
        // put back here for the next test.
        headlessHooks() = {};
        engine::setLogToStderr(true);
        engine::Director::reset();
        std::filesystem::remove_all(directory_);
    }

    int run(const std::string& script) {
        options_.scriptPath = (directory_ / "t.script").string();
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the runner opens the script.
        std::ofstream(options_.scriptPath) << script;
        engine::Trace::instance().startCapture();
        const int code = runHeadless(options_, [] { return std::make_unique<TonePlayingApp>(); });
        trace_ = engine::Trace::instance().stopCapture();
        return code;
    }
    // A file that cannot be opened reads as no bytes at all, which is why the tests check the size
    // before they look inside.
    Bytes recorded() const {
        std::ifstream in(options_.audioOutPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Compares only the end of a line, since the trace puts the time in front.
    bool traced(const std::string& text) const {
        return std::any_of(trace_.begin(), trace_.end(),
                           [&](const std::string& line) { return line.ends_with(text); });
    }

    std::filesystem::path directory_;
    RunOptions options_;
    std::vector<std::string> trace_;
};

TEST_F(AudioOut, TheFileIsAStereoWavOfExactlyTheFramesRun) {
    ASSERT_EQ(run("frames 10\nwait 0.5\ntap 1 1\nstate\n"), 0);  // 10 + 30 + 3 frames
    const Bytes wav = recorded();
    ASSERT_GE(wav.size(), kWavHeaderBytes);
    // 43 frames of 735 stereo samples at 4 bytes each: 126420 bytes, so the file is 126464 bytes
    // long.
    const uint32_t dataBytes = 43 * kFramesPerVideoFrame * 4;
    EXPECT_EQ(wav.size(), kWavHeaderBytes + dataBytes);
    EXPECT_EQ(tag(wav, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 44 - 8 = 36, plus the samples.
    EXPECT_EQ(littleEndian(wav, 4, 4), 36 + dataBytes);
    EXPECT_EQ(tag(wav, 8), "WAVE");
    EXPECT_EQ(tag(wav, 12), "fmt ");
    EXPECT_EQ(littleEndian(wav, 16, 4), 16u);
    EXPECT_EQ(littleEndian(wav, 20, 2), 1u) << "PCM";
    EXPECT_EQ(littleEndian(wav, 22, 2), 2u) << "stereo";
    EXPECT_EQ(littleEndian(wav, 24, 4), 44100u);
    EXPECT_EQ(littleEndian(wav, 28, 4), 44100u * 4) << "bytes per second";
    EXPECT_EQ(littleEndian(wav, 32, 2), 4u) << "bytes per frame";
    EXPECT_EQ(littleEndian(wav, 34, 2), 16u) << "bits per sample";
    EXPECT_EQ(tag(wav, 36), "data");
    EXPECT_EQ(littleEndian(wav, 40, 4), dataBytes);
    EXPECT_TRUE(std::any_of(wav.begin() + kWavHeaderBytes, wav.end(), [](unsigned char byte) {
        return byte != 0;
    })) << "the looping tone is heard";
}

TEST_F(AudioOut, TheSameScriptAndSeedWriteTheSameBytes) {
    const std::string script = "wait 0.3\ntap 384 512\nframes 7\n";
    ASSERT_EQ(run(script), 0);
    // Both runs write to the same path, so the first recording must be read before the second run
    // replaces it.
    const Bytes first = recorded();
    ASSERT_EQ(run(script), 0);
    const Bytes second = recorded();
    // Two empty or header-only files would also compare equal, so there must be samples to
    // compare.
    ASSERT_GT(first.size(), kWavHeaderBytes);
    EXPECT_TRUE(first == second) << "two runs differ";
}

TEST_F(AudioOut, AFileThatCannotBeWrittenFailsTheRunWithOneLine) {
    struct Case {
        std::string path;
        std::string why;
    };
    // The two paths fail at different moments: the first cannot be opened because its parent
    // directory is absent, the second only once bytes are written out.
    const std::vector<Case> cases = {
        {(directory_ / "missing" / "heard.wav").string(), "No such file or directory"},
        {"/dev/full", "No space left on device"},  // opens, then every write fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Not every platform has this device; without it the path would test something else.
        if (c.path == "/dev/full" && !std::filesystem::exists(c.path)) continue;
        options_.audioOutPath = c.path;
        EXPECT_EQ(run("frames 120\nstate\n"), kRunFailedExitCode);
        const std::string line = "log RUNNER: cannot write \"" + c.path + "\": " + c.why;
        EXPECT_TRUE(traced(line)) << "expected the line: " << line;
        // The 120 frames make many samples to write, yet the failure is reported once and not once
        // per write.
        EXPECT_EQ(std::count_if(trace_.begin(), trace_.end(),
                                [](const std::string& l) {
                                    return l.find("cannot write") != std::string::npos;
                                }),
                  1);
        EXPECT_TRUE(traced("state scene=Scene stack=Scene")) << "the run still plays to the end";
    }
}

TEST(AudioOutOption, TakesAFileAndRefusesAnEmptyOne) {
    EXPECT_EQ(parseCommandLine({"--audio-out", "heard.wav"}).options.audioOutPath, "heard.wav");
    EXPECT_TRUE(parseCommandLine({}).options.audioOutPath.empty()) << "no recording by default";
    // An empty path is the default that means no recording, so taking it as a value would silently
    // record nothing.
    EXPECT_FALSE(parseCommandLine({"--audio-out", ""}).ok());
    EXPECT_NE(commandLineHelp().find("--audio-out FILE.wav"), std::string::npos);
}

}  // namespace
