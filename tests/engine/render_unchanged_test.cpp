// Frames that draw what the frame before drew: a renderer that skips them skips a frame only
// when it would draw exactly what the screen holds, and then the screen still holds the right
// picture; any change a player could see draws the frame. One that does not skip starts a
// frame from the screen kept after the draws it shares with the frame before.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

struct Stage {
    Sprite* sprite = nullptr;
    RenderTexture* canvas = nullptr;
    LabelTTF* label = nullptr;
};

struct ChangeCase {
    std::string name;
    std::function<void(Stage&)> change;  // between two frames
    bool drawsAnew = true;
};

class UnchangedFramesTest : public enginetest::EngineTest,
                            public ::testing::WithParamInterface<ChangeCase> {};

Texture* checkers() {
    Image image(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y,
                           (x / 4 + y / 4) % 2 ? Color4B{200, 30, 30, 255} : Color4B{0, 0, 0, 0});
    }
    return Texture::create(std::move(image));
}

// A sprite first, then a render texture's picture, then a label, drawn in that order.
Stage stageIn(Scene& scene) {
    Stage stage;
    stage.sprite = Sprite::createWithTexture(checkers());
    stage.sprite->setPosition(100, 100);
    stage.canvas = RenderTexture::create(40, 40);
    stage.canvas->setPosition(200, 300);
    stage.canvas->clear({0, 0.5f, 0, 1});
    stage.label = LabelTTF::create("Hello", "DejaVuSans.ttf", 20);
    stage.label->setPosition(160, 400);
    for (Node* node : {static_cast<Node*>(stage.sprite), static_cast<Node*>(stage.canvas),
                       static_cast<Node*>(stage.label)})
        scene.addChild(node);
    return stage;
}

TEST_P(UnchangedFramesTest, AFrameIsSkippedOnlyWhenItWouldDrawWhatTheScreenHolds) {
    const ChangeCase& c = GetParam();
    Scene* scene = runScene();
    Stage stage = stageIn(*scene);

    Renderer skipping;
    skipping.setSkipsUnchangedFrames(true);
    frameDrawnBy(skipping);
    EXPECT_TRUE(skipping.frameChanged()) << "the first frame is always drawn";
    frameDrawnBy(skipping);
    EXPECT_FALSE(skipping.frameChanged()) << "nothing changed";

    c.change(stage);
    const Image shown = frameDrawnBy(skipping);
    EXPECT_EQ(skipping.frameChanged(), c.drawsAnew) << c.name;
    Renderer fresh;
    EXPECT_EQ(shown, frameDrawnBy(fresh)) << c.name;
}

// Without skipping, a frame that begins with the draws the last one began with starts from
// the screen kept after them: whatever changes, and wherever in the frame it is drawn, every
// frame holds the bytes a fresh renderer draws and counts the pixels it counts.
TEST_P(UnchangedFramesTest, AFrameStartsFromTheKeptScreenOnlyWhereItBeginsAlike) {
    const ChangeCase& c = GetParam();
    Scene* scene = runScene();
    Stage stage = stageIn(*scene);
    Renderer keeping;
    for (int frame = 0; frame < 5; ++frame) {
        if (frame == 2) c.change(stage);
        Renderer fresh;
        const uint64_t before = keeping.pixelsDrawn();
        const Image shown = frameDrawnBy(keeping);
        ASSERT_EQ(shown, frameDrawnBy(fresh)) << c.name << ", frame " << frame;
        ASSERT_EQ(keeping.pixelsDrawn() - before, fresh.pixelsDrawn())
            << c.name << ", frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UnchangedFramesTest,
    ::testing::Values(
        ChangeCase{"Nothing", [](Stage&) {}, false},
        ChangeCase{"SetToWhatItWas", [](Stage& s) { s.sprite->setPosition(100, 100); }, false},
        ChangeCase{"Moved", [](Stage& s) { s.sprite->setPosition(101, 100); }},
        ChangeCase{"MovedBySubpixel", [](Stage& s) { s.sprite->setPosition(100.01f, 100); }},
        ChangeCase{"Faded", [](Stage& s) { s.sprite->setOpacity(254); }},
        ChangeCase{"Tinted",
                   [](Stage& s) {
                       s.sprite->setColor({255, 255, 254});
                   }},
        ChangeCase{"Hidden", [](Stage& s) { s.sprite->setVisible(false); }},
        ChangeCase{"PixelsWritten",
                   [](Stage& s) {
                       s.sprite->texture()->image().setPixel(0, 0, {1, 2, 3, 255});
                   }},
        ChangeCase{"CanvasPaintedBetweenFrames",
                   [](Stage& s) {
                       s.canvas->clear({0, 0, 1, 1});
                   }},
        ChangeCase{"CanvasClearedToTheSameColour",
                   [](Stage& s) {
                       s.canvas->clear({0, 0.5f, 0, 1});
                   }},  // drawn: pixels were written
        ChangeCase{"TextChanged", [](Stage& s) { s.label->setString("Hellp"); }},
        ChangeCase{"LabelHidden", [](Stage& s) { s.label->setVisible(false); }},
        ChangeCase{"WindowScaled", [](Stage&) { Director::instance().setContentScale(2); }},
        ChangeCase{"Reordered", [](Stage& s) { s.sprite->parent()->reorderChild(s.sprite, 5); }}),
    [](const ::testing::TestParamInfo<ChangeCase>& p) { return p.param.name; });

}  // namespace
