// The window's size on the screen it opens on, and where a click lands once the window is
// resized and the picture letterboxed.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "WindowFit.h"

namespace {

// The picture's size in points, a 2:3 shape. Every test below scales or maps against it, so the
// expected numbers are all multiples or fractions of 320 and 480.
constexpr engine::Size kPoints{320, 480};

struct FitCase {
    const char* screen;
    engine::Size usable;
    WindowBorders borders;
    float scale;
};

TEST(WindowFit, TheLargestScaleThatFitsTheUsableAreaWithinTheDefaultRange) {
    // The expected scales are whole numbers over 160, because 320 and 480 times k/160 are 2k and
    // 3k, both whole pixels. With the real frame, 741 - 30 - 2 leaves 709 pixels of height; 709 /
    // 3 rounds down to 236, so the window is 472 x 708.
    const FitCase cases[] = {
        {"laptop 1366 x 768, title bar assumed", {1366, 768}, kAssumedBorders, 242.0f / 160},
        {"laptop with a panel and a real frame", {1366, 741}, {30, 2, 2, 2}, 236.0f / 160},
        {"1920 x 1080 with a panel", {1920, 1053}, kAssumedBorders, 2},
        {"4K is capped at 2", {3840, 2160}, kAssumedBorders, 2},
        {"a tall narrow area is limited by its width", {400, 1600}, {}, 1.25f},
        {"tiny: never below the smallest scale", {200, 150}, kAssumedBorders, 0.5f},
        {"borders larger than the area", {100, 30}, kAssumedBorders, 0.5f},
        {"no area known", {0, 0}, {}, 0.5f},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.screen);
        const float scale = fittingScale(c.usable, c.borders, kPoints);
        EXPECT_FLOAT_EQ(scale, c.scale);
        // At the smallest scale the window may be larger than the area: 0.5 needs 160 x 240, which
        // a 200 x 150 screen cannot hold. The fit is therefore checked only above that limit.
        if (scale > kSmallestFittingScale) {
            const float outerWide =
                std::floor(kPoints.width * scale) + c.borders.left + c.borders.right;
            const float outerHigh =
                std::floor(kPoints.height * scale) + c.borders.top + c.borders.bottom;
            EXPECT_LE(outerWide, c.usable.width);
            EXPECT_LE(outerHigh, c.usable.height);
        }
    }
}

TEST(WindowFit, AFittedWindowIsAnExactTwoByThreeInWholePixels) {
    // A width of 4000 never limits the result, so the height and the upper cap alone decide the
    // scale.
    for (const float high : {768.0f, 800.0f, 900.0f, 1017.0f}) {
        const float scale = fittingScale({4000, high}, kAssumedBorders, kPoints);
        const float wide = kPoints.width * scale, tall = kPoints.height * scale;
        EXPECT_FLOAT_EQ(wide, std::round(wide)) << high;
        EXPECT_FLOAT_EQ(tall * 2, wide * 3) << high;
    }
}

struct RectCase {
    const char* window;
    engine::Size size;
    engine::Rect shown;
};

TEST(WindowFit, ThePictureIsTheLargestTwoByThreeRectangleCentred) {
    // The scale is the smaller of the two ratios, and the space left over is split evenly. For
    // 1000 x 960 that is min(3.125, 2) = 2, a 640 x 960 picture with (1000 - 640) / 2 = 180 on
    // each side. A window with no width gives an all-zero rectangle, not one centred at y = 350.
    const RectCase cases[] = {
        {"the window's own shape", {640, 960}, {0, 0, 640, 960}},
        {"wider: bars left and right", {1000, 960}, {180, 0, 640, 960}},
        {"taller: bars above and below", {640, 1200}, {0, 120, 640, 960}},
        {"smaller and wider", {500, 300}, {150, 0, 200, 300}},
        {"collapsed to nothing", {0, 700}, {0, 0, 0, 0}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.window);
        const engine::Rect shown = letterbox(c.size, kPoints);
        EXPECT_FLOAT_EQ(shown.origin.x, c.shown.origin.x);
        EXPECT_FLOAT_EQ(shown.origin.y, c.shown.origin.y);
        EXPECT_FLOAT_EQ(shown.size.width, c.shown.size.width);
        EXPECT_FLOAT_EQ(shown.size.height, c.shown.size.height);
    }
}

struct ClickCase {
    const char* click;
    engine::Size window;
    engine::Point at;
    std::optional<engine::Point> view;
};

TEST(WindowFit, AClickMapsThroughTheLetterboxAndNotFromTheBars) {
    // A click loses the picture's origin and is then divided by the scale: (500 - 180) / 2 = 160.
    // The left and top edges belong to the picture, the right and bottom ones do not, so x = 180
    // hits while x = 820, which is 180 + 640, misses.
    const ClickCase cases[] = {
        {"unresized window, centre", {640, 960}, {320, 480}, engine::Point{160, 240}},
        {"unresized window, top-left corner", {640, 960}, {0, 0}, engine::Point{0, 0}},
        {"wide window: the picture's left edge", {1000, 960}, {180, 0}, engine::Point{0, 0}},
        {"wide window: the picture's centre", {1000, 960}, {500, 480}, engine::Point{160, 240}},
        {"wide window: left bar", {1000, 960}, {179, 480}, std::nullopt},
        {"wide window: right bar", {1000, 960}, {820, 480}, std::nullopt},
        {"tall window: top bar", {640, 1200}, {320, 100}, std::nullopt},
        {"tall window: bottom bar", {640, 1200}, {320, 1080}, std::nullopt},
        {"tall window: just above the bottom bar",
         {640, 1200},
         {640 - 1, 1079},
         engine::Point{319.5f, 479.5f}},
        {"half-size window", {160, 240}, {40, 60}, engine::Point{80, 120}},
        {"outside the window", {640, 960}, {-5, 10}, std::nullopt},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.click);
        const std::optional<engine::Point> view = pictureAt(c.window, kPoints, c.at);
        // This must be an ASSERT: the lines below dereference both optionals, and the check on
        // view alone covers both only once they are known to agree.
        ASSERT_EQ(view.has_value(), c.view.has_value());
        if (!view) continue;
        EXPECT_FLOAT_EQ(view->x, c.view->x);
        EXPECT_FLOAT_EQ(view->y, c.view->y);
    }
}

TEST(WindowFit, ATouchStrayingIntoABarStaysOnThePicturesEdge) {
    // The picture spans x from 180 to 820 at scale 2. Unlike pictureAt, the clamped version can
    // return the far edge itself: (990, 2000) maps to (405, 1000) and is held to (320, 480).
    const engine::Size wide{1000, 960};
    const engine::Point left = pictureAtClamped(wide, kPoints, {10, 480});
    EXPECT_FLOAT_EQ(left.x, 0);
    EXPECT_FLOAT_EQ(left.y, 240);
    const engine::Point belowRight = pictureAtClamped(wide, kPoints, {990, 2000});
    EXPECT_FLOAT_EQ(belowRight.x, 320);
    EXPECT_FLOAT_EQ(belowRight.y, 480);
    const engine::Point inside = pictureAtClamped(wide, kPoints, {500, 480});
    EXPECT_FLOAT_EQ(inside.x, 160);
    EXPECT_FLOAT_EQ(inside.y, 240);
}

}  // namespace
