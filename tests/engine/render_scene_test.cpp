// The drawing seam between the director and the rasterizer: the screen frame buffer of a
// frame, colour layers, render targets and snapshots of the screen.

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

constexpr Color4B kOpaqueBlack{0, 0, 0, 255};

// The fixture hands its own renderer to the director, so frames run through the director land in
// an object whose screen, targets and mask the tests can read directly.
class RenderSceneTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director().setRenderer(&renderer);
    }
    Renderer renderer;
};

TEST_F(RenderSceneTest, EachFrameStartsFromAnOpaqueBlackScreenOfTheWindowsPixelSize) {
    director().setContentScale(2);
    Image stray(4, 4);
    // Pushed before beginScene, together with a narrowed colour mask, so the checks below prove
    // that starting a scene drops open targets and resets the mask.
    renderer.pushTarget(stray, 1);  // left open by a broken draw
    renderer.setColorMask(kColorMaskAlphaOnly);
    renderer.beginScene();
    EXPECT_EQ(renderer.screen().width(), 640);
    EXPECT_EQ(renderer.screen().height(), 960);
    EXPECT_EQ(renderer.pushedTargets(), 0u);
    EXPECT_EQ(renderer.colorMask(), kColorMaskAll);
    EXPECT_EQ(renderer.pixelsPerPoint(), 2);
    // The steps of 137 and 91 give 8 by 8 samples, the last at x 637, y 959, so the bottom row and
    // nearly the right edge are covered.
    for (int y = 0; y < 960; y += 137) {
        for (int x = 0; x < 640; x += 91)
            ASSERT_EQ(renderer.screen().pixel(x, y), kOpaqueBlack);
    }
}

TEST_F(RenderSceneTest, ColourLayerFillsItsRectangleWithItsColourAndOpacity) {
    Scene* scene = runScene();
    LayerColor* layer = LayerColor::create({255, 0, 0, 128}, 10, 20);
    layer->setPosition(2, 3);
    scene->addChild(layer);
    frames(1);
    // This reference is read again after the second frame, so the renderer has to keep the same
    // screen image from frame to frame.
    const Image& screen = renderer.screen();
    ASSERT_EQ(screen.height(), 480);
    // Points (2, 3) to (12, 23), y up: rows 457 to 476 from the top.
    EXPECT_EQ(screen.pixel(2, 476), (Color4B{128, 0, 0, 255}));
    // Red 255 at opacity 128 over black gives 128, while the screen's alpha stays 255.
    EXPECT_EQ(screen.pixel(11, 457), (Color4B{128, 0, 0, 255}));
    // Each point lies one pixel outside one edge: left, right, top, then bottom.
    for (auto [x, y] : {std::pair{1, 470}, {12, 470}, {5, 456}, {5, 477}}) {
        EXPECT_EQ(screen.pixel(x, y), kOpaqueBlack) << x << "," << y;
    }
    layer->setColor({0, 0, 255});
    layer->setOpacity(255);
    frames(1);
    EXPECT_EQ(screen.pixel(5, 470), (Color4B{0, 0, 255, 255}));
}

TEST_F(RenderSceneTest, PushedTargetTakesTheDrawsAndStaysAliveUntilPopped) {
    renderer.beginScene();
    Texture* canvas = Texture::createBlank(4, 4);
    renderer.pushTarget(canvas, 1);
    AutoreleasePool::instance().drain();  // only the renderer holds the canvas now
    renderer.drawSolidRect({0, 0, 4, 4}, {0, 255, 0, 255}, kBlendPremultiplied,
                           AffineTransform::identity());
    // Read before the pop, because popping may release the last reference and free the canvas.
    EXPECT_EQ(canvas->image().pixel(3, 3), (Color4B{0, 255, 0, 255}));
    renderer.popTarget();
    // Bottom left of the screen, where the 4 by 4 rectangle would have landed had it missed the
    // canvas.
    EXPECT_EQ(renderer.screen().pixel(0, 479), kOpaqueBlack);
    renderer.popTarget();  // the screen is never popped
    EXPECT_EQ(&renderer.target(), &renderer.screen());
}

TEST_F(RenderSceneTest, PushWithoutATextureDrawsNowhereAndStaysPaired) {
    renderer.beginScene();
    renderer.pushTarget(static_cast<Texture*>(nullptr), 1);
    // Covers the whole screen with a plain copy, so a draw that leaked through would turn the
    // sampled pixel red.
    renderer.drawSolidRect({0, 0, 320, 480}, {255, 0, 0, 255}, kBlendCopy,
                           AffineTransform::identity());
    renderer.popTarget();
    EXPECT_EQ(renderer.pushedTargets(), 0u);
    EXPECT_EQ(renderer.screen().pixel(10, 10), kOpaqueBlack);
    EXPECT_EQ(traced("log").size(), 1u);
}

TEST_F(RenderSceneTest, TargetsLeftOpenAreClosedAtTheEndOfTheFrame) {
    renderer.beginScene();
    Image forgotten(2, 2);
    renderer.pushTarget(forgotten, 1);
    renderer.endScene();
    EXPECT_EQ(renderer.pushedTargets(), 0u);
    EXPECT_EQ(traced("log"),
              (std::vector<std::string>{"RENDER: 1 render target(s) still open at the end of the "
                                        "frame; closed them"}));
}

TEST_F(RenderSceneTest, ScreenSnapshotRoundTripsThroughPng) {
    Scene* scene = runScene();
    scene->addChild(LayerColor::create({10, 200, 30, 255}, 100, 50));
    frames(1);
    const EncodedPng png = encodePng(renderer.screen());
    // Stops here on failure, so that the decoder is not given the bytes of a failed encode.
    ASSERT_TRUE(png) << png.error;
    const DecodedImage back = decodePng(png.bytes);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.image, renderer.screen());
}

}  // namespace
