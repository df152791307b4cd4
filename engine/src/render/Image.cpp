/*
 * Holds a picture as one block of bytes, four per pixel in r, g, b, a order, and reads, writes,
 * clears and flips it. The constructor sets both sides and the zeroed buffer together or, for
 * refused sides, none of them. The other methods find their bytes through row(), so they depend on
 * the buffer matching the sides.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

Image::Image(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        log("RENDER: refused an image of %d x %d pixels (each side must be 0 to %d)", width, height,
            kMaxSide);
        return;
    }
    width_ = width;
    height_ = height;
    // Widened before multiplying, so the byte count is not worked out in int.
    pixels_.assign(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel, 0);
}

Color4B Image::pixel(int x, int y) const {
    // Without this check x == width_ would land on the next row's first pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = row(y) + static_cast<std::size_t>(x) * kBytesPerPixel;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = row(y) + static_cast<std::size_t>(x) * kBytesPerPixel;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Image::fill(Color4B color) {
    // An empty image has no row 0 to copy from.
    if (empty()) return;
    const uint8_t pattern[kBytesPerPixel] = {color.r, color.g, color.b, color.a};
    // The first row pixel by pixel, the others copied from it: every frame starts with this
    // clear, and a row copy moves whole cache lines.
    for (int x = 0; x < width_; ++x) {
        std::memcpy(row(0) + x * kBytesPerPixel, pattern, kBytesPerPixel);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * kBytesPerPixel;
    for (int y = 1; y < height_; ++y) {
        std::memcpy(row(y), row(0), rowBytes);
    }
}

Image Image::flippedVertically() const {
    Image flipped(width_, height_);
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * kBytesPerPixel;
    for (int y = 0; y < height_; ++y) {
        // Row y lands at height_ - 1 - y: of three rows, 0 goes to 2, 1 stays and 2 goes to 0.
        std::copy_n(row(y), rowBytes, flipped.row(height_ - 1 - y));
    }
    return flipped;
}

}  // namespace engine
