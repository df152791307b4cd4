/*
 * Blends and modulates runs of RGBA8 pixels, sending each request to the fastest loop that can
 * handle it. blend first tries the paths that write all four channels, then turns the colour mask
 * into keep bytes for the paths that can leave channels alone. Those are the erase kernel, a few
 * factor pairs instantiated from blendFixed, and blendAny for the remaining pairs. Both plain
 * loops get their arithmetic from factorValue and combine, so a pair gives the same result in
 * either.
 */
#include "SpanBlend.h"

#include <algorithm>
#include <cstring>

#include "SpanKernels.h"
#include "engine/render/PixelMath.h"

namespace engine::span {
namespace {

constexpr int kChannels = 4;
constexpr int kAlpha = 3;
constexpr uint32_t kFull = 255;
constexpr uint32_t kMaxSum = 255 * 255;  // any larger sum clamps to 255 anyway

// The factor's value for channel k of one pixel.
inline uint32_t factorValue(BlendFactor factor, const uint8_t* s, const uint8_t* d, int k) {
    switch (factor) {
        case BlendFactor::One:
            return kFull;
        case BlendFactor::SrcColor:
            return s[k];
        case BlendFactor::OneMinusSrcColor:
            return kFull - s[k];
        case BlendFactor::SrcAlpha:
            return s[kAlpha];
        case BlendFactor::OneMinusSrcAlpha:
            return kFull - s[kAlpha];
        case BlendFactor::DstAlpha:
            return d[kAlpha];
        case BlendFactor::OneMinusDstAlpha:
            return kFull - d[kAlpha];
        case BlendFactor::DstColor:
            return d[k];
        case BlendFactor::OneMinusDstColor:
            return kFull - d[k];
        case BlendFactor::Zero:
            break;
    }
    return 0;
}

inline uint8_t combine(uint32_t s, uint32_t sf, uint32_t d, uint32_t df) {
    // The clamp must come before the narrowing. Adding 200 and 100, both at factor 255, sums to
    // 76500, which is 300 after the division and would wrap to 44 in a byte; clamped to 65025 it
    // gives 255.
    return static_cast<uint8_t>(div255(std::min(s * sf + d * df, kMaxSum)));
}

// A pair the game uses often, with the factors known at compile time.
template <BlendFactor S, BlendFactor D>
void blendFixed(uint8_t* dst, const uint8_t* src, int count, const uint8_t* keepMask) {
    for (int i = 0; i < count; ++i) {
        uint8_t* d = dst + i * kChannels;
        const uint8_t* s = src + i * kChannels;
        uint8_t out[kChannels];
        for (int k = 0; k < kChannels; ++k) {
            // All four results are worked out from the old destination pixel before any channel is
            // written back.
            out[k] = combine(s[k], factorValue(S, s, d, k), d[k], factorValue(D, s, d, k));
        }
        for (int k = 0; k < kChannels; ++k) {
            // A keep byte of 0xFF selects the old value and 0 the new one, without a branch per
            // channel.
            d[k] = static_cast<uint8_t>((d[k] & keepMask[k]) | (out[k] & ~keepMask[k]));
        }
    }
}

// Same steps as blendFixed, but the factors are looked up at run time, which is slower and accepts
// any pair.
void blendAny(uint8_t* dst, const uint8_t* src, int count, BlendFunc func,
              const uint8_t* keepMask) {
    for (int i = 0; i < count; ++i) {
        uint8_t* d = dst + i * kChannels;
        const uint8_t* s = src + i * kChannels;
        uint8_t out[kChannels];
        for (int k = 0; k < kChannels; ++k) {
            out[k] = combine(s[k], factorValue(func.source, s, d, k), d[k],
                             factorValue(func.destination, s, d, k));
        }
        for (int k = 0; k < kChannels; ++k) {
            d[k] = static_cast<uint8_t>((d[k] & keepMask[k]) | (out[k] & ~keepMask[k]));
        }
    }
}

}  // namespace

void modulate(uint8_t* pixels, int count, Color4B factor) {
    modulateCopy(pixels, pixels, count, factor);
}

void modulateCopy(uint8_t* out, const uint8_t* in, int count, Color4B factor) {
    // The factor has to be in the byte order of the pixels: red, green, blue, alpha.
    const uint8_t f[kChannels] = {factor.r, factor.g, factor.b, factor.a};
    kernels().modulate(out, in, count, f);
}

// Out of line, so that the call reaches the C library's copy: inlined where the run's
// bound is known, it becomes a slower string instruction.
void copy(uint8_t* out, const uint8_t* in, int count) {
    // count is in pixels and must not be negative, since the cast would turn it into an enormous
    // size.
    std::memcpy(out, in, static_cast<std::size_t>(count) * kChannels);
}

void blend(uint8_t* destination, const uint8_t* source, int count, BlendFunc func, ColorMask mask) {
    using F = BlendFactor;
    if (mask == kColorMaskAll) {
        // The over kernel takes no keep bytes, so it serves only the full mask; the same blend
        // with some channels masked is caught further down. A masked copy has no case of its own
        // and ends in blendAny.
        if (func == kBlendPremultiplied) return kernels().over(destination, source, count);
        if (func == kBlendCopy) {
            std::memcpy(destination, source, static_cast<std::size_t>(count) * kChannels);
            return;
        }
    }
    // Bytes set to 0xFF keep the destination's channel.
    const uint8_t keep[kChannels] = {
        static_cast<uint8_t>(mask.red ? 0 : 0xFF), static_cast<uint8_t>(mask.green ? 0 : 0xFF),
        static_cast<uint8_t>(mask.blue ? 0 : 0xFF), static_cast<uint8_t>(mask.alpha ? 0 : 0xFF)};
    if (func == kBlendErase) return kernels().erase(destination, source, count, keep);
    // Source 200 with alpha 51 over destination 100 gives (200·51 + 100·204) / 255 = 120.
    if (func == kBlendStraightAlpha) {
        return blendFixed<F::SrcAlpha, F::OneMinusSrcAlpha>(destination, source, count, keep);
    }
    // Shows the source only as far as the destination is opaque: source 200 on a destination alpha
    // of 128 becomes 100, and the old colour drops out.
    if (func == BlendFunc{F::DstAlpha, F::Zero}) {
        return blendFixed<F::DstAlpha, F::Zero>(destination, source, count, keep);
    }
    if (func == kBlendPremultiplied) {
        return blendFixed<F::One, F::OneMinusSrcAlpha>(destination, source, count, keep);
    }
    blendAny(destination, source, count, func, keep);
}

}  // namespace engine::span
