// An AAC encoder puts a frame of priming before the sound and pads its end; the decoder
// must cut both whether or not the .m4a says so, or every loop gets a gap. The files are a
// looping tone written by the pack's own encoder, with and without an edit list, and with
// the iTunes tag that some encoders write instead.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "AacWriter.h"
#include "engine/audio/AudioDecoder.h"

namespace engine {
namespace {

constexpr double kAmplitude = 0.5;
constexpr double kToneHertz = 1000;  // a whole number of periods in half a second, at any rate

sounds::Samples loopingTone(int rate) {
    sounds::Samples samples(static_cast<std::size_t>(rate / 2));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(kAmplitude * std::sin(2 * std::numbers::pi * kToneHertz *
                                                              static_cast<double>(i) / rate));
    }
    return samples;
}

using Bytes = std::vector<char>;

void putBigEndian(Bytes& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

uint32_t bigEndian(const Bytes& bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

Bytes box(const char* type, const Bytes& content) {
    Bytes bytes(8);
    putBigEndian(bytes, 0, static_cast<uint32_t>(8 + content.size()));
    std::copy(type, type + 4, bytes.begin() + 4);
    bytes.insert(bytes.end(), content.begin(), content.end());
    return bytes;
}

Bytes withFlags(const std::string& text) {  // a full box's version and flags, then text
    Bytes bytes(4 + text.size(), '\0');
    std::copy(text.begin(), text.end(), bytes.begin() + 4);
    return bytes;
}

Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Adds iTunes' gapless tag (priming and padding in hex) to a file whose index comes last,
// so that no offset to the sound data moves.
void addItunesGaplessTag(const std::filesystem::path& path, int priming, int padding,
                         std::size_t frames) {
    std::ifstream in(path, std::ios::binary);
    Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    std::size_t moov = 0;
    for (std::size_t at = 0; at + 8 <= file.size(); at += bigEndian(file, at)) {
        if (std::string(&file[at + 4], 4) == "moov") moov = at;
        if (bigEndian(file, at) < 8) break;
    }
    ASSERT_GT(moov, 0u);
    ASSERT_EQ(moov + bigEndian(file, moov), file.size()) << "the index is not last";
    char value[64];
    std::snprintf(value, sizeof value, " 00000000 %08X %08X %016zX", priming, padding, frames);
    const Bytes data = Bytes{0, 0, 0, 1, 0, 0, 0, 0} + Bytes(value, value + std::strlen(value));
    const Bytes item = box("----", box("mean", withFlags("com.apple.iTunes")) +
                                       box("name", withFlags("iTunSMPB")) + box("data", data));
    const Bytes handler =
        box("hdlr", withFlags(std::string(4, '\0') + "mdirappl" + std::string(9, '\0')));
    const Bytes tag = box("udta", box("meta", withFlags("") + handler + box("ilst", item)));
    putBigEndian(file, moov, static_cast<uint32_t>(bigEndian(file, moov) + tag.size()));
    file.insert(file.end(), tag.begin(), tag.end());
    std::ofstream(path, std::ios::binary)
        .write(file.data(), static_cast<std::streamsize>(file.size()));
}

double decibels(double ratio) {
    return 20 * std::log10(ratio);
}

// The decoded loop played back to back, against the ideal tone: root mean square of the
// difference over a window, in dB of the tone.
double ringErrorAround(const PcmData& pcm, std::size_t centre, std::size_t halfWidth) {
    double sum = 0;
    for (std::size_t frame = centre - halfWidth; frame < centre + halfWidth; ++frame) {
        const double ideal = kAmplitude * std::sin(2 * std::numbers::pi * kToneHertz *
                                                   static_cast<double>(frame) / kMixSampleRate);
        const double error = pcm.samples[(frame % pcm.frames()) * kMixChannels] - ideal;
        sum += error * error;
    }
    return decibels(std::sqrt(sum / (2.0 * halfWidth)) / kAmplitude);
}

class AudioDecoderPriming : public testing::Test {
protected:
    void SetUp() override {
        // Own to this process and test: runs of the suite may share the temporary folder.
        directory_ = std::filesystem::path(testing::TempDir()) /
                     ("audio_decoder_priming_" + std::to_string(getpid()) + "_" +
                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path directory_;
};

// The edit list, the iTunes tag and nothing at all must come to the same samples: the sound
// exactly, its seam as the encoder left it.
TEST_F(AudioDecoderPriming, LoopKeepsItsLengthAndSeamWithOrWithoutAnEditList) {
    enum class Gapless { EditList, Nothing, ItunesTag };
    struct Container {
        const char* what;
        Gapless gapless;
    };
    const Container containers[] = {
        {"an edit list", Gapless::EditList},  // first: the others are compared with it
        {"nothing", Gapless::Nothing},
        {"an iTunSMPB tag", Gapless::ItunesTag},
    };
    for (const int rate : {44100, 48000}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        const sounds::Samples tone = loopingTone(rate);
        std::vector<float> expected[2];  // by use: the edit list's decoding
        for (const auto& [what, gapless] : containers) {
            SCOPED_TRACE(what);
            const std::filesystem::path path = directory_ / "loop.m4a";
            ASSERT_EQ(
                sounds::writeM4a(path, tone,
                                 {.sampleRate = rate, .editList = gapless == Gapless::EditList}),
                "");
            if (gapless == Gapless::ItunesTag) {
                // What the encoder really added: a frame before, the rest of the last frame after.
                const std::size_t coded = (tone.size() + 1024 + 1023) / 1024 * 1024;
                addItunesGaplessTag(path, 1024, static_cast<int>(coded - tone.size() - 1024),
                                    tone.size());
            }
            for (const SoundUse use : {SoundUse::Once, SoundUse::Loop}) {
                const DecodedAudio decoded = decodeAudioFile(path, use);
                ASSERT_TRUE(decoded) << decoded.error;
                ASSERT_EQ(decoded.data->frames(), std::size_t{kMixSampleRate / 2});
                std::vector<float>& reference = expected[static_cast<int>(use)];
                if (gapless == Gapless::EditList) reference = decoded.data->samples;
                EXPECT_TRUE(decoded.data->samples == reference) << "not as with an edit list";
                if (use == SoundUse::Once) continue;
                // AAC codes a loop's abrupt ends less exactly than its inside, but a gap or a
                // slip of a single frame at the seam would be far louder still (-3 to -23 dB).
                const std::size_t halfWidth = 256;
                const double inside = ringErrorAround(*decoded.data, kMixSampleRate / 4, halfWidth);
                const double seam = ringErrorAround(*decoded.data, kMixSampleRate / 2, halfWidth);
                EXPECT_LT(seam, -40)
                    << "the codec's own error inside the loop: " << inside << " dB";
                EXPECT_LT(inside, -30);
            }
        }
    }
}

}  // namespace
}  // namespace engine
