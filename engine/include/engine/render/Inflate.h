#pragma once
// Inflate undoes deflate compression for payloads embedded in asset files (a particle
// description's texture is a gzip or zlib stream). The wrapper is recognised from the first
// bytes: gzip, zlib, or else a raw deflate stream. The output is capped, so a small file
// that expands into gigabytes is refused instead of exhausting memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

inline constexpr std::size_t kMaxInflatedBytes = 16u << 20;  // 16 MiB

struct InflateResult {
    std::optional<std::vector<uint8_t>> bytes;  // nothing when the stream is broken
    std::string error;                          // why, when bytes is empty
};

// The decompressed bytes of one stream; anything after the end of the stream is ignored.
[[nodiscard]] InflateResult inflateBytes(std::span<const uint8_t> compressed,
                                         std::size_t maxOutput = kMaxInflatedBytes);

}  // namespace engine
