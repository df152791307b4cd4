#pragma once
// How a drawn pixel combines with what the target holds: result = source·sourceFactor +
// destination·destinationFactor per channel, clamped to 255, with the factors named and
// numbered as OpenGL numbers them, so values read from game code or data (1, 771) mean
// what they always meant. A factor value outside this list counts as Zero.
// The colour write mask picks the channels a draw may change.

#include <cstdint>

namespace engine {

enum class BlendFactor : uint32_t {
    Zero = 0,
    One = 1,
    SrcColor = 0x300,
    OneMinusSrcColor = 0x301,
    SrcAlpha = 0x302,
    OneMinusSrcAlpha = 0x303,
    DstAlpha = 0x304,
    OneMinusDstAlpha = 0x305,
    DstColor = 0x306,
    OneMinusDstColor = 0x307,
};

struct BlendFunc {
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
};

// Premultiplied "over": the default for textures and colour layers.
inline constexpr BlendFunc kBlendPremultiplied{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
// Straight-alpha "over", for sources whose colour is not multiplied by their alpha.
inline constexpr BlendFunc kBlendStraightAlpha{BlendFactor::SrcAlpha,
                                               BlendFactor::OneMinusSrcAlpha};
// Replace the destination with the source.
inline constexpr BlendFunc kBlendCopy{BlendFactor::One, BlendFactor::Zero};
// Remove the destination where the source is opaque (erasers, see-through windows, masks).
inline constexpr BlendFunc kBlendErase{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};

struct ColorMask {
    bool red = true, green = true, blue = true, alpha = true;
    constexpr bool operator==(const ColorMask&) const = default;
};

inline constexpr ColorMask kColorMaskAll{true, true, true, true};
// The mask pass: only alpha changes, colours stay as they were.
inline constexpr ColorMask kColorMaskAlphaOnly{false, false, false, true};

}  // namespace engine
