// Which frame buffer pixel a design point reads: design units to window points, y flipped
// onto the frame's top-first rows, times the content scale; nothing beyond the window.

#include <gtest/gtest.h>

#include <optional>

#include "FramePixel.h"

namespace {

// A frame whose every pixel has its own colour, so a reading names the pixel it came from.
engine::Image labelledFrame(int width, int height) {
    engine::Image frame(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            frame.setPixel(x, y,
                           {static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256),
                            static_cast<uint8_t>(x / 256 * 16 + y / 256), 255});
        }
    }
    return frame;
}

struct PixelCase {
    const char* what;
    float scale;
    DesignPoint at;
    int x, y;  // the pixel expected
};

TEST(FramePixel, ReadsThePixelUnderTheDesignPoint) {
    const PixelCase cases[] = {
        {"top-left corner", 2, {0, 1024}, 0, 0},
        {"middle", 2, {384, 512}, 320, 480},
        {"just above the bottom edge is the bottom row", 2, {100, 1}, 83, 959},
        {"just below the top edge is the top row", 2, {100, 1023}, 83, 0},
        {"bottom-left corner, on the edge", 2, {0, 0}, 0, 959},
        {"bottom-right corner, on both edges", 2, {768, 0}, 639, 959},
        {"a scale that is not whole", 1.5f, {384, 512}, 240, 360},
        {"scale 1", 1, {240, 256}, 100, 360},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Image frame =
            labelledFrame(static_cast<int>(320 * c.scale), static_cast<int>(480 * c.scale));
        const std::optional<engine::Color4B> read = framePixelAt(frame, c.scale, c.at);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, frame.pixel(c.x, c.y));
    }
}

TEST(FramePixel, NothingBeyondTheWindowOrWithoutAFrame) {
    const engine::Image frame = labelledFrame(320, 480);
    for (const DesignPoint at : {DesignPoint{-0.1, 500}, DesignPoint{768.1, 500},
                                 DesignPoint{300, -0.1}, DesignPoint{300, 1024.1}}) {
        EXPECT_FALSE(framePixelAt(frame, 1, at)) << at.x << "," << at.y;
    }
    EXPECT_FALSE(framePixelAt(engine::Image(), 1, {384, 512})) << "nothing drawn";
}

}  // namespace
