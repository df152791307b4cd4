#pragma once
// How far two pictures differ: the largest difference of one channel of one pixel, 256 when
// their sizes differ.

#include <algorithm>
#include <cstdlib>

#include "engine/render/Image.h"

namespace enginetest {

inline int maxDifference(const engine::Image& a, const engine::Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const engine::Color4B p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                             std::abs(p.a - q.a)});
        }
    }
    return most;
}

}  // namespace enginetest
