// Large scaled pictures kept resampled between frames: every frame holds the bytes a fresh
// renderer draws for the same scene, while the picture stays, moves, changes its pixels,
// its opacity or its tint, when the frame is drawn on several threads, and when the picture
// is drawn into a target of its own (a grid effect's picture of the node) first.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/MeshEffects.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// A picture with detail in every texel, so a sample from the wrong place shows.
Texture* busyPicture(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<uint8_t>((x * 37 + y * 11) & 0xff);
            image.setPixel(x, y, {v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(y), 255});
        }
    }
    return Texture::create(std::move(image));
}

struct ChangeCase {
    std::string name;
    std::function<void(Sprite&, int frame)> change;  // before each frame from the third on
};

class ResampledTest : public enginetest::EngineTest,
                      public ::testing::WithParamInterface<ChangeCase> {
protected:
    void expectFreshBytesEveryFrame(const ChangeCase& change, bool throughAPicture);
};

void ResampledTest::expectFreshBytesEveryFrame(const ChangeCase& change, bool throughAPicture) {
    director().setContentScale(2);
    Scene* scene = runScene();
    Sprite* art = Sprite::createWithTexture(busyPicture(768, 1024));
    art->setAnchorPoint({0, 0});
    art->setScale(320.0f / 768);  // the design art fitted to the window, as every screen has it
    art->setPosition(0.3f, 0.1f);
    scene->addChild(art);
    // Flat all along: the art goes into the effect's picture, which goes to the screen 1:1.
    if (throughAPicture) art->runAction(DepthWaves::create(100, 4, 4, 1, 0));
    Renderer kept, keptOnThreads;
    keptOnThreads.setDrawThreads(3);
    for (int frame = 0; frame < 6; ++frame) {
        if (frame >= 2) change.change(*art, frame);
        Renderer fresh;
        const Image expected = frameDrawnBy(fresh);
        ASSERT_EQ(frameDrawnBy(kept), expected) << change.name << ", frame " << frame;
        ASSERT_EQ(frameDrawnBy(keptOnThreads), expected) << change.name << ", frame " << frame;
    }
    if (change.name == "Still") {
        EXPECT_GT(kept.resampledBytes(), 0u) << "the art is kept";
    }
}

TEST_P(ResampledTest, EveryFrameHoldsTheBytesOfAFreshDraw) {
    expectFreshBytesEveryFrame(GetParam(), false);
}

TEST_P(ResampledTest, EveryFrameThroughAPictureHoldsTheBytesOfAFreshDraw) {
    expectFreshBytesEveryFrame(GetParam(), true);
}

// A picture with empty margins: its kept copy is drawn without them only where an empty
// source leaves the screen as it was.
TEST_F(ResampledTest, EmptyMarginsAreSkippedOnlyWhereTheBlendKeepsTheScreen) {
    director().setContentScale(2);
    Scene* scene = runScene();
    LayerColor* behind = LayerColor::create({40, 90, 160, 255}, 320, 480);
    scene->addChild(behind);
    Image framed(768, 1024);
    for (int y = 100; y < 900; ++y) {
        for (int x = 150 + y / 10; x < 600; ++x)
            framed.setPixel(x, y,
                            {static_cast<uint8_t>(x / 3), 60, static_cast<uint8_t>(y / 4), 200});
    }
    Sprite* art = Sprite::createWithTexture(Texture::create(std::move(framed)));
    art->setAnchorPoint({0, 0});
    art->setScale(320.0f / 768);
    scene->addChild(art);
    const BlendFunc blends[] = {kBlendPremultiplied,
                                kBlendCopy,
                                kBlendErase,
                                {BlendFactor::One, BlendFactor::One},
                                {BlendFactor::DstColor, BlendFactor::Zero}};
    for (const BlendFunc& blend : blends) {
        art->setBlendFunc(blend);
        Renderer kept;
        for (int frame = 0; frame < 3; ++frame) {
            Renderer fresh;
            ASSERT_EQ(frameDrawnBy(kept), frameDrawnBy(fresh))
                << "blend " << static_cast<unsigned>(blend.source) << "/"
                << static_cast<unsigned>(blend.destination) << ", frame " << frame;
        }
        EXPECT_GT(kept.resampledBytes(), 0u);
    }
}

TEST_F(ResampledTest, PicturesNoLongerDrawnAreLetGo) {
    Scene* scene = runScene();
    Sprite* art = Sprite::createWithTexture(busyPicture(768, 1024));
    art->setAnchorPoint({0, 0});
    art->setScale(320.0f / 768);
    scene->addChild(art);
    Renderer renderer;
    for (int frame = 0; frame < 3; ++frame)
        frameDrawnBy(renderer);
    EXPECT_GT(renderer.resampledBytes(), 0u);
    art->setVisible(false);
    frameDrawnBy(renderer);
    frameDrawnBy(renderer);
    EXPECT_EQ(renderer.resampledBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ResampledTest,
    ::testing::Values(
        ChangeCase{"Still", [](Sprite&, int) {}},
        ChangeCase{"MovedAPixel", [](Sprite& s, int f) { s.setPosition(0.3f + f * 0.5f, 0.1f); }},
        ChangeCase{"MovedBackAndForth",
                   [](Sprite& s, int f) { s.setPosition(f % 2 ? 10.3f : 0.3f, 0.1f); }},
        ChangeCase{"PixelsWritten",
                   [](Sprite& s, int f) {
                       Image& image = s.texture()->image();
                       for (int x = 0; x < image.width(); ++x)
                           image.setPixel(x, 100 + f, {0, 0, 255, 255});
                   }},
        ChangeCase{"Faded",
                   [](Sprite& s, int f) { s.setOpacity(static_cast<uint8_t>(250 - f * 40)); }},
        ChangeCase{"Tinted",
                   [](Sprite& s, int f) {
                       s.setColor({255, static_cast<uint8_t>(f * 30), 90});
                   }},
        ChangeCase{"Rescaled", [](Sprite& s, int f) { s.setScale(320.0f / (768 + f)); }},
        ChangeCase{"Turned", [](Sprite& s, int f) { s.setRotation(f % 2 ? 3.0f : 0.0f); }}),
    [](const ::testing::TestParamInfo<ChangeCase>& c) { return c.param.name; });

}  // namespace
