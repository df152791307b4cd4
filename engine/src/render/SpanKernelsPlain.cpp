// The plain kernels: portable C++, the exact reference every other level is compared with.

#include <algorithm>
#include <cstring>

#include "SpanKernels.h"
#include "engine/render/PixelMath.h"

namespace engine::span {
namespace {

constexpr int kChannels = 4;
constexpr int kAlpha = 3;
constexpr uint32_t kFull = 255;
constexpr int kChunk = 256;   // pixels modulated at a time before they are blended
constexpr int kStretch = 16;  // pixels an opaque or empty stretch spans
constexpr uint32_t kWeightOne = 256;

// Premultiplied over, pixel by pixel. The per-pixel factor is first spread over its four
// bytes, so that the blend itself is one plain loop over bytes, which compilers vectorise.
void overMixed(uint8_t* dst, const uint8_t* src, int count) {
    uint8_t keep[kChunk * kChannels];
    for (int start = 0; start < count; start += kChunk) {
        const int n = std::min(kChunk, count - start);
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
        std::memcpy(dst, src, static_cast<std::size_t>(count) * kChannels);
    } else if (kind == Stretch::Mixed) {
        overMixed(dst, src, count);
    }
}

// Neighbouring stretches of one kind are handled in one call, so a copy or a blend pays its
// set-up once.
void over(uint8_t* dst, const uint8_t* src, int count) {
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

void modulate(uint8_t* out, const uint8_t* in, int count, const uint8_t* factor) {
    for (int i = 0; i < count * kChannels; i += kChannels) {
        for (int k = 0; k < kChannels; ++k) {
            out[i + k] = static_cast<uint8_t>(mul255(in[i + k], factor[k]));
        }
    }
}

void overModulated(uint8_t* dst, const uint8_t* src, int count, const uint8_t* factor) {
    uint8_t modulated[kChunk * kChannels];
    for (int start = 0; start < count; start += kChunk) {
        const int n = std::min(kChunk, count - start);
        modulate(modulated, src + start * kChannels, n, factor);
        over(dst + start * kChannels, modulated, n);
    }
}

void erase(uint8_t* dst, const uint8_t* src, int count, const uint8_t* keep) {
    for (int i = 0; i < count; ++i) {
        uint8_t* d = dst + i * kChannels;
        const uint32_t k = kFull - src[i * kChannels + kAlpha];
        for (int c = 0; c < kChannels; ++c) {
            const auto out = static_cast<uint8_t>(div255(d[c] * k));
            d[c] = static_cast<uint8_t>((d[c] & keep[c]) | (out & ~keep[c]));
        }
    }
}

void blendRows(uint16_t* sums, const uint8_t* top, const uint8_t* bottom, int values, uint32_t fy) {
    for (int j = 0; j < values; ++j) {
        sums[j] = static_cast<uint16_t>(top[j] * (kWeightOne - fy) + bottom[j] * fy);
    }
}

// (left·wl + right·wr + 2^15) >> 16 in 16-bit lanes, which every vector unit multiplies:
// weigh the sums' high bytes and low bytes apart (high and low below, so that the whole is
// 256·high + low), then carry the low part's share into the high one. Exact, as
// (256·high + low + 2^15) >> 16 equals (high + (low >> 8) + 128) >> 8, and no term exceeds
// 16 bits.
inline uint8_t weigh(uint32_t left, uint32_t right, uint32_t wl, uint32_t wr) {
    const auto high = static_cast<uint16_t>((left >> 8) * wl + (right >> 8) * wr);
    const auto low = static_cast<uint16_t>((left & 0xFF) * wl + (right & 0xFF) * wr);
    return static_cast<uint8_t>((high + (low >> 8) + kWeightOne / 2) >> 8);
}

void weighColumns(uint8_t* out, const uint16_t* sums, const uint16_t* left, const uint16_t* weights,
                  int n) {
    for (int i = 0; i < n; ++i) {
        const uint16_t* pair = sums + left[i];
        const uint16_t* w = weights + i * 2 * kChannels;
        for (int k = 0; k < kChannels; ++k) {
            out[i * kChannels + k] = weigh(pair[k], pair[kChannels + k], w[2 * k], w[2 * k + 1]);
        }
    }
}

void bilinearInterior(uint8_t* out, const uint8_t* texels, std::ptrdiff_t stride, int32_t s,
                      int32_t t, int32_t ds, int32_t dt, int n) {
    for (int i = 0; i < n; ++i, s += ds, t += dt) {
        const uint8_t* top = texels + (t >> 16) * stride + (s >> 16) * kChannels;
        const uint8_t* bottom = top + stride;
        const auto fx = static_cast<uint32_t>((s >> 8) & 0xFF);
        const auto fy = static_cast<uint32_t>((t >> 8) & 0xFF);
        for (int k = 0; k < kChannels; ++k) {
            const uint32_t v0 = top[k] * (kWeightOne - fy) + bottom[k] * fy;
            const uint32_t v1 = top[kChannels + k] * (kWeightOne - fy) + bottom[kChannels + k] * fy;
            out[i * kChannels + k] = weigh(v0, v1, kWeightOne - fx, fx);
        }
    }
}

void bilinearPoints(uint8_t* out, const uint8_t* texels, std::ptrdiff_t stride, const int32_t* s,
                    const int32_t* t, int n) {
    for (int i = 0; i < n; ++i)
        bilinearInterior(out + i * kChannels, texels, stride, s[i], t[i], 0, 0, 1);
}

}  // namespace

const Kernels& plainKernels() {
    static constexpr Kernels table{over,      overModulated, modulate,         erase,
                                   blendRows, weighColumns,  bilinearInterior, bilinearPoints};
    return table;
}

}  // namespace engine::span
