#pragma once
// Decodes a sound file of any format FFmpeg reads (the game's are AAC in .m4a) into the
// mixer's PCM format. Mono is copied to both sides at full level, more channels are mixed
// down to stereo; other rates are resampled with libsoxr, 44.1 kHz is left untouched. The
// encoder's priming and padding are cut whether or not the container says where they are.
// Pure: it neither logs nor caches; the sound cache does both. Safe on any thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/PcmData.h"

namespace engine {

// A looping sound is resampled as the ring it plays as, so its seam sounds like its inside.
enum class SoundUse : uint8_t { Once, Loop };

struct DecodedAudio {
    std::shared_ptr<const PcmData> data;  // null on failure
    std::string error;                    // why it failed, for the log line
    bool resampled = false;               // false: both uses decode to the same samples

    explicit operator bool() const { return data != nullptr; }
};

// The whole file decoded, or the reason it could not be.
[[nodiscard]] DecodedAudio decodeAudioFile(const std::filesystem::path& path,
                                           SoundUse use = SoundUse::Once);

}  // namespace engine
