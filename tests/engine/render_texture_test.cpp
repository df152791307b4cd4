// Render textures and progress timers: what is drawn into a render texture stays there until
// cleared, shows on screen through its sprite and comes back as an image; a progress timer
// shows the part of its picture its percentage says.

#include <gtest/gtest.h>

#include "engine/action/ProgressTo.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// These tests paint small solid-colour sprites, so one pixel tells whether an area was drawn.
// Render texture tests mostly read their canvas back through makeImage, while scene tests go
// through drawScene, which walks the scene with the fixture's own renderer. Points count y upwards
// and image rows count from the top, so a point's row is 3 - y on a canvas 4 high and 479 - y on
// the screen.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};
constexpr Color4B kBlack{0, 0, 0, 255};

Texture* solid(int w, int h, Color4B color) {
    Image image(w, h);
    image.fill(color);
    return Texture::create(image);
}

class RenderTextureTest : public enginetest::EngineTest {
protected:
    // The scene must be visited between beginScene and endScene. The picture comes back by
    // reference, so check its pixels before drawing again.
    const Image& drawScene(Scene* scene) {
        screen.beginScene();
        scene->visit(screen, AffineTransform::identity());
        screen.endScene();
        return screen.screen();
    }
    Renderer screen;
};

TEST_F(RenderTextureTest, DrawnContentStaysUntilClearedAndImagesUpright) {
    RenderTexture* canvas = RenderTexture::create(8, 4);
    ASSERT_NE(canvas, nullptr);
    Sprite* dot = Sprite::createWithTexture(solid(2, 2, kRed));
    // Anchored at its corner, the 2 x 2 sprite covers x 1..3 and y 2..4, which is rows 0 and 1 of
    // the image.
    dot->setAnchorPoint({0, 0});
    dot->setPosition(1, 2);  // the top-left corner region of an 8 x 4 picture
    // The sprite is never added to a scene, so this reference holds it through both strokes.
    RefPtr<Sprite> keep(dot);
    canvas->begin();
    canvas->visitNode(dot);
    canvas->end();
    const Image drawn = canvas->makeImage();
    ASSERT_EQ(drawn.width(), 8);
    EXPECT_EQ(drawn.pixel(1, 0), kRed);  // y up in points, rows from the top in the image
    EXPECT_EQ(drawn.pixel(2, 1), kRed);
    EXPECT_EQ(drawn.pixel(1, 2), kClear);
    EXPECT_EQ(drawn.pixel(0, 0), kClear);

    dot->setPosition(5, 0);  // a second stroke adds to the first
    // A plain begin must not wipe the canvas. This stroke covers x 5..7 in rows 2 and 3, clear of
    // the first one, so both can be checked.
    canvas->begin();
    canvas->visitNode(dot);
    canvas->end();
    EXPECT_EQ(canvas->makeImage().pixel(1, 0), kRed);
    EXPECT_EQ(canvas->makeImage().pixel(6, 3), kRed);

    // Clear colours are fractions from 0 to 1, not bytes: {0, 1, 0, 1} reads back as 0, 255, 0,
    // 255. No begin is needed around it.
    canvas->clear({0, 1, 0, 1});
    EXPECT_EQ(canvas->makeImage().pixel(1, 0), kGreen);
    // Nothing is drawn in this pair, so the green can only have gone through the clear at its
    // start.
    canvas->beginWithClear({0, 0, 0, 0});
    canvas->end();
    EXPECT_EQ(canvas->makeImage().pixel(6, 3), kClear);
}

TEST_F(RenderTextureTest, ItsSpriteShowsTheContentCentredOnItsPosition) {
    Scene* scene = runScene();
    RenderTexture* canvas = RenderTexture::create(10, 10);
    canvas->setPosition(50, 50);  // covers 45..55
    scene->addChild(canvas);
    canvas->clear({1, 0, 0, 1});
    const Image& frame = drawScene(scene);
    // Points 46 and 54 lie just inside opposite corners; 56 is past the right edge at 55 and must
    // show the background.
    EXPECT_EQ(frame.pixel(46, 479 - 46), kRed);
    EXPECT_EQ(frame.pixel(54, 479 - 54), kRed);
    EXPECT_EQ(frame.pixel(56, 479 - 50), kBlack);
}

TEST_F(RenderTextureTest, AnAlphaOnlyMaskPassCutsAlphaAndKeepsColour) {
    RenderTexture* canvas = RenderTexture::create(4, 1);
    canvas->clear({1, 0, 0, 1});
    // The mask covers pixels 0 and 1 only, so pixel 3 shows that the rest is untouched.
    Sprite* mask = Sprite::createWithTexture(solid(2, 1, {0, 0, 0, 255}));
    RefPtr<Sprite> keep(mask);
    mask->setAnchorPoint({0, 0});
    mask->setBlendFunc(kBlendErase);
    canvas->begin();
    canvas->setColorMask(kColorMaskAlphaOnly);
    canvas->visitNode(mask);
    // The full mask is put back before the pass ends, so later drawing writes colour again.
    canvas->setColorMask(kColorMaskAll);
    canvas->end();
    const Image cut = canvas->makeImage();
    EXPECT_EQ(cut.pixel(0, 0), (Color4B{255, 0, 0, 0}));  // alpha gone, colour left
    EXPECT_EQ(cut.pixel(3, 0), kRed);
}

TEST_F(RenderTextureTest, RefusesImpossibleSizes) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, RenderTexture::kMaxSidePoints + 1), nullptr);
    // Each of the two refusals has to be reported, hence two log lines.
    EXPECT_EQ(traced("log").size(), 2u);
}

TEST_F(RenderTextureTest, BarProgressShowsItsShareFromTheMidpoint) {
    struct Case {
        Point midpoint;
        // An axis with rate 0 stays at full size whatever the percentage.
        Point rate;
        float percentage;
        Rect shown;
    };
    // The expected size on an axis is 1 - rate + rate * share, and its start is midpoint * (1 -
    // size). In the third row, 50 percent at rate 1 gives size 0.5 and start 0.5 * 0.5 = 0.25.
    const Case cases[] = {
        {{0, 0}, {0, 1}, 25, {0, 0, 1, 0.25f}},  // fills from the bottom up
        {{0, 1}, {1, 0}, 50, {0, 0, 0.5f, 1}},   // fills from the left
        {{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
        {{0, 0}, {0, 1}, 0, {0, 0, 1, 0}},
        {{0, 0}, {0, 1}, 150, {0, 0, 1, 1}},  // clamped to 100
    };
    for (const Case& c : cases) {
        ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(solid(4, 4, kRed)));
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        const Rect shown = bar->shownFraction();
        EXPECT_NEAR(shown.minX(), c.shown.minX(), 1e-6) << c.percentage;
        EXPECT_NEAR(shown.minY(), c.shown.minY(), 1e-6) << c.percentage;
        EXPECT_NEAR(shown.size.width, c.shown.size.width, 1e-6) << c.percentage;
        EXPECT_NEAR(shown.size.height, c.shown.size.height, 1e-6) << c.percentage;
    }
}

TEST_F(RenderTextureTest, BarProgressDrawsOnlyTheFilledPartAndProgressToFillsIt) {
    Scene* scene = runScene();
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(solid(4, 8, kRed)));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({0, 1});
    bar->setAnchorPoint({0, 0});
    bar->setPosition(10, 10);  // x 10..14, y 10..18
    scene->addChild(bar);
    // Half of 8 points fills y 10..14, so y 11 is red and y 15 is still background.
    bar->setPercentage(50);
    EXPECT_EQ(drawScene(scene).pixel(11, 479 - 11), kRed);  // the lower half
    EXPECT_EQ(drawScene(scene).pixel(11, 479 - 15), kBlack);
    bar->runAction(ProgressTo::create(1.0f, 100));
    // The one-second action must have ended by now, and on exactly 100, since the check below
    // allows no tolerance. Point 17, in the upper half, is then red.
    frames(61);
    EXPECT_EQ(bar->percentage(), 100);
    EXPECT_EQ(drawScene(scene).pixel(11, 479 - 17), kRed);
}

}  // namespace
