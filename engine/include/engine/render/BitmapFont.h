#pragma once
// BitmapFont reads a bitmap font description in the text format of AngelCode's BMFont
// (".fnt": pages of glyph pictures plus where each glyph sits in them) and lays text out
// with it: one quad per glyph, from a rectangle of a page image to a rectangle of the
// label. Lines break at '\n' and, given a line width, at spaces (a word longer than the
// line is broken between characters); each line is centred. Files are read defensively:
// unknown keys are skipped, numbers clamped, counts never trusted. A file that does not
// describe a usable font logs one line naming it and gives no font.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct BitmapGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // the glyph's rectangle in its page, y down
    int xOffset = 0, yOffset = 0;  // where that rectangle goes, from the pen at the line top
    int xAdvance = 0;
    int page = 0;
    int channel = 15;  // which colour channels hold the glyph (bits: blue, green, red, alpha)
};

// One glyph of laid-out text. Coordinates are font pixels with y growing downwards from the
// top of the first line, like the page images.
struct GlyphQuad {
    int page = 0;
    Rect source;       // in the page image
    Rect destination;  // in the text block
};

struct BitmapTextLayout {
    std::vector<GlyphQuad> quads;
    Size size;  // the block: widest line (or the line width) by lines times the line height
    int lineCount = 0;
};

class BitmapFont {
public:
    static constexpr int kMaxPages = 64;
    static constexpr int kMaxCoordinate = 16384;  // the largest page side an image may have
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;                    // from the top of a line to the baseline
    int scaleW = 0, scaleH = 0;      // page size in pixels
    std::vector<std::string> pages;  // page image file names by page id
    std::unordered_map<char32_t, BitmapGlyph> glyphs;
    std::unordered_map<uint64_t, int> kernings;  // kerningKey(first, second) to amount

    // The font described by text; fileName names it in the log line.
    [[nodiscard]] static std::optional<BitmapFont> parse(std::string_view text,
                                                         std::string_view fileName);
    [[nodiscard]] static std::optional<BitmapFont> readFile(const std::filesystem::path& path);
    [[nodiscard]] static std::optional<BitmapFont> load(std::string_view assetName);  // by name

    const BitmapGlyph* glyph(char32_t code) const;       // null when the font lacks it
    int kerning(char32_t first, char32_t second) const;  // 0 when the pair has none
    static uint64_t kerningKey(char32_t first, char32_t second) {
        return (uint64_t{first} << 32) | second;
    }

    // The UTF-8 text laid out; lineWidth in font pixels, 0 or less for no wrapping.
    BitmapTextLayout layout(std::string_view utf8, float lineWidth = 0) const;
};

}  // namespace engine
