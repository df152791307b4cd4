// Sprites: what they show, where, mirrored or not, and what a texture swap keeps.

#include <gtest/gtest.h>

#include "engine/action/FrameAnimation.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// 4 x 2 texels: the left half red, the right half blue.
Texture* halves() {
    // Columns 0 and 1 are red, 2 and 3 blue. The two halves differ, so a mirrored or shifted
    // picture can be told from a correct one by a single pixel.
    Image image(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, x < 2 ? kRed : kBlue);
    }
    return Texture::create(image);
}

class SpriteTest : public enginetest::EngineTest {
protected:
    // Draws the scene and returns the screen pixel at window point (x, y) (y up).
    Color4B pixelAt(Scene* scene, int x, int y) {
        // The scene is drawn anew on every call, so a property changed between two calls shows at
        // once. The visit has to lie between beginScene and endScene, and the screen is read only
        // after both.
        renderer.beginScene();
        scene->visit(renderer, AffineTransform::identity());
        renderer.endScene();
        // Window points count upwards and image rows downwards on a screen 480 high, so y = 49 is
        // read from row 430.
        return renderer.screen().pixel(x, 479 - y);
    }
    Renderer renderer;
};

TEST_F(SpriteTest, ShowsItsTextureCentredOnItsPosition) {
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithTexture(halves());
    sprite->setPosition(100, 50);  // covers x 98..102, y 49..51
    scene->addChild(sprite);
    EXPECT_EQ(sprite->contentSize(), Size(4, 2));
    EXPECT_EQ(pixelAt(scene, 98, 49), kRed);
    EXPECT_EQ(pixelAt(scene, 101, 50), kBlue);
    // Point 102 is the right edge and no longer covered: the four columns are 98 to 101, with 98
    // and 99 red and 100 and 101 blue.
    EXPECT_EQ(pixelAt(scene, 102, 50), kBlack);
    sprite->setFlipX(true);
    EXPECT_EQ(pixelAt(scene, 98, 49), kBlue);
    EXPECT_EQ(pixelAt(scene, 101, 50), kRed);
}

TEST_F(SpriteTest, TextureRectShowsPartOfTheTexture) {
    Scene* scene = runScene();
    // The rectangle starts at texel 2 and is 2 wide, which selects just the blue half. With the
    // anchor at (0, 0) the sprite covers 10 and 11 in both directions.
    Sprite* sprite = Sprite::createWithTexture(halves(), {2, 0, 2, 2});
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(10, 10);
    scene->addChild(sprite);
    EXPECT_EQ(sprite->contentSize(), Size(2, 2));
    EXPECT_EQ(pixelAt(scene, 10, 10), kBlue);
    EXPECT_EQ(pixelAt(scene, 11, 11), kBlue);
}

TEST_F(SpriteTest, OpacityAndTintModulateThePicture) {
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithTexture(halves());
    sprite->setPosition(100, 50);
    sprite->setOpacity(0);
    scene->addChild(sprite);
    EXPECT_EQ(pixelAt(scene, 98, 49), kBlack);
    sprite->setOpacity(255);
    // Tinting multiplies each channel: red 255 * 0 / 255 gives 0, while blue 255 * 255 / 255 stays
    // 255.
    sprite->setColor({0, 255, 255});  // a cyan tint removes red
    EXPECT_EQ(pixelAt(scene, 98, 49), kBlack);
    EXPECT_EQ(pixelAt(scene, 101, 50), kBlue);
}

TEST_F(SpriteTest, SwappingTheTextureKeepsSizeRectPositionScaleAndActions) {
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithTexture(halves(), {0, 0, 2, 2});
    sprite->setPosition(30, 40);
    sprite->setScale(3);
    scene->addChild(sprite);
    // The action lasts a second and no frame is run in this test, so it must still be running
    // after the swap.
    sprite->runAction(FrameAnimation::create({RefPtr(SpriteFrame::create(halves()))}, 1.0f));
    sprite->setTexture(Texture::createBlank(8, 8));
    EXPECT_EQ(sprite->contentSize(), Size(2, 2));
    EXPECT_EQ(sprite->textureRect(), Rect(0, 0, 2, 2));
    EXPECT_EQ(sprite->position(), Point(30, 40));
    EXPECT_EQ(sprite->scale(), 3);
    EXPECT_EQ(sprite->runningActionCount(), 1u);
}

TEST_F(SpriteTest, FrameAnimationShowsEachFrameInTurnAndEndsOnTheLast) {
    Scene* scene = runScene();
    std::vector<RefPtr<SpriteFrame>> steps;  // told apart by their widths 1, 2, 3
    for (int i = 1; i <= 3; ++i)
        steps.emplace_back(SpriteFrame::create(Texture::createBlank(i, 1)));
    // Nine wide, unlike any step, so the first recorded width of 1 proves that the first step is
    // shown from the very first frame.
    Sprite* sprite = Sprite::createWithTexture(Texture::createBlank(9, 9));
    scene->addChild(sprite);
    sprite->runAction(FrameAnimation::create(steps, 0.1f));  // 6 frames each
    std::vector<float> widths;
    // Three steps of 6 frames take 18; the two extra frames check that the last step stays once
    // the action is over. That gives 6 ones, 6 twos and 6 + 2 = 8 threes.
    for (int i = 0; i < 20; ++i) {
        frames(1);
        widths.push_back(sprite->contentSize().width);
    }
    std::vector<float> expected(6, 1);
    expected.insert(expected.end(), 6, 2);
    expected.insert(expected.end(), 8, 3);
    EXPECT_EQ(widths, expected);
    EXPECT_TRUE(sprite->isFrameDisplayed(steps.back().get()));
    EXPECT_EQ(sprite->runningActionCount(), 0u);
}

}  // namespace
