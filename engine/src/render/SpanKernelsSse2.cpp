// The SSE2 kernels: every x86-64 processor has them.

#include "SpanKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include "SpanKernelsVector.h"

namespace {

struct Sse2 {
    using V = __m128i;
    static constexpr int kPixels = 4;

    static V load(const void* p) { return _mm_loadu_si128(static_cast<const V*>(p)); }
    static void store(void* p, V v) { _mm_storeu_si128(static_cast<V*>(p), v); }
    static V set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static V set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
    static V set64(uint64_t v) { return _mm_set1_epi64x(static_cast<long long>(v)); }
    static V lo8(V v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static V hi8(V v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static V widen(const uint8_t* p) {
        // Reads just eight bytes, the two pixels that fill a vector once widened.
        return lo8(_mm_loadl_epi64(static_cast<const V*>(static_cast<const void*>(p))));
    }
    static V widenPair(const uint8_t* p) { return widen(p); }
    // Lanes are read as signed and clamped to 0..255: a sum of 510 from overModulated becomes 255.
    static V pack(V a, V b) { return _mm_packus_epi16(a, b); }
    static V mul(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V mulHigh(V a, V b) { return _mm_mulhi_epu16(a, b); }  // unsigned
    static V add(V a, V b) { return _mm_add_epi16(a, b); }
    static V sub(V a, V b) { return _mm_sub_epi16(a, b); }
    template <int k>
    static V shr(V a) {
        return _mm_srli_epi16(a, k);
    }
    static V addSaturated(V a, V b) { return _mm_adds_epu8(a, b); }
    // Expects widened pixels: 0xFF picks lane 3 of each four, so r g b a becomes a a a a in both
    // halves.
    static V alphas(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
    static V orBits(V a, V b) { return _mm_or_si128(a, b); }
    static V andBits(V a, V b) { return _mm_and_si128(a, b); }
    static V select(V keep, V a, V b) {
        // andnot inverts its first operand, so keep must come first: its set bits take a, its
        // clear bits take b.
        return _mm_or_si128(_mm_and_si128(keep, a), _mm_andnot_si128(keep, b));
    }
    static bool allOnes(V a) {
        // The mask has one bit per byte, so 0xFFFF means that all sixteen compared equal.
        return _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8(-1))) == 0xFFFF;
    }
    static bool allZero(V a) {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128())) == 0xFFFF;
    }
    static V lowHalves(V a, V b) { return _mm_unpacklo_epi64(a, b); }
    static V highHalves(V a, V b) { return _mm_unpackhi_epi64(a, b); }
    static V unpackLow16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
    static V xorBits(V a, V b) { return _mm_xor_si128(a, b); }
    static V multiplyAdd(V a, V b) { return _mm_madd_epi16(a, b); }
    // (x + 2^15·256 + 2^15) >> 16 in 32-bit lanes: the bias of weighOne given back, rounded.
    static V roundWeighed(V x) {
        // With both sums 65280, the biased products add up to 32512·256 = 8323072; adding 8388608
        // + 32768 gives 16744448, and the shift leaves 255. The total is never negative, so a
        // logical shift will do.
        return _mm_srli_epi32(_mm_add_epi32(x, _mm_set1_epi32((1 << 23) + (1 << 15))), 16);
    }
    // Packs with signed saturation, which changes nothing in weighColumns, as roundWeighed leaves
    // 0..255.
    static V pack32(V a, V b) { return _mm_packs_epi32(a, b); }
};

constexpr engine::span::Kernels kSse2 = vectorspan::tableOf<Sse2, Sse2>();

}  // namespace

namespace engine::span {
const Kernels& sse2Kernels() {
    return kSse2;
}
}  // namespace engine::span
#endif
