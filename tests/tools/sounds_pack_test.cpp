// The generated sounds: every sound the manifest lists is made from a table line into a
// file the engine's decoder reads; voices are heard and last as long as their words, and
// loops join end to start without a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "SoundTable.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/render/AssetManifest.h"

namespace {
using namespace engine;
namespace fs = std::filesystem;

// Limits for the pace of speech: a text of 20 characters must last between 0.8 and 4 seconds. Far
// less suggests cut-off speech, far more suggests added silence.
constexpr double kSecondsPerCharacterLow = 0.04;
constexpr double kSecondsPerCharacterHigh = 0.2;
constexpr double kAudibleRms = 0.02;
constexpr double kSeamStepAllowance = 2.0;  // times the largest step inside the loop

// Read once on first use and shared by the tests. Reading errors stay in the table, where
// TheTableReadsCleanly reports them.
const sounds::SoundTable& table() {
    static const sounds::SoundTable loaded =
        sounds::readSoundTable(fs::path(ZUV_SOURCE_DIR) / "assets" / "sounds" / "sounds.tsv");
    return loaded;
}

// The samples are interleaved, so stepping by kMixChannels picks one channel. Without this,
// neighbouring values would belong to different channels and their difference would say nothing
// about clicks.
std::vector<float> leftChannel(const PcmData& pcm) {
    std::vector<float> left;
    for (std::size_t i = 0; i < pcm.samples.size(); i += kMixChannels)
        left.push_back(pcm.samples[i]);
    return left;
}

DecodedAudio decodeGenerated(const std::string& name) {
    return decodeAudioFile(fs::path(ZUV_GENERATED_DIR) / name);
}

TEST(SoundPackTest, TheTableReadsCleanly) {
    EXPECT_TRUE(table().errors.empty()) << table().errors.front();
}

TEST(SoundPackTest, EveryManifestSoundHasALineAndAFileTheDecoderReads) {
    const std::optional<AssetManifest> manifest =
        AssetManifest::load(fs::path(ZUV_SOURCE_DIR) / "assets" / AssetManifest::kFileName);
    ASSERT_TRUE(manifest);
    std::set<std::string, std::less<>> lines;
    for (const sounds::SoundLine& line : table().lines)
        lines.insert(line.name);
    int sounds = 0;
    for (const auto& [name, entry] : manifest->entries()) {
        if (entry.shape != StandInShape::Sound) continue;
        ++sounds;
        // Expectations rather than assertions, so one run names each sound that lacks a line or a
        // readable file.
        EXPECT_TRUE(lines.contains(name)) << name << " has no line in sounds.tsv";
        const DecodedAudio decoded = decodeGenerated(name);
        EXPECT_TRUE(decoded) << name << ": " << decoded.error;
    }
    // Without this, a manifest with no sound entries would pass with nothing checked.
    EXPECT_GT(sounds, 0) << "the manifest lists no sounds";
}

TEST(SoundPackTest, VoicesAreHeardAndLastAsLongAsTheirWords) {
    for (const sounds::SoundLine& line : table().lines) {
        if (line.kind != "voice") continue;
        const DecodedAudio decoded = decodeGenerated(line.name);
        ASSERT_TRUE(decoded) << line.name << ": " << decoded.error;
        // For a voice line the source column is the spoken text; its size counts spaces and
        // punctuation as well.
        const double perCharacter =
            decoded.data->seconds() / static_cast<double>(line.source.size());
        EXPECT_GE(perCharacter, kSecondsPerCharacterLow) << line.name;
        EXPECT_LE(perCharacter, kSecondsPerCharacterHigh) << line.name;
        // The energy is averaged over the samples of all channels, so the channel count does not
        // raise the result.
        double energy = 0;
        for (float sample : decoded.data->samples)
            energy += double(sample) * sample;
        EXPECT_GT(std::sqrt(energy / static_cast<double>(decoded.data->samples.size())),
                  kAudibleRms)
            << line.name << " is too quiet";
    }
}

TEST(SoundPackTest, LoopsJoinTheirEndToTheirStartWithoutAClick) {
    int loops = 0;
    for (const sounds::SoundLine& line : table().lines) {
        if (!line.settings.contains("loop")) continue;
        ++loops;
        const DecodedAudio decoded = decodeGenerated(line.name);
        ASSERT_TRUE(decoded) << line.name << ": " << decoded.error;
        const std::vector<float> left = leftChannel(*decoded.data);
        ASSERT_GT(left.size(), 2u);
        float largestStep = 0;
        for (std::size_t i = 1; i < left.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(left[i] - left[i - 1]));
        }
        // If the largest step inside the loop is 0.05, the jump from end to start may reach 0.1; a
        // larger one would stand out as a click.
        EXPECT_LE(std::abs(left.front() - left.back()), kSeamStepAllowance * largestStep)
            << line.name;
    }
    // Guards the selection above: if the table's loops no longer carried the setting, the test
    // would otherwise pass on few or none.
    EXPECT_GE(loops, 10) << "the loops lost their loop setting";
}

}  // namespace
