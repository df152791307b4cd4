#pragma once
// Exact 8-bit colour arithmetic shared by the rasterizer, the PNG codec and the tests, so
// that every pixel the engine writes can be stated exactly. A channel value v stands for
// v/255. Products are rounded to the nearest integer (no ties can occur: x·y/255 never
// falls on a half).

#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

// round(t / 255) for 0 <= t <= 65535.
constexpr uint32_t div255(uint32_t t) {
    t += 128;
    return (t + (t >> 8)) >> 8;
}

// round(x·y / 255) for channel values x and y.
constexpr uint32_t mul255(uint32_t x, uint32_t y) {
    return div255(x * y);
}

// A straight-alpha colour turned premultiplied: each colour channel times alpha.
constexpr Color4B premultiplied(Color4B c) {
    return {static_cast<uint8_t>(mul255(c.r, c.a)), static_cast<uint8_t>(mul255(c.g, c.a)),
            static_cast<uint8_t>(mul255(c.b, c.a)), c.a};
}

// One channel of a premultiplied colour turned straight: round(c·255 / a), at most 255;
// a zero alpha gives 0.
constexpr uint8_t unpremultipliedChannel(uint32_t c, uint32_t a) {
    if (a == 0) return 0;
    const uint32_t v = (c * 255 + a / 2) / a;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

constexpr Color4B unpremultiplied(Color4B c) {
    return {unpremultipliedChannel(c.r, c.a), unpremultipliedChannel(c.g, c.a),
            unpremultipliedChannel(c.b, c.a), c.a};
}

// The colour a node draws with: its tint and opacity as one premultiplied factor per
// channel (tint·opacity for red, green and blue; opacity for alpha).
constexpr Color4B modulationFactor(Color3B tint, uint8_t opacity) {
    return {static_cast<uint8_t>(mul255(tint.r, opacity)),
            static_cast<uint8_t>(mul255(tint.g, opacity)),
            static_cast<uint8_t>(mul255(tint.b, opacity)), opacity};
}

}  // namespace engine
