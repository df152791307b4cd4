#pragma once
// FontRasterizer draws text with TrueType fonts into 8-bit coverage bitmaps: the pictures
// that TrueType labels show. Fonts are asset names ("GROBOLD.ttf", or "GROBOLD" without
// the extension); a font that cannot be had is replaced by DejaVu Sans, logged once per
// name. Characters the font lacks come from DejaVu Sans or an installed CJK face, and
// characters no face has are drawn as the font's missing-glyph box. Lines break at '\n',
// each line is centred, spacing comes from the font, pairs are kerned where the font says
// so. Engine thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// 0 (empty) to 255 (fully covered) per pixel, rows top-down.
struct CoverageBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height bytes

    bool empty() const { return width == 0 || height == 0; }
    uint8_t at(int x, int y) const {  // 0 outside the bitmap
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// One glyph drawn on its own, for tools that build bitmap fonts.
struct RasterGlyph {
    CoverageBitmap bitmap;
    int left = 0;     // from the pen to the bitmap's left edge, in pixels
    int top = 0;      // from the baseline up to the bitmap's top edge
    int advance = 0;  // pen movement after the glyph
};

struct FontMetrics {
    int lineHeight = 0;  // baseline to baseline
    int ascender = 0;    // top of a line to its baseline
};

class FontRasterizer {
public:
    static constexpr float kMaxPixelSize = 1024;

    FontRasterizer();
    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    static FontRasterizer& shared();  // the engine thread's rasterizer

    // The UTF-8 text drawn at pixelSize (points times the content scale); empty for empty
    // text, a size outside 1..kMaxPixelSize, or when no font at all is installed.
    [[nodiscard]] CoverageBitmap renderText(std::string_view utf8, std::string_view fontName,
                                            float pixelSize);
    [[nodiscard]] std::optional<RasterGlyph> renderGlyph(char32_t code, std::string_view fontName,
                                                         float pixelSize);
    [[nodiscard]] std::optional<FontMetrics> metrics(std::string_view fontName, float pixelSize);
    int kerning(std::string_view fontName, char32_t left, char32_t right, float pixelSize);
    bool canDraw(char32_t code, std::string_view fontName);  // some face has the character
    void forget();  // closes every face and forgets what was logged (tests)

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
