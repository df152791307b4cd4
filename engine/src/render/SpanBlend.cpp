#include "SpanBlend.h"

#include <algorithm>
#include <cstring>

#include "engine/render/PixelMath.h"

namespace engine::span {
namespace {

constexpr int kChannels = 4;
constexpr int kAlpha = 3;
constexpr uint32_t kFull = 255;
constexpr uint32_t kMaxSum = 255 * 255;  // any larger sum clamps to 255 anyway
constexpr int kMaxRun = 256;
constexpr int kStretch = 16;  // pixels an opaque or empty stretch spans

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
    return static_cast<uint8_t>(div255(std::min(s * sf + d * df, kMaxSum)));
}

// Premultiplied over with every channel written, pixel by pixel. The per-pixel factor is
// first spread over its four bytes, so that the blend itself is one plain loop over bytes,
// which compilers vectorise.
void blendOverMixed(uint8_t* dst, const uint8_t* src, int count) {
    uint8_t keep[kMaxRun * kChannels];
    for (int start = 0; start < count; start += kMaxRun) {
        const int n = std::min(kMaxRun, count - start);
        const uint8_t* s = src + start * kChannels;
        uint8_t* d = dst + start * kChannels;
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<uint8_t>(kFull - s[i * kChannels + kAlpha]);
            for (int c = 0; c < kChannels; ++c)
                keep[i * kChannels + c] = k;
        }
        for (int j = 0; j < n * kChannels; ++j) {
            const auto t = static_cast<uint16_t>(d[j] * keep[j] + 128);
            const auto scaled = static_cast<uint16_t>((t + (t >> 8)) >> 8);
            d[j] = static_cast<uint8_t>(std::min<uint16_t>(s[j] + scaled, kFull));
        }
    }
}

enum class Stretch { Opaque, Empty, Mixed };

// Opaque stretches (backgrounds, the insides of sprites) and empty ones (their clear
// margins) are most of what is drawn: over an opaque source the blend is a copy, an
// all-zero source leaves the destination as it is.
Stretch classify(const uint8_t* src, int count) {
    // A first pixel neither opaque nor clear settles it at once: faded pictures are all such.
    uint32_t first = 0;
    std::memcpy(&first, src, kChannels);
    if (src[kAlpha] != kFull && first != 0) return Stretch::Mixed;
    uint32_t all = ~0u, any = 0;
    for (int i = 0; i < count; ++i) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, src + i * kChannels, kChannels);
        all &= pixel;
        any |= pixel;
    }
    uint8_t common[kChannels];
    std::memcpy(common, &all, kChannels);
    if (common[kAlpha] == kFull) return Stretch::Opaque;
    return any == 0 ? Stretch::Empty : Stretch::Mixed;
}

void blendStretches(Stretch kind, uint8_t* dst, const uint8_t* src, int count) {
    if (kind == Stretch::Opaque) {
        // memmove: a render texture may be drawn into itself.
        std::memmove(dst, src, static_cast<std::size_t>(count) * kChannels);
    } else if (kind == Stretch::Mixed) {
        blendOverMixed(dst, src, count);
    }
}

// Premultiplied over with every channel written: the path nearly every sprite takes.
// Neighbouring stretches of one kind are handled in one call, so a copy or a blend pays its
// set-up once.
void blendOver(uint8_t* dst, const uint8_t* src, int count) {
    int from = 0;
    Stretch pending = Stretch::Empty;
    for (int i = 0; i < count; i += kStretch) {
        const Stretch kind = classify(src + i * kChannels, std::min(kStretch, count - i));
        if (kind != pending) {
            blendStretches(pending, dst + from * kChannels, src + from * kChannels, i - from);
            from = i;
            pending = kind;
        }
    }
    blendStretches(pending, dst + from * kChannels, src + from * kChannels, count - from);
}

// A pair the game uses often, with the factors known at compile time.
template <BlendFactor S, BlendFactor D>
void blendFixed(uint8_t* dst, const uint8_t* src, int count, const uint8_t* keepMask) {
    for (int i = 0; i < count; ++i) {
        uint8_t* d = dst + i * kChannels;
        const uint8_t* s = src + i * kChannels;
        uint8_t out[kChannels];
        for (int k = 0; k < kChannels; ++k) {
            out[k] = combine(s[k], factorValue(S, s, d, k), d[k], factorValue(D, s, d, k));
        }
        for (int k = 0; k < kChannels; ++k) {
            d[k] = static_cast<uint8_t>((d[k] & keepMask[k]) | (out[k] & ~keepMask[k]));
        }
    }
}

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
    const uint32_t f[kChannels] = {factor.r, factor.g, factor.b, factor.a};
    for (int i = 0; i < count * kChannels; i += kChannels) {
        for (int k = 0; k < kChannels; ++k) {
            out[i + k] = static_cast<uint8_t>(mul255(in[i + k], f[k]));
        }
    }
}

void blend(uint8_t* destination, const uint8_t* source, int count, BlendFunc func, ColorMask mask) {
    using F = BlendFactor;
    if (mask == kColorMaskAll) {
        if (func == kBlendPremultiplied) return blendOver(destination, source, count);
        if (func == kBlendCopy) {
            std::memcpy(destination, source, static_cast<std::size_t>(count) * kChannels);
            return;
        }
    }
    // Bytes set to 0xFF keep the destination's channel.
    const uint8_t keep[kChannels] = {
        static_cast<uint8_t>(mask.red ? 0 : 0xFF), static_cast<uint8_t>(mask.green ? 0 : 0xFF),
        static_cast<uint8_t>(mask.blue ? 0 : 0xFF), static_cast<uint8_t>(mask.alpha ? 0 : 0xFF)};
    if (func == kBlendErase) {
        return blendFixed<F::Zero, F::OneMinusSrcAlpha>(destination, source, count, keep);
    }
    if (func == kBlendStraightAlpha) {
        return blendFixed<F::SrcAlpha, F::OneMinusSrcAlpha>(destination, source, count, keep);
    }
    if (func == BlendFunc{F::DstAlpha, F::Zero}) {
        return blendFixed<F::DstAlpha, F::Zero>(destination, source, count, keep);
    }
    if (func == kBlendPremultiplied) {
        return blendFixed<F::One, F::OneMinusSrcAlpha>(destination, source, count, keep);
    }
    blendAny(destination, source, count, func, keep);
}

}  // namespace engine::span
