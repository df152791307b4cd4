/*
 * Computes rectangle unions and 2D affine transforms. As composed here, a point maps to (a*x + c*y
 * + tx, b*x + d*y + ty).
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <numbers>

namespace engine {

Rect Rect::unionWith(const Rect& o) const {
    const float left = std::min(minX(), o.minX());
    const float bottom = std::min(minY(), o.minY());
    const float right = std::max(maxX(), o.maxX());
    const float top = std::max(maxY(), o.maxY());
    return {left, bottom, right - left, top - bottom};
}

// With y pointing up, 90 degrees takes (1, 0) to about (0, -1).
AffineTransform AffineTransform::rotationClockwise(float degrees) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    return {cosine, -sine, sine, cosine, 0, 0};
}

// The result is the upright box around the four mapped corners, so it can outgrow the shape: a 2
// by 2 square turned 45 degrees gives a box about 2.83 wide.
Rect AffineTransform::applyToRect(const Rect& r) const {
    const Point corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                              apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    return {left, bottom, right - left, top - bottom};
}

// This transform acts first and o second, so o's linear part also acts on this translation;
// swapping the two generally changes the result.
AffineTransform AffineTransform::then(const AffineTransform& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};  // a collapsed node maps nothing back
    const float inv = 1.0f / det;
    // The last two terms are chosen so that the point (tx, ty) maps back to the origin.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
