#pragma once
// Reads the texels under a run of pixels of one row: nearest or bilinear, clamped to the
// texel rectangle, with coordinates in 16.16 fixed point (see Rasterizer.h for the rules).

#include <cstdint>

#include "engine/render/Rasterizer.h"

namespace engine {

class TextureSampler {
public:
    static constexpr int kFractionBits = 16;

    explicit TextureSampler(const TextureSampling& sampling)
        : s_(sampling), image_(*sampling.texture) {}

    // The n samples from column x of the row whose centre is centreY: a pointer into the
    // texture when pixel and texel centres coincide, otherwise the samples written to out.
    const uint8_t* run(int x, double centreY, int n, uint8_t* out) const;

private:
    const uint8_t* directRow(int64_t s, int64_t t, int64_t ds, int64_t dt, int n) const;
    template <class I>
    void nearestRun(I s, I t, I ds, I dt, int n, uint8_t* out) const;
    template <class I>
    void bilinearRun(I s, I t, I ds, I dt, int n, uint8_t* out) const;
    void bilinearRowsFirst(int32_t s, int32_t t, int32_t ds, int n, uint8_t* out) const;

    const TextureSampling& s_;
    const Image& image_;
};

}  // namespace engine
