// The mask node with real pixels: the object is drawn into a window-sized texture and the
// alpha is taken away wherever the mask is opaque; the colours stay as they were.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "kit/MaskNode.h"
#include "support/EngineTest.h"

namespace {
using engine::Color4B;
using engine::Point;

// Checks masking by reading single pixels back, from the node's own texture and, in some tests,
// from the drawn scene. The fixture pairs a red square with a mask sprite; a test then calls one
// of the node's mask methods and samples chosen points. Where a second pass is tested, the object
// or the mask is moved in between, so that a sample tells new drawing from what the first pass
// left.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kOpaque{0, 0, 0, 255};
constexpr Color4B kSeeThrough{0, 0, 0, 0};
// Same value as kOpaque; here it stands for the screen where nothing visible was drawn.
constexpr Color4B kScreenBlack{0, 0, 0, 255};
constexpr int kWindowHeight = 480;

engine::Sprite* solid(float w, float h, Color4B color, Point centre) {
    engine::Image image(static_cast<int>(w), static_cast<int>(h));
    image.fill(color);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(engine::Texture::create(image));
    sprite->setPosition(centre);
    return sprite;
}

// The pixel under a window point (y up) of an upright window-sized picture.
Color4B at(const engine::Image& image, Point p) {
    // Image rows count from the top, window points from the bottom: y = 240 reads row 480 - 1 -
    // 240 = 239.
    return image.pixel(static_cast<int>(p.x), kWindowHeight - 1 - static_cast<int>(p.y));
}

class MaskNodeTest : public enginetest::EngineTest {
protected:
    // A red 100 x 100 object over 110..210 x 190..290, cut by a mask sprite.
    MaskNode* make(engine::Sprite* mask) {
        object = solid(100, 100, kRed, {160, 240});
        node = MaskNode::createMaskForObject(object, mask);
        return node;
    }
    engine::Image result() const { return node->getMasked()->makeImage(); }
    // Draws the running scene by hand, without advancing a frame, so runScene must have been
    // called before.
    const engine::Image& screen() {
        engine::Scene* scene = director().runningScene();
        renderer.beginScene();
        scene->visit(renderer, engine::AffineTransform::identity());
        renderer.endScene();
        return renderer.screen();
    }

    engine::Sprite* object = nullptr;
    MaskNode* node = nullptr;
    engine::Renderer renderer;
};

TEST_F(MaskNodeTest, TransparentMaskLeavesTheObjectAsItIs) {
    engine::Scene* scene = runScene();
    ASSERT_NE(make(solid(100, 100, kSeeThrough, {160, 240})), nullptr);
    scene->addChild(node);
    node->mask();
    const engine::Image picture = result();
    EXPECT_EQ(at(picture, {160, 240}), kRed);
    // Two points inside the object's lower left corner at 110, 190.
    EXPECT_EQ(at(picture, {112, 192}), kRed);
    EXPECT_EQ(at(picture, {100, 240}), kSeeThrough);
    EXPECT_EQ(at(screen(), {160, 240}), kRed);
    EXPECT_EQ(at(screen(), {100, 240}), kScreenBlack);
}

TEST_F(MaskNodeTest, OpaqueMaskOverTheWholeTextureLeavesNothing) {
    engine::Scene* scene = runScene();
    ASSERT_NE(make(solid(320, 480, kOpaque, {160, 240})), nullptr);
    scene->addChild(node);
    node->mask();
    const engine::Image picture = result();
    // Counts pixels by alpha alone, because erasing leaves their colour in place.
    int visible = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            visible += picture.pixel(x, y).a != 0;
    }
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(at(screen(), {160, 240}), kScreenBlack);
}

TEST_F(MaskNodeTest, OpaquePartOfTheMaskCutsAHoleAndKeepsTheColours) {
    runScene();
    ASSERT_NE(make(solid(20, 20, kOpaque, {160, 240})), nullptr);  // 150..170 x 230..250
    // Already set when the node is created, before the first mask call.
    EXPECT_EQ(node->maskSprite()->blendFunc(), engine::kBlendErase);
    node->mask();
    const engine::Image picture = result();
    // The full colour is compared: red survives under an alpha of zero.
    EXPECT_EQ(at(picture, {160, 240}), (Color4B{255, 0, 0, 0}));
    EXPECT_EQ(at(picture, {140, 240}), kRed);
    EXPECT_EQ(at(picture, {160, 260}), kRed);
}

enum class Pass { Mask, MaskWithoutClear, MaskWithBlueClear };

struct PassCase {
    const char* name;
    Pass pass;
    // Expected at 120, 280, which only the first pass covers.
    Color4B whereTheObjectWas;
    // Expected at 10, 10, which neither pass covers.
    Color4B whereNothingWas;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in PassCase's namespace.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class MaskPassTest : public MaskNodeTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(MaskPassTest, SecondPassStartsFromItsClearOrFromTheLastResult) {
    const PassCase c = GetParam();
    runScene();
    ASSERT_NE(make(solid(20, 20, kOpaque, {160, 200})), nullptr);  // 150..170 x 190..210
    // Leaves red over 110..210 x 190..290 with a hole where the mask lies.
    node->mask();
    object->setPosition(160, 160);  // now 110..210 x 110..210, still under the mask's top
    switch (c.pass) {
        case Pass::Mask:
            node->mask();
            break;
        case Pass::MaskWithoutClear:
            node->maskWithoutClear();
            break;
        case Pass::MaskWithBlueClear:
            // Channels run from 0 to 1 here, so this clear gives kBlue.
            node->maskWithClear(0, 0, 1, 1);
            break;
    }
    const engine::Image picture = result();
    EXPECT_EQ(at(picture, {120, 280}), c.whereTheObjectWas);
    EXPECT_EQ(at(picture, {10, 10}), c.whereNothingWas);
    // Only the moved object reaches this low, so red shows that the second pass drew it.
    EXPECT_EQ(at(picture, {120, 130}), kRed);
    // The moved object covers this point too and is drawn opaque over the old hole, so an alpha of
    // zero comes from the second cut.
    EXPECT_EQ(at(picture, {160, 200}).a, 0) << "the mask cuts again";
}

INSTANTIATE_TEST_SUITE_P(
    Passes, MaskPassTest,
    ::testing::Values(PassCase{"Mask", Pass::Mask, kSeeThrough, kSeeThrough},
                      PassCase{"WithoutClear", Pass::MaskWithoutClear, kRed, kSeeThrough},
                      PassCase{"WithClear", Pass::MaskWithBlueClear, kBlue, kBlue}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MaskNodeTest, ReDrawMaskCutsTheNewPlaceWithoutRestoringTheOldOrRedrawing) {
    runScene();
    engine::Sprite* mask = solid(20, 20, kOpaque, {160, 240});
    ASSERT_NE(make(mask), nullptr);
    node->mask();
    mask->setPosition(130, 270);    // 120..140 x 260..280
    object->setPosition(160, 100);  // would cover 110..210 x 50..150 if it were drawn
    node->reDrawMask();
    const engine::Image picture = result();
    // The old hole stays, because filling it would take a fresh drawing of the object.
    EXPECT_EQ(at(picture, {160, 240}).a, 0);
    EXPECT_EQ(at(picture, {130, 270}).a, 0);
    EXPECT_EQ(at(picture, {200, 200}), kRed);
    // Inside the object's new place; still clear, so the object was not drawn again.
    EXPECT_EQ(at(picture, {120, 100}), kSeeThrough);
}

TEST_F(MaskNodeTest, MissingObjectOrMaskIsRefusedWithALogLine) {
    engine::Sprite* sprite = solid(4, 4, kRed, {0, 0});
    EXPECT_EQ(MaskNode::createMaskForObject(nullptr, sprite), nullptr);
    EXPECT_EQ(MaskNode::createMaskForObject(sprite, nullptr), nullptr);
    // The whole list is compared in order, so an additional log line would fail the test too.
    const std::vector<std::string> expected{
        "MASK: MaskNode initWithObject: Invalid sprite for object",
        "MASK: MaskNode initWithObject: Invalid sprite for mask"};
    EXPECT_EQ(traced("log"), expected);
}

}  // namespace
