#pragma once
// A built-in 5 x 7 pixel font for the labels of stand-in pictures: always there, needs no
// file, and reads at any integer scale. Printable ASCII; lower case is drawn as upper case.

#include <array>
#include <cstdint>
#include <string_view>

namespace engine::pixelfont {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kAdvance = kGlyphWidth + 1;  // one blank column between letters

using Glyph = std::array<uint8_t, kGlyphHeight>;  // rows top first; bit 4 is the left pixel

const Glyph& glyph(char c);  // a blank glyph for characters outside printable ASCII
// Width of a line of text at scale 1, in pixels (no trailing blank column).
inline int textWidth(std::string_view text) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * kAdvance - 1;
}

}  // namespace engine::pixelfont
