#pragma once
// The table of inner loops one kernel level provides (see engine/render/RasterKernels.h).
// Pixels are RGBA8, premultiplied; every entry equals its plain form byte for byte. Kept
// free of engine headers, as the AVX2 table is compiled for another instruction set and must
// not emit copies of inline functions the rest of the engine shares.

#include <cstddef>
#include <cstdint>

namespace engine::span {

struct Kernels {
    // Premultiplied over, every channel written: dst = src + dst·(255 - src alpha)/255.
    void (*over)(uint8_t* dst, const uint8_t* src, int n);
    // The same over a source first modulated by factor (r, g, b, a), in one pass.
    void (*overModulated)(uint8_t* dst, const uint8_t* src, int n, const uint8_t* factor);
    // out = in·factor/255 per channel; out may be in.
    void (*modulate)(uint8_t* out, const uint8_t* in, int n, const uint8_t* factor);
    // Erase (Zero, OneMinusSrcAlpha): dst·(255 - src alpha)/255, keeping the channels whose
    // keep byte is 0xFF.
    void (*erase)(uint8_t* dst, const uint8_t* src, int n, const uint8_t* keep);
    // sums[j] = top[j]·(256 - fy) + bottom[j]·fy for j < values.
    void (*blendRows)(uint16_t* sums, const uint8_t* top, const uint8_t* bottom, int values,
                      uint32_t fy);
    // Pixel i from the eight sums at sums + left[i] (left texel, then right) and its weights
    // at weights + 8·i (wl, wr, four times over): (left·wl + right·wr + 2^15) >> 16 per
    // channel, with wl + wr = 256.
    void (*weighColumns)(uint8_t* out, const uint16_t* sums, const uint16_t* left,
                         const uint16_t* weights, int n);
    // Bilinear samples whose four texels all lie in the picture, no clamping: s and t are the
    // first sample point in 16.16 texels, half a texel already taken off; rows are stride
    // bytes apart.
    void (*bilinearInterior)(uint8_t* out, const uint8_t* texels, std::ptrdiff_t stride, int32_t s,
                             int32_t t, int32_t ds, int32_t dt, int n);
    // The same at sample points of their own (s[i], t[i]), as texels seen in perspective are.
    void (*bilinearPoints)(uint8_t* out, const uint8_t* texels, std::ptrdiff_t stride,
                           const int32_t* s, const int32_t* t, int n);
};

const Kernels& kernels();  // of the level in use (engine/render/RasterKernels.h)

const Kernels& plainKernels();
const Kernels& sse2Kernels();  // defined only where the processor family has them
const Kernels& avx2Kernels();

}  // namespace engine::span
