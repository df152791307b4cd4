// The AVX2 kernels: eight pixels a step where the lanes allow it. This file alone is compiled
// for AVX2 (the engine's CMakeLists.txt says so), and only called once the processor is known
// to have it; it includes no header whose inline functions the rest of the engine shares.

#include "SpanKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "SpanKernelsVector.h"

namespace {

// Unpacking and packing work within each 128-bit half, so the two undo each other and
// pixels keep their order.
struct Avx2 {
    using V = __m256i;
    static constexpr int kPixels = 8;

    static V load(const void* p) { return _mm256_loadu_si256(static_cast<const V*>(p)); }
    static void store(void* p, V v) { _mm256_storeu_si256(static_cast<V*>(p), v); }
    static V set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static V set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
    static V set64(uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
    static V lo8(V v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    static V hi8(V v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    static V widen(const uint8_t* p) {
        return _mm256_cvtepu8_epi16(
            _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(p))));
    }
    static V pack(V a, V b) { return _mm256_packus_epi16(a, b); }
    static V mul(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V mulHigh(V a, V b) { return _mm256_mulhi_epu16(a, b); }  // unsigned
    static V add(V a, V b) { return _mm256_add_epi16(a, b); }
    static V sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    template <int k>
    static V shr(V a) {
        return _mm256_srli_epi16(a, k);
    }
    static V addSaturated(V a, V b) { return _mm256_adds_epu8(a, b); }
    static V alphas(V a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
    static V orBits(V a, V b) { return _mm256_or_si256(a, b); }
    static V andBits(V a, V b) { return _mm256_and_si256(a, b); }
    static V select(V keep, V a, V b) { return _mm256_blendv_epi8(b, a, keep); }
    static bool allOnes(V a) { return _mm256_testc_si256(a, _mm256_set1_epi8(-1)) != 0; }
    static bool allZero(V a) { return _mm256_testz_si256(a, a) != 0; }
};

// The 128-bit lanes, for the kernels that gather pixel by pixel; VEX-coded here.
struct Avx2Half {
    using V = __m128i;
    static V load(const void* p) { return _mm_loadu_si128(static_cast<const V*>(p)); }
    static void store(void* p, V v) { _mm_storeu_si128(static_cast<V*>(p), v); }
    static V set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static V widenPair(const uint8_t* p) {
        return _mm_cvtepu8_epi16(
            _mm_loadl_epi64(static_cast<const V*>(static_cast<const void*>(p))));
    }
    static V pack(V a, V b) { return _mm_packus_epi16(a, b); }
    static V mul(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V add(V a, V b) { return _mm_add_epi16(a, b); }
    template <int k>
    static V shr(V a) {
        return _mm_srli_epi16(a, k);
    }
    static V andBits(V a, V b) { return _mm_and_si128(a, b); }
    static V lowHalves(V a, V b) { return _mm_unpacklo_epi64(a, b); }
    static V highHalves(V a, V b) { return _mm_unpackhi_epi64(a, b); }
    static V unpackLow16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
    static V xorBits(V a, V b) { return _mm_xor_si128(a, b); }
    static V multiplyAdd(V a, V b) { return _mm_madd_epi16(a, b); }
    // (x + 2^15·256 + 2^15) >> 16 in 32-bit lanes: the bias of weighOne given back, rounded.
    static V roundWeighed(V x) {
        return _mm_srli_epi32(_mm_add_epi32(x, _mm_set1_epi32((1 << 23) + (1 << 15))), 16);
    }
    static V pack32(V a, V b) { return _mm_packs_epi32(a, b); }
};

// weighColumns two pixels to a 256-bit step: each half holds one pixel, as weighOne has it.
inline __m256i weighTwo(const uint16_t* sums, const uint16_t* left, const uint16_t* weights) {
    const __m256i x = _mm256_inserti128_si256(
        _mm256_castsi128_si256(Avx2Half::load(sums + left[0])), Avx2Half::load(sums + left[1]), 1);
    const __m256i pairs = _mm256_unpacklo_epi16(x, _mm256_unpackhi_epi64(x, x));
    const __m256i biased = _mm256_xor_si256(pairs, _mm256_set1_epi16(static_cast<short>(0x8000)));
    const __m256i weighed = _mm256_madd_epi16(biased, Avx2::load(weights));
    return _mm256_srli_epi32(_mm256_add_epi32(weighed, _mm256_set1_epi32((1 << 23) + (1 << 15))),
                             16);
}

void weighColumns(uint8_t* out, const uint16_t* sums, const uint16_t* left, const uint16_t* weights,
                  int n) {
    constexpr int kPair = 8;
    // The packs leave the halves' pixels interleaved: 0 2 4 6 | 1 3 5 7.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p01 = weighTwo(sums, left + i, weights + i * kPair);
        const __m256i p23 = weighTwo(sums, left + i + 2, weights + (i + 2) * kPair);
        const __m256i p45 = weighTwo(sums, left + i + 4, weights + (i + 4) * kPair);
        const __m256i p67 = weighTwo(sums, left + i + 6, weights + (i + 6) * kPair);
        const __m256i bytes =
            _mm256_packus_epi16(_mm256_packs_epi32(p01, p23), _mm256_packs_epi32(p45, p67));
        Avx2::store(out + i * 4, _mm256_permutevar8x32_epi32(bytes, order));
    }
    vectorspan::weighColumns<Avx2Half>(out + i * 4, sums, left + i, weights + i * kPair, n - i);
}

constexpr engine::span::Kernels avx2Table() {
    engine::span::Kernels table = vectorspan::tableOf<Avx2, Avx2Half>();
    table.weighColumns = weighColumns;
    return table;
}

constexpr engine::span::Kernels kAvx2 = avx2Table();

}  // namespace

namespace engine::span {
const Kernels& avx2Kernels() {
    return kAvx2;
}
}  // namespace engine::span
#endif
