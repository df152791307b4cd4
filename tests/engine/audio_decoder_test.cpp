// Decoding sound files into the mixer's format, on the committed tone fixture: a 0.3 s,
// 440 Hz mono sine in AAC (.m4a), and broken files made from it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioDecoder.h"

namespace engine {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(ZUV_SOURCE_DIR) / "tests/fixtures/audio";
constexpr double kToneSeconds = 0.3;
constexpr double kToneHertz = 440;

TEST(AudioDecoder, DecodesTheToneToItsDeclaredLengthAsStereo) {
    const DecodedAudio decoded = decodeAudioFile(kFixtures / "tone.m4a");
    ASSERT_TRUE(decoded) << decoded.error;
    // AAC's priming and end padding are cut off: the length is the container's to the sample.
    EXPECT_NEAR(decoded.data->seconds(), kToneSeconds, 1.0 / kMixSampleRate);
    EXPECT_EQ(decoded.data->samples.size() % kMixChannels, 0u);
}

TEST(AudioDecoder, ToneKeepsItsPitchAndReachesBothChannels) {
    const DecodedAudio decoded = decodeAudioFile(kFixtures / "tone.m4a");
    ASSERT_TRUE(decoded) << decoded.error;
    const auto& samples = decoded.data->samples;
    float peak = 0;
    int signChanges = 0;
    for (std::size_t frame = 0; frame < decoded.data->frames(); ++frame) {
        const float left = samples[frame * 2];
        const float right = samples[frame * 2 + 1];
        EXPECT_FLOAT_EQ(left, right) << "a mono file plays the same on both sides, frame " << frame;
        peak = std::max(peak, std::fabs(left));
        if (frame > 0 && (left < 0) != (samples[(frame - 1) * 2] < 0)) ++signChanges;
        if (HasFailure()) break;
    }
    EXPECT_GT(peak, 0.05f);
    // A sine crosses zero twice a period; a wrong sample rate would shift this a lot.
    EXPECT_NEAR(signChanges, 2 * kToneHertz * kToneSeconds, 6);
}

class BrokenAudioFile : public testing::TestWithParam<const char*> {};

TEST_P(BrokenAudioFile, FailsWithAReason) {
    const std::filesystem::path path = kFixtures / GetParam();
    const DecodedAudio decoded = decodeAudioFile(path);
    EXPECT_FALSE(decoded);
    EXPECT_EQ(decoded.data, nullptr);
    EXPECT_FALSE(decoded.error.empty());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenAudioFile,
                         testing::Values("broken.m4a",    // cut off before its index
                                         "missing.m4a"),  // not there at all
                         [](const testing::TestParamInfo<const char*>& testCase) {
                             std::string name = testCase.param;
                             return name.substr(0, name.find('.'));
                         });

// Files no sound can come from, written for the test.
TEST(AudioDecoder, RejectsFilesWithNoSoundInThem) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("audio_decoder_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty.m4a", ""},
        {"text.m4a", "this is not a sound file, only some words in it\n"},
        {"header-only.m4a", std::string("\0\0\0\x1c"
                                        "ftypM4A \0\0\x02\0M4A isomiso2",
                                        28)},
    };
    for (const Case& c : cases) {
        std::ofstream(directory / c.name, std::ios::binary) << c.bytes;
        const DecodedAudio decoded = decodeAudioFile(directory / c.name);
        EXPECT_FALSE(decoded) << c.name;
        EXPECT_FALSE(decoded.error.empty()) << c.name;
    }
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace engine
