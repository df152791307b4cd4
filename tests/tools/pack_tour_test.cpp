// The game as a player meets it, with the pack the build generates: a headless run through
// every screen asks for no picture or sound the pack lacks, and what it records is heard
// from the splash's play tap on.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TourRun.h"

namespace {

namespace fs = std::filesystem;

// Plays the scripted tour once in the real game, then judges it by the two files it leaves in a
// scratch folder. The trace is searched for complaints about missing assets and for the order of
// scene changes; the recording is read as 16-bit stereo and measured for loudness window by
// window. The constants here must agree with the format the game records, as the header is skipped
// and not parsed.
constexpr std::size_t kWavHeaderBytes = 44;
constexpr int kRate = 44100, kChannels = 2;
constexpr double kPlayTapSeconds = 0.5;  // the tour's first touch
constexpr double kWindowSeconds = 5;
constexpr double kAudibleRms = 0.01;  // of full scale

class PackTour : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = fs::temp_directory_path() / ("zuv_tour_" + std::to_string(getpid()));
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    // Qualified because this member hides the free function of the same name.
    int playTour() const { return enginetest::playTour(trace(), audio()); }
    fs::path trace() const { return directory_ / "tour.trace"; }
    fs::path audio() const { return directory_ / "tour.wav"; }

    fs::path directory_;
};

TEST_F(PackTour, EveryScreenFindsItsPicturesAndSoundsAndIsHeard) {
    // Stops here on failure, since the checks below need both files complete.
    ASSERT_EQ(playTour(), 0);

    std::ifstream lines(trace());
    std::string line;
    std::vector<std::string> scenes;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.find("cannot find"), std::string::npos) << line;
        EXPECT_EQ(line.find("has no line in the manifest"), std::string::npos) << line;
        // The 7 is the length of " scene " with both spaces, so what is kept starts at the action,
        // as in "push PaintView".
        if (line.find(" scene ") != std::string::npos)
            scenes.push_back(line.substr(line.find(" scene ") + 7));
    }
    const std::vector<std::string> expected = {
        "run SplashActivity", "replace HelloWorld", "replace LevelScreen", "replace StoryScene",
        "replace PlayArea_1", "push PaintView",     "pop PlayArea_1"};
    EXPECT_EQ(scenes, expected) << "the tour went through every screen";

    std::ifstream file(audio(), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GT(bytes.size(), kWavHeaderBytes);
    // Two bytes a sample, with left and right counted separately.
    const auto samples = (bytes.size() - kWavHeaderBytes) / 2;
    const auto sampleAt = [&bytes](std::size_t i) {
        // Taken as unsigned so that a low byte of 0x80 or more does not spread its sign into the
        // high byte.
        const auto low = static_cast<uint8_t>(bytes[kWavHeaderBytes + 2 * i]);
        const auto high = static_cast<uint8_t>(bytes[kWavHeaderBytes + 2 * i + 1]);
        return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8)) / 32768.0;
    };
    // A window is 5 x 44100 x 2 = 441000 samples, and the first starts at sample 44100, the tap.
    const auto perWindow = static_cast<std::size_t>(kWindowSeconds * kRate * kChannels);
    const auto first = static_cast<std::size_t>(kPlayTapSeconds * kRate * kChannels);
    // Windows follow each other without overlap; a remainder shorter than one is not measured.
    for (std::size_t start = first; start + perWindow <= samples; start += perWindow) {
        double sum = 0;
        for (std::size_t i = start; i < start + perWindow; ++i)
            sum += sampleAt(i) * sampleAt(i);
        const double rms = std::sqrt(sum / static_cast<double>(perWindow));
        EXPECT_GT(rms, kAudibleRms)
            << "silent from " << static_cast<double>(start) / (kRate * kChannels) << " s";
    }
}

}  // namespace
