// Labels: TrueType text drawn at its size and centred, a missing font standing in, and
// bitmap-font text wrapped at its line width or standing in with TrueType.

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// Measures labels in two ways: by the content size they report, and by counting bright pixels in a
// rendered frame. Tests that count pixels first add the label to the running scene, because
// litPixels draws by visiting that scene; tests that only measure never attach it. The thresholds
// are loose bounds, so they hold without fixing exact glyph shapes.
class LabelTest : public enginetest::EngineTest {
protected:
    // How many screen pixels the scene lights up.
    int litPixels(Scene* scene) {
        Renderer renderer;
        renderer.beginScene();
        scene->visit(renderer, AffineTransform::identity());
        renderer.endScene();
        // Only red is compared, so white text counts, while a pure green or blue one would give
        // zero.
        int lit = 0;
        const Image& frame = renderer.screen();
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x)
                lit += frame.pixel(x, y).r > 128;
        }
        return lit;
    }
};

TEST_F(LabelTest, TrueTypeTextHasItsSizeAndShows) {
    Scene* scene = runScene();
    LabelTTF* label = LabelTTF::create("Hello", "DejaVuSans.ttf", 30);
    label->setPosition(160, 240);
    scene->addChild(label);
    EXPECT_GT(label->contentSize().width, 40);
    EXPECT_GT(label->contentSize().height, 25);
    EXPECT_GT(litPixels(scene), 100);
    const float oneLine = label->contentSize().height;
    label->setString("Hello\nthere");
    // Two lines should be near double the height of one; 1.8 leaves room for line spacing.
    EXPECT_GT(label->contentSize().height, 1.8f * oneLine);
    label->setString("Привет");  // Cyrillic is drawn too
    EXPECT_GT(litPixels(scene), 100);
}

TEST_F(LabelTest, AMissingFontFallsBackWithOneLogLine) {
    LabelTTF* first = LabelTTF::create("abc", "NoSuchFont.ttf", 20);
    LabelTTF* second = LabelTTF::create("def", "NoSuchFont.ttf", 20);
    EXPECT_GT(first->contentSize().width, 0);
    EXPECT_GT(second->contentSize().width, 0);
    // Two labels miss the same font, so logging at each creation would give two lines here.
    EXPECT_EQ(traced("log").size(), 1u);
}

TEST_F(LabelTest, BitmapTextWrapsAtItsLineWidth) {
    LabelBMFont* label = LabelBMFont::create("Something is wrong in my body", "font.fnt");
    // Stops here on a fallback, since the sizes below would then describe another font.
    ASSERT_FALSE(label->usesFallback());
    const Size oneLine = label->contentSize();
    label->setLineWidth(oneLine.width / 2);
    // The 1 taken off here and added below is slack for rounding.
    EXPECT_GE(label->contentSize().height, 2 * oneLine.height - 1);
    EXPECT_LE(label->contentSize().width, oneLine.width / 2 + 1);
}

TEST_F(LabelTest, AnUnreadableBitmapFontFallsBackToTrueType) {
    Scene* scene = runScene();
    LabelBMFont* label = LabelBMFont::create("Hello", "no_such_font.fnt");
    label->setPosition(160, 240);
    scene->addChild(label);
    EXPECT_TRUE(label->usesFallback());
    EXPECT_GT(label->contentSize().width, 0);
    EXPECT_GT(litPixels(scene), 50);
}

}  // namespace
