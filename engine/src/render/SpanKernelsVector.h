#pragma once
// The vector kernels, written once over a lane set L (SpanKernelsSse2.cpp, SpanKernelsAvx2.cpp):
// L::V holds L::kPixels RGBA8 pixels, or half as many widened to 16-bit lanes, which every
// x86 vector unit multiplies. Widening (lo8, hi8) and narrowing (pack) keep the order of
// the pixels for either width. Each kernel hands a run's last pixels to the plain kernels,
// so it equals them exactly. Included by one source file per lane set
// only, inside an unnamed namespace: nothing here may have linkage, as those files are
// compiled for different instruction sets.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "SpanKernels.h"

namespace {
namespace vectorspan {

constexpr int kChannels = 4;
constexpr uint32_t kWeightOne = 256;

// What the vectors leave over at a run's end goes to the reference itself: every level
// equals it byte for byte, and the scalar formulas live in one place.
inline const engine::span::Kernels& plain() {
    return engine::span::plainKernels();
}

// round(x / 255) in every 16-bit lane, for x <= 255·255: with t = x + 128, the plain
// (t + (t >> 8)) >> 8 equals (t·257) >> 16, as the two numerators differ by t mod 256 and
// the smaller is a multiple of 256, so no multiple of 2^16 lies between them.
template <class L>
inline typename L::V div255(typename L::V x) {
    return L::mulHigh(L::add(x, L::set16(128)), L::set16(257));
}

template <class L>
inline typename L::V overVector(typename L::V s, typename L::V d) {
    const typename L::V k255 = L::set16(255);
    const typename L::V kLow = L::sub(k255, L::alphas(L::lo8(s)));
    const typename L::V kHigh = L::sub(k255, L::alphas(L::hi8(s)));
    const typename L::V low = div255<L>(L::mul(L::lo8(d), kLow));
    const typename L::V high = div255<L>(L::mul(L::hi8(d), kHigh));
    return L::addSaturated(s, L::pack(low, high));
}

template <class L>
inline typename L::V modulateVector(typename L::V s, typename L::V factor16) {
    return L::pack(div255<L>(L::mul(L::lo8(s), factor16)), div255<L>(L::mul(L::hi8(s), factor16)));
}

// The factor spread over the 16-bit lanes: r, g, b, a for every pixel.
template <class L>
inline typename L::V factorLanes(const uint8_t* factor) {
    return L::set64(static_cast<uint64_t>(factor[0]) | static_cast<uint64_t>(factor[1]) << 16 |
                    static_cast<uint64_t>(factor[2]) << 32 |
                    static_cast<uint64_t>(factor[3]) << 48);
}

template <class L>
void over(uint8_t* dst, const uint8_t* src, int n) {
    constexpr int P = L::kPixels;
    const typename L::V alphaFree = L::set32(0x00FFFFFFu);
    int i = 0;
    for (; i + P <= n; i += P) {
        const typename L::V s = L::load(src + i * kChannels);
        // Opaque pixels are copied and clear ones skipped, as the blend would give them.
        if (L::allOnes(L::orBits(s, alphaFree))) {
            L::store(dst + i * kChannels, s);
        } else if (!L::allZero(s)) {
            L::store(dst + i * kChannels, overVector<L>(s, L::load(dst + i * kChannels)));
        }
    }
    plain().over(dst + i * kChannels, src + i * kChannels, n - i);
}

// The modulated source stays in 16-bit lanes for the blend; the sum, at most 510, saturates
// to 255 as it is packed, as the plain blend clamps it.
template <class L>
void overModulated(uint8_t* dst, const uint8_t* src, int n, const uint8_t* factor) {
    constexpr int P = L::kPixels;
    const typename L::V f = factorLanes<L>(factor);
    const typename L::V k255 = L::set16(255);
    int i = 0;
    for (; i + P <= n; i += P) {
        const typename L::V s = L::load(src + i * kChannels);
        if (L::allZero(s)) continue;
        const typename L::V low = div255<L>(L::mul(L::lo8(s), f));
        const typename L::V high = div255<L>(L::mul(L::hi8(s), f));
        const typename L::V d = L::load(dst + i * kChannels);
        const typename L::V keptLow = div255<L>(L::mul(L::lo8(d), L::sub(k255, L::alphas(low))));
        const typename L::V keptHigh = div255<L>(L::mul(L::hi8(d), L::sub(k255, L::alphas(high))));
        L::store(dst + i * kChannels, L::pack(L::add(low, keptLow), L::add(high, keptHigh)));
    }
    plain().overModulated(dst + i * kChannels, src + i * kChannels, n - i, factor);
}

template <class L>
void modulate(uint8_t* out, const uint8_t* in, int n, const uint8_t* factor) {
    constexpr int P = L::kPixels;
    const typename L::V f = factorLanes<L>(factor);
    int i = 0;
    for (; i + P <= n; i += P)
        L::store(out + i * kChannels, modulateVector<L>(L::load(in + i * kChannels), f));
    plain().modulate(out + i * kChannels, in + i * kChannels, n - i, factor);
}

template <class L>
void erase(uint8_t* dst, const uint8_t* src, int n, const uint8_t* keep) {
    constexpr int P = L::kPixels;
    uint32_t keepWord = 0;
    std::memcpy(&keepWord, keep, kChannels);
    const typename L::V keepBits = L::set32(keepWord);
    const typename L::V k255 = L::set16(255);
    int i = 0;
    for (; i + P <= n; i += P) {
        const typename L::V s = L::load(src + i * kChannels);
        const typename L::V d = L::load(dst + i * kChannels);
        const typename L::V low = div255<L>(L::mul(L::lo8(d), L::sub(k255, L::alphas(L::lo8(s)))));
        const typename L::V high = div255<L>(L::mul(L::hi8(d), L::sub(k255, L::alphas(L::hi8(s)))));
        L::store(dst + i * kChannels, L::select(keepBits, d, L::pack(low, high)));
    }
    plain().erase(dst + i * kChannels, src + i * kChannels, n - i, keep);
}

template <class L>
void blendRows(uint16_t* sums, const uint8_t* top, const uint8_t* bottom, int values, uint32_t fy) {
    constexpr int kLanes = L::kPixels * 2;  // 16-bit lanes in a vector
    const typename L::V wTop = L::set16(static_cast<int>(kWeightOne - fy));
    const typename L::V wBottom = L::set16(static_cast<int>(fy));
    int j = 0;
    for (; j + kLanes <= values; j += kLanes) {
        const typename L::V u = L::widen(top + j), v = L::widen(bottom + j);
        L::store(sums + j, L::add(L::mul(u, wTop), L::mul(v, wBottom)));
    }
    plain().blendRows(sums + j, top + j, bottom + j, values - j, fy);
}

// The horizontal half of a bilinear sample, two pixels at once in 128-bit lanes: a and b
// hold each pixel's left sums then right sums, wa and wb its weights; the result is the two
// pixels in 16-bit lanes.
template <class H>
inline typename H::V weighPair(typename H::V a, typename H::V wa, typename H::V b,
                               typename H::V wb) {
    const typename H::V lowByte = H::set16(0xFF);
    const typename H::V highA = H::mul(H::template shr<8>(a), wa);
    const typename H::V highB = H::mul(H::template shr<8>(b), wb);
    const typename H::V lowA = H::mul(H::andBits(a, lowByte), wa);
    const typename H::V lowB = H::mul(H::andBits(b, lowByte), wb);
    const typename H::V high = H::add(H::lowHalves(highA, highB), H::highHalves(highA, highB));
    const typename H::V low = H::add(H::lowHalves(lowA, lowB), H::highHalves(lowA, lowB));
    return H::template shr<8>(
        H::add(H::add(high, H::template shr<8>(low)), H::set16(static_cast<int>(kWeightOne / 2))));
}

// One pixel's left and right sums as signed pairs, weighed in 32-bit lanes by one
// multiply-add: sums reach 255·256, past a signed 16-bit lane, so they are taken less 2^15
// first, which takes 2^15·256 off every result, as the weights add up to 256; it is given
// back with the rounding.
template <class H>
inline typename H::V weighOne(const uint16_t* sums, const uint16_t* weights) {
    const typename H::V x = H::load(sums);  // the left texel's four sums, then the right's
    const typename H::V pairs = H::unpackLow16(x, H::highHalves(x, x));
    const typename H::V biased = H::xorBits(pairs, H::set16(0x8000));
    return H::roundWeighed(H::multiplyAdd(biased, H::load(weights)));
}

template <class H>
void weighColumns(uint8_t* out, const uint16_t* sums, const uint16_t* left, const uint16_t* weights,
                  int n) {
    constexpr int kPair = 2 * kChannels;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const typename H::V p0 = weighOne<H>(sums + left[i], weights + i * kPair);
        const typename H::V p1 = weighOne<H>(sums + left[i + 1], weights + (i + 1) * kPair);
        const typename H::V p2 = weighOne<H>(sums + left[i + 2], weights + (i + 2) * kPair);
        const typename H::V p3 = weighOne<H>(sums + left[i + 3], weights + (i + 3) * kPair);
        H::store(out + i * kChannels, H::pack(H::pack32(p0, p1), H::pack32(p2, p3)));
    }
    plain().weighColumns(out + i * kChannels, sums, left + i, weights + i * kPair, n - i);
}

// One pixel's two texel columns blended between its rows, in eight 16-bit lanes, and its
// horizontal weights.
template <class H>
inline typename H::V verticalPair(const uint8_t* texels, std::ptrdiff_t stride, int32_t s,
                                  int32_t t, typename H::V& weights) {
    const uint8_t* top = texels + (t >> 16) * stride + (s >> 16) * kChannels;
    const int fx = (s >> 8) & 0xFF, fy = (t >> 8) & 0xFF;
    weights = H::lowHalves(H::set16(static_cast<int>(kWeightOne) - fx), H::set16(fx));
    return H::add(H::mul(H::widenPair(top), H::set16(static_cast<int>(kWeightOne) - fy)),
                  H::mul(H::widenPair(top + stride), H::set16(fy)));
}

template <class H>
void bilinearInterior(uint8_t* out, const uint8_t* texels, std::ptrdiff_t stride, int32_t s,
                      int32_t t, int32_t ds, int32_t dt, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        typename H::V w0, w1, w2, w3;
        const typename H::V v0 = verticalPair<H>(texels, stride, s, t, w0);
        const typename H::V v1 = verticalPair<H>(texels, stride, s + ds, t + dt, w1);
        const typename H::V v2 = verticalPair<H>(texels, stride, s + 2 * ds, t + 2 * dt, w2);
        const typename H::V v3 = verticalPair<H>(texels, stride, s + 3 * ds, t + 3 * dt, w3);
        H::store(out + i * kChannels,
                 H::pack(weighPair<H>(v0, w0, v1, w1), weighPair<H>(v2, w2, v3, w3)));
        s += 4 * ds;
        t += 4 * dt;
    }
    plain().bilinearInterior(out + i * kChannels, texels, stride, s, t, ds, dt, n - i);
}

template <class H>
void bilinearPoints(uint8_t* out, const uint8_t* texels, std::ptrdiff_t stride, const int32_t* s,
                    const int32_t* t, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        typename H::V w0, w1, w2, w3;
        const typename H::V v0 = verticalPair<H>(texels, stride, s[i], t[i], w0);
        const typename H::V v1 = verticalPair<H>(texels, stride, s[i + 1], t[i + 1], w1);
        const typename H::V v2 = verticalPair<H>(texels, stride, s[i + 2], t[i + 2], w2);
        const typename H::V v3 = verticalPair<H>(texels, stride, s[i + 3], t[i + 3], w3);
        H::store(out + i * kChannels,
                 H::pack(weighPair<H>(v0, w0, v1, w1), weighPair<H>(v2, w2, v3, w3)));
    }
    plain().bilinearPoints(out + i * kChannels, texels, stride, s + i, t + i, n - i);
}

// The table of one lane set L, with H its 128-bit lanes for the gathering kernels.
template <class L, class H>
constexpr engine::span::Kernels tableOf() {
    return {over<L>,      overModulated<L>, modulate<L>,         erase<L>,
            blendRows<L>, weighColumns<H>,  bilinearInterior<H>, bilinearPoints<H>};
}

}  // namespace vectorspan
}  // namespace
