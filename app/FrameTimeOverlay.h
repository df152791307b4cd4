#pragma once
// The developer's frame meter (--show-fps): how long making a frame takes and how many
// frames a second the window really shows, measured over half-second periods and drawn as
// tiny block digits in a corner of the presented picture. It is drawn over the picture on
// its way to the screen, never into the frame buffer, so snapshots stay what the game drew.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Rasterizer.h"

class FrameRateMeter {
public:
    static constexpr double kPeriodSeconds = 0.5;

    // One frame: the seconds spent making and presenting it, and since the previous one.
    void addFrame(double workSeconds, double intervalSeconds);
    // "4.2 MS 60 FPS" for the last full period; empty before the first one ends.
    const std::string& text() const { return text_; }

private:
    double workSum_ = 0;
    double elapsed_ = 0;
    int frames_ = 0;
    std::string text_;
};

// Cells of a glyph: 3 wide, 5 high.
inline constexpr int kOverlayGlyphWide = 3;
inline constexpr int kOverlayGlyphHigh = 5;

// The lit cells of the text's glyphs (digits, '.', ' ', 'M', 'S', 'F', 'P'; anything else is
// blank) as rectangles of `cell` pixels, the text's top-left corner at (x, y), one cell
// between glyphs.
std::vector<engine::PixelRect> overlayGlyphRects(std::string_view text, int x, int y, int cell);
// The width in pixels of the text drawn by overlayGlyphRects.
int overlayTextWidth(std::string_view text, int cell);
