#pragma once
// A manifest line's drawing as librsvg will see it: the SVG text read from the art folder
// with every {{key}} replaced by the line's value, and the fingerprint that tells whether
// the picture must be rendered again.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/AssetManifest.h"

namespace art {

struct DrawingSource {
    std::string svg;    // after substitution; empty on failure
    std::string error;  // why it could not be read, naming the file

    explicit operator bool() const { return error.empty(); }
};

inline constexpr std::size_t kMaxSvgBytes = 1 << 20;

// Reads drawing.file under artDirectory and substitutes its values; a {{key}} the line
// leaves without a value is an error, so a forgotten parameter never renders silently.
[[nodiscard]] DrawingSource loadDrawing(const std::filesystem::path& artDirectory,
                                        const engine::ManifestDrawing& drawing);
// Replaces every {{key}} for which a value is given; the rest stays as it is.
std::string substitute(std::string_view text, const engine::ManifestDrawing& drawing);
// FNV-1a over the substituted text and the size: equal sources give equal fingerprints on
// every machine, unlike std::hash.
uint64_t fingerprint(std::string_view svg, int width, int height);

}  // namespace art
