#pragma once
// PNG reading and writing with libpng. Decoding accepts every 8- and 16-bit colour type
// (grey, grey with alpha, palette, RGB, RGBA, with or without a tRNS transparency chunk,
// interlaced or not), reduces 16-bit channels to 8 and premultiplies alpha, so the result
// is ready for a texture. Encoding writes 8-bit RGBA with alpha un-premultiplied, for
// snapshots. Hostile input is bounded: sizes past the limits below are refused before any
// pixel memory is allocated. Pure: these functions neither log nor cache (the texture cache
// does both).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

inline constexpr uint32_t kMaxPngSide = 8192;              // pixels per side
inline constexpr uint64_t kMaxPngPixels = 4096 * 4096;     // 64 MB of RGBA
inline constexpr std::size_t kMaxPngChunkBytes = 8 << 20;  // one ancillary chunk
inline constexpr std::size_t kMaxPngFileBytes = 64 << 20;

struct DecodedImage {
    std::optional<Image> image;  // premultiplied; empty on failure
    std::string error;           // why it failed, for the log line

    explicit operator bool() const { return image.has_value(); }
};

struct EncodedPng {
    std::vector<uint8_t> bytes;  // the whole file; empty on failure
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

[[nodiscard]] DecodedImage decodePng(std::span<const uint8_t> bytes);
[[nodiscard]] DecodedImage loadPngFile(const std::filesystem::path& path);
[[nodiscard]] EncodedPng encodePng(const Image& image);
// Writes the encoded image; the error text when it could not, nothing when it did.
[[nodiscard]] std::optional<std::string> savePngFile(const Image& image,
                                                     const std::filesystem::path& path);

}  // namespace engine
