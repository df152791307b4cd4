/*
 * Averages frame timings into a short text line, and turns text into pixel rectangles from a table
 * of block glyphs. The meter and the drawing functions share no state, and the measured width
 * matches the rectangles only when both get the same cell size.
 */
#include "FrameTimeOverlay.h"

#include <array>
#include <cstdio>

namespace {

struct Glyph {
    char code;
    // Top row first; '#' lights a cell and '.' leaves it dark.
    std::array<const char*, kOverlayGlyphHigh> rows;
};

// 'S' is drawn unlike '5' so "MS" never reads as "M5".
constexpr std::array kGlyphs{
    Glyph{'0', {"###", "#.#", "#.#", "#.#", "###"}},
    Glyph{'1', {".#.", "##.", ".#.", ".#.", "###"}},
    Glyph{'2', {"###", "..#", "###", "#..", "###"}},
    Glyph{'3', {"###", "..#", "###", "..#", "###"}},
    Glyph{'4', {"#.#", "#.#", "###", "..#", "..#"}},
    Glyph{'5', {"###", "#..", "###", "..#", "###"}},
    Glyph{'6', {"###", "#..", "###", "#.#", "###"}},
    Glyph{'7', {"###", "..#", "..#", "..#", "..#"}},
    Glyph{'8', {"###", "#.#", "###", "#.#", "###"}},
    Glyph{'9', {"###", "#.#", "###", "..#", "###"}},
    Glyph{'.', {"...", "...", "...", "...", ".#."}},
    Glyph{'M', {"#.#", "###", "###", "#.#", "#.#"}},
    Glyph{'S', {".##", "#..", ".#.", "..#", "##."}},
    Glyph{'F', {"###", "#..", "##.", "#..", "#.."}},
    Glyph{'P', {"##.", "#.#", "##.", "#..", "#.."}},
};

const Glyph* findGlyph(char code) {
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.code == code) return &glyph;
    }
    // A space has no entry in the table, so it ends here too.
    return nullptr;
}

}  // namespace

// Work is averaged per frame while the rate comes from the intervals: 30 frames of 4 ms work over
// 0.5 s give "4.0 MS 60 FPS".
void FrameRateMeter::addFrame(double workSeconds, double intervalSeconds) {
    workSum_ += workSeconds;
    elapsed_ += intervalSeconds;
    ++frames_;
    if (elapsed_ < kPeriodSeconds) return;
    char line[48];
    std::snprintf(line, sizeof line, "%.1f MS %.0f FPS", 1000 * workSum_ / frames_,
                  frames_ / elapsed_);
    text_ = line;
    workSum_ = elapsed_ = 0;
    frames_ = 0;
}

std::vector<engine::PixelRect> overlayGlyphRects(std::string_view text, int x, int y, int cell) {
    std::vector<engine::PixelRect> rects;
    const int advance = (kOverlayGlyphWide + 1) * cell;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = findGlyph(text[i]);
        if (!glyph) continue;
        // Counts characters, not drawn glyphs, so an unknown one leaves a gap: at cell 2 the third
        // character starts at x + 16.
        const int left = x + static_cast<int>(i) * advance;
        for (int row = 0; row < kOverlayGlyphHigh; ++row) {
            for (int column = 0; column < kOverlayGlyphWide; ++column) {
                if (glyph->rows[row][column] != '#') continue;
                const int x0 = left + column * cell;
                const int y0 = y + row * cell;
                rects.push_back({x0, y0, x0 + cell, y0 + cell});
            }
        }
    }
    return rects;
}

int overlayTextWidth(std::string_view text, int cell) {
    // Without this the formula below would give minus one cell.
    if (text.empty()) return 0;
    // Leaves out the gap after the last glyph: four characters at cell 2 give (4 * 4 - 1) * 2 =
    // 30.
    return (static_cast<int>(text.size()) * (kOverlayGlyphWide + 1) - 1) * cell;
}
