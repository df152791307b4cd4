#pragma once
// Decodes a sound file of any format FFmpeg reads (the game's are AAC in .m4a) into the
// mixer's PCM format, resampling and remixing to stereo as needed. Pure: it neither logs
// nor caches; the sound cache does both.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/PcmData.h"

namespace engine {

struct DecodedAudio {
    std::shared_ptr<const PcmData> data;  // null on failure
    std::string error;                    // why it failed, for the log line

    explicit operator bool() const { return data != nullptr; }
};

// The whole file decoded, or the reason it could not be.
[[nodiscard]] DecodedAudio decodeAudioFile(const std::filesystem::path& path);

}  // namespace engine
