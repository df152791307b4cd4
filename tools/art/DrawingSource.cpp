/*
 * Turns a manifest drawing into finished SVG text and hashes text so that a change shows.
 * loadDrawing checks the size, reads the file, runs substitute over it and then looks for a marker
 * still standing. substitute reports nothing itself; it leaves unknown keys in place for that
 * later look. fingerprint is meant for the substituted text, so a changed value counts as much as
 * a changed file.
 */
#include "DrawingSource.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace art {
namespace {

constexpr std::string_view kOpen = "{{";
constexpr std::string_view kClose = "}}";
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
// Bumped when the renderer itself changes what it makes of the same source.
constexpr std::string_view kRendererVersion = "render_art 1";

// The first entry wins when a name is repeated. The pointer reaches into drawing.values, so it
// holds only while the drawing lives unchanged.
const std::string* valueOf(const engine::ManifestDrawing& drawing, std::string_view key) {
    for (const auto& [name, value] : drawing.values) {
        if (name == key) return &value;
    }
    return nullptr;
}

void mix(uint64_t& hash, std::string_view bytes) {
    for (char c : bytes) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
}

}  // namespace

std::string substitute(std::string_view text, const engine::ManifestDrawing& drawing) {
    std::string result;
    result.reserve(text.size());
    while (true) {
        const std::size_t open = text.find(kOpen);
        const std::size_t close =
            open == std::string_view::npos ? open : text.find(kClose, open + kOpen.size());
        if (close == std::string_view::npos) break;
        const std::string_view key = text.substr(open + kOpen.size(), close - open - kOpen.size());
        result += text.substr(0, open);
        const std::string* value = valueOf(drawing, key);
        // Values go straight into the result and are not scanned again, so a value that holds a
        // marker cannot keep the loop running.
        result +=
            value ? std::string_view(*value) : text.substr(open, close + kClose.size() - open);
        text.remove_prefix(close + kClose.size());
    }
    result += text;
    return result;
}

DrawingSource loadDrawing(const std::filesystem::path& artDirectory,
                          const engine::ManifestDrawing& drawing) {
    const std::filesystem::path file = artDirectory / drawing.file;
    const std::string where = "\"" + file.string() + "\"";
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error) return {{}, where + ": cannot read: " + error.message()};
    if (bytes > kMaxSvgBytes) {
        return {{}, where + ": larger than " + std::to_string(kMaxSvgBytes) + " bytes"};
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return {{}, where + ": cannot read"};
    std::string svg = substitute(text, drawing);
    // Looks at the result, not the file, so an opening marker brought in by a value is refused
    // too.
    if (const std::size_t open = svg.find(kOpen); open != std::string::npos) {
        const std::size_t close = svg.find(kClose, open);
        const std::string key =
            close == std::string::npos ? svg.substr(open, 16) : svg.substr(open, close + 2 - open);
        return {{}, where + ": " + key + " has no value on the manifest line"};
    }
    return {std::move(svg), {}};
}

uint64_t fingerprint(std::string_view svg, int width, int height) {
    uint64_t hash = kFnvOffset;
    mix(hash, kRendererVersion);
    // The separator keeps sizes apart: 12 by 3 gives 12x3 and 1 by 23 gives 1x23, where bare
    // digits would both read 123.
    mix(hash, std::to_string(width) + "x" + std::to_string(height) + "\n");
    mix(hash, svg);
    return hash;
}

}  // namespace art
