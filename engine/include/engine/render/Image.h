#pragma once
// Image is a grid of RGBA8 pixels with premultiplied alpha, rows stored top row first.
// It is what a decoded picture becomes, what a texture samples and what the rasterizer
// draws into: the screen and every render texture are frame buffers of this kind.
// A plain value: copying copies the pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

class Image {
public:
    static constexpr int kBytesPerPixel = 4;
    static constexpr int kMaxSide = 16384;  // larger sides are refused: see Image(w, h)

    Image() = default;
    // A transparent black image; a side outside 0..kMaxSide gives an empty image and a log
    // line, so a bad size from a caller never turns into a huge allocation.
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::size_t byteSize() const { return pixels_.size(); }

    Color4B pixel(int x, int y) const;           // (0, 0) is the top-left pixel
    void setPixel(int x, int y, Color4B color);  // no effect outside the image
    void fill(Color4B color);                    // every pixel
    uint8_t* row(int y) { return pixels_.data() + rowOffset(y); }
    const uint8_t* row(int y) const { return pixels_.data() + rowOffset(y); }
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }

    Image flippedVertically() const;  // the same picture upside down
    bool operator==(const Image&) const = default;

private:
    std::size_t rowOffset(int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * kBytesPerPixel;
    }
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
