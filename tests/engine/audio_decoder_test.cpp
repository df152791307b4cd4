// Decoding sound files into the mixer's format, on the committed tone fixture: a 0.3 s,
// 440 Hz mono sine in AAC (.m4a), and broken files made from it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioDecoder.h"
#include "support/WavFile.h"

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

// Only what the game's sounds come in is decoded, and nothing longer than the longest sound
// (at most a few megabytes of file, so no one file can freeze the decoder or fill memory).
TEST(AudioDecoder, DecodesOnlyTheFormatsTheGameUsesAndNothingTooLong) {
    const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                            ("audio_decoder_limits_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    const auto silence = [](std::size_t, int) { return 0.0; };
    // A Sun audio file: a format FFmpeg reads, the game never ships.
    {
        std::ofstream au(directory / "sun.m4a", std::ios::binary);
        const unsigned char header[] = {'.', 's', 'n', 'd', 0, 0, 0,    24,   0, 0, 0x3e, 0x80,
                                        0,   0,   0,   3,   0, 0, 0xac, 0x44, 0, 0, 0,    1};
        au.write(reinterpret_cast<const char*>(header), sizeof header);
        au << std::string(16000, '\0');
    }
    enginetest::writeWav(directory / "eight-bit.wav", {.rate = 8000, .channels = 1, .bits = 8}, 800,
                         silence);
    enginetest::writeWav(directory / "slow.wav", {.rate = 4000, .channels = 1}, 400, silence);
    enginetest::writeWav(directory / "long.wav", {.rate = 8000, .channels = 1}, 181 * 8000,
                         silence);
    enginetest::writeWav(directory / "long-unsaid.wav",
                         {.rate = 8000, .channels = 1, .lengthUnknown = true}, 181 * 8000, silence);
    enginetest::writeWav(directory / "short-enough.wav", {.rate = 8000, .channels = 1}, 8000,
                         silence);
    struct Case {
        const char* name;
        const char* error;  // empty: decodes
    };
    const Case cases[] = {
        {"sun.m4a", "not AAC in .m4a or PCM in .wav"},
        {"eight-bit.wav", "not AAC in .m4a or PCM in .wav"},
        {"slow.wav", "a sample rate of 4000 Hz"},
        {"long.wav", "longer than 180 s"},
        {"long-unsaid.wav", "longer than 180 s"},
        {"short-enough.wav", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedAudio decoded = decodeAudioFile(directory / c.name);
        if (*c.error == '\0') {
            EXPECT_TRUE(decoded) << decoded.error;
        } else {
            EXPECT_FALSE(decoded);
            EXPECT_EQ(decoded.error.rfind(c.error, 0), 0u) << decoded.error;
        }
    }
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace engine
