#pragma once
// The inner loops of the rasterizer: modulate a run of pixels and blend it into a row of
// the target. Runs are short arrays of RGBA8 pixels; the common blends go through the
// kernels of the level in use (SpanKernels.h), the rare ones are plain loops.

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/render/Blend.h"

namespace engine::span {

// pixels[i] = pixels[i]·factor/255 per channel.
void modulate(uint8_t* pixels, int count, Color4B factor);
// out[i] = in[i]·factor/255 per channel.
void modulateCopy(uint8_t* out, const uint8_t* in, int count, Color4B factor);
// out[i] = in[i]; the two do not overlap.
void copy(uint8_t* out, const uint8_t* in, int count);
// destination[i] = blend(source[i], destination[i]), writing only the masked channels.
void blend(uint8_t* destination, const uint8_t* source, int count, BlendFunc func, ColorMask mask);

}  // namespace engine::span
