// The node wrappers: factories that create, place and attach in one call and return objects
// of the wrapper class itself, the 0..255 alpha, hidden flags, the button container's
// placement and single item, image swaps that keep the node's state, the object list and
// string objects, layers, particles, and the sprite-frame lookup's report.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/action/Move.h"
#include "engine/action/Repeat.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "kit/ORPArray.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPParticle.h"
#include "kit/ORPString.h"
#include "support/EngineTest.h"

namespace {
using engine::Point;
using engine::Size;

// Pictures of known sizes under file names, so every factory finds them in the cache.
constexpr const char* kSmall = "kit_small.png";  // 40 x 20
constexpr const char* kWide = "kit_wide.png";    // 60 x 30
constexpr const char* kOther = "kit_other.png";  // 10 x 10

// Each test starts from a running scene and a texture cache holding the three pictures. The base
// SetUp has to come first because it replaces the director that runScene then uses.
class WrapperTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        picture(kSmall, 40, 20);
        picture(kWide, 60, 30);
        picture(kOther, 10, 10);
        scene = runScene();
    }
    // The engine goes down first, so the nodes drawing with these textures are let go before the
    // frame cache and then the texture cache are emptied. Clearing both keeps a name added by one
    // test, such as piece.png, from being found by the next.
    void TearDown() override {
        EngineTest::TearDown();
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().reset();
    }

    // Puts a blank image of the given size in the cache under that name, so a factory given the
    // name needs no file on disk. Tests fetch the same texture again with textureForKey.
    static engine::Texture* picture(const char* name, int w, int h) {
        return engine::TextureCache::instance().addImage(engine::Image(w, h), name);
    }

    // Touches in y-up window points, each dispatched in a frame of its own.
    void touch(engine::TouchPhase phase, Point at) {
        // The queue takes view coordinates, so the y-up point is converted first. Both phases use
        // id 1, which makes a Began and the following Ended the same finger, and queueing alone
        // delivers nothing until the next frame runs.
        director().queueTouch(phase, 1, director().convertToView(at));
        frames(1);
    }

    // Set by SetUp after one frame, so it is already entered when a test body starts. The fixture
    // keeps a plain pointer and does not release it.
    engine::Scene* scene = nullptr;
};

// A screen with a button callback, the way the game's scenes take button presses.
struct Screen : engine::Layer {
    // Keeps the bare pointer of each sender in call order. Tests compare these for identity and
    // count, so no reference is taken.
    void pressed(engine::Ref* sender) { senders.push_back(sender); }
    std::vector<engine::Ref*> senders;
};

// A factory inherited from an engine class could compile and still return the base type. Comparing
// typeid of the object itself, not of the pointer, catches that.
TEST_F(WrapperTest, FactoriesMakeObjectsOfTheWrapperClassItself) {
    ORPButtonImage* item = ORPButtonImage::imageAdd(kSmall, kWide);
    ORPArray* items = ORPArray::setObjects(ORPButtonImage::imageAdd(kSmall, kWide));
    // Building the table runs the factories from top to bottom, so item is listed on its own
    // before btnAdd puts it into a container.
    const std::vector<std::pair<engine::Ref*, const std::type_info*>> made{
        {ORPImage::imageAdd(scene, kSmall, 1, 2), &typeid(ORPImage)},
        {ORPImage::imageAdd(kSmall), &typeid(ORPImage)},
        {item, &typeid(ORPButtonImage)},
        {ORPButtonImage::imageAdd(kSmall, kWide, kOther), &typeid(ORPButtonImage)},
        {ORPButton::btnAdd(item, scene), &typeid(ORPButton)},
        {ORPButton::btnAddWithArray(items), &typeid(ORPButton)},
        {ORPLayer::layerAdd(scene), &typeid(ORPLayer)},
        {ORPLayer::layerAdd(scene, 1, 2, 3, 4), &typeid(ORPLayer)},
        {ORPParticle::particleAdd(scene, "bulb_left.plist", 5, 6), &typeid(ORPParticle)},
        {ORPString::stringWithFormat("%d", 1), &typeid(ORPString)},
    };
    for (std::size_t i = 0; i < made.size(); ++i) {
        // Has to stop the test on null, because typeid applied to a dereferenced null pointer
        // throws std::bad_typeid.
        ASSERT_NE(made[i].first, nullptr) << "factory " << i;
        EXPECT_EQ(typeid(*made[i].first), *made[i].second) << "factory " << i;
    }
}

TEST_F(WrapperTest, ImageAddPlacesAndAttachesAtZeroZ) {
    ORPImage* placed = ORPImage::imageAdd(scene, kSmall, 30, 40);
    EXPECT_EQ(placed->parent(), scene);
    EXPECT_EQ(placed->zOrder(), 0);
    EXPECT_EQ(placed->fetchPosition(), Point(30, 40));
    EXPECT_EQ(placed->fetchWidth(), 40);
    EXPECT_EQ(placed->fetchHeight(), 20);

    // Without coordinates the image is still attached, and it lands on the parent's origin.
    ORPImage* origin = ORPImage::imageAdd(scene, kSmall);
    EXPECT_EQ(origin->parent(), scene);
    EXPECT_EQ(origin->fetchPosition(), Point(0, 0));

    // With no parent nothing but the autorelease pool holds the image, so a caller must add or
    // retain it before the pool drains.
    ORPImage* loose = ORPImage::imageAdd(kSmall);
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_TRUE(engine::AutoreleasePool::instance().contains(loose));
}

// Alpha is on the 0..255 scale and truncates: a 0..1 fraction makes a node invisible.
struct AlphaCase {
    // The value handed to applyAlpha, deliberately including fractions and values outside the
    // scale.
    float alpha;
    // The value expected back after truncating and clamping.
    float opacity;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// AlphaCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AlphaCase& c, std::ostream* out) {
    *out << "alpha " << c.alpha;
}

// The parameter interface is mixed in separately because WrapperTest derives from a plain test
// fixture, not from TestWithParam.
class AlphaTest : public WrapperTest, public ::testing::WithParamInterface<AlphaCase> {};

// The expected values are whole numbers that a float holds exactly, so plain equality is enough
// here.
TEST_P(AlphaTest, TruncatesIntoTheByteRangeOnEveryNodeKind) {
    const AlphaCase c = GetParam();
    ORPImage* image = ORPImage::imageAdd(scene, kSmall, 0, 0);
    ORPButtonImage* item = ORPButtonImage::imageAdd(kSmall, kWide);
    ORPButton* menu = ORPButton::btnAdd(item, scene);
    image->applyAlpha(c.alpha);
    item->applyAlpha(c.alpha);
    menu->applyAlpha(c.alpha);
    EXPECT_EQ(image->fetchAlpha(), c.opacity);
    EXPECT_EQ(item->fetchAlpha(), c.opacity);
    EXPECT_EQ(menu->fetchAlpha(), c.opacity);
    EXPECT_EQ(item->normalImage()->opacity(), c.opacity) << "the button draws through its image";
}

// Two rules are covered: the fraction is dropped, so 0.5 gives 0 and 127.9 gives 127, and the
// result is held in range, so 300 gives 255 and -4 gives 0. The values 1 and 255 pass through
// unchanged.
INSTANTIATE_TEST_SUITE_P(Levels, AlphaTest,
                         ::testing::Values(AlphaCase{0.5f, 0}, AlphaCase{1, 1},
                                           AlphaCase{127.9f, 127}, AlphaCase{255, 255},
                                           AlphaCase{300, 255}, AlphaCase{-4, 0}));

TEST_F(WrapperTest, HiddenIsTheOppositeOfVisible) {
    ORPImage* image = ORPImage::imageAdd(scene, kSmall, 0, 0);
    ORPButtonImage* item = ORPButtonImage::imageAdd(kSmall, kWide);
    ORPLayer* layer = ORPLayer::layerAdd(scene);
    ORPParticle* particle = ORPParticle::particleAdd(scene, "bulb_left.plist", 0, 0);
    image->applyHidden(true);
    item->applyHidden(true);
    layer->applyHidden(true);
    particle->applyHidden(true);
    EXPECT_TRUE(image->fetchHidden());
    EXPECT_TRUE(item->fetchHidden());
    EXPECT_TRUE(layer->checkHidden());
    EXPECT_TRUE(particle->fetchHidden());
    // Ties the wrapper's flag to the engine's own visibility, so hidden cannot be a separate value
    // that merely reads back correctly.
    EXPECT_FALSE(image->isVisible());
    image->applyHidden(false);
    EXPECT_FALSE(image->fetchHidden());
}

TEST_F(WrapperTest, IgnoreAnchorePointStoresTheFlag) {
    ORPImage* image = ORPImage::imageAdd(scene, kSmall, 100, 100);
    image->applyIgnoreAnchorePoint(true);
    EXPECT_TRUE(image->fetchIgnoreAnchorePoint());
    EXPECT_EQ(image->boundingBox().origin, Point(100, 100)) << "the corner sits on the position";
    image->applyIgnoreAnchorePoint(false);
    EXPECT_FALSE(image->fetchIgnoreAnchorePoint());
    // With the flag off the anchor is the centre again: the 40 x 20 picture at (100, 100) starts
    // at 100 - 20 = 80 and 100 - 10 = 90.
    EXPECT_EQ(image->boundingBox().origin, Point(80, 90));
}

TEST_F(WrapperTest, ImageChangeSwapsThePictureAndKeepsTheNodesState) {
    ORPImage* image = ORPImage::imageAdd(scene, kSmall, 50, 60);
    image->applyScaleX(0.5f);
    image->applyScaleY(2);
    // A repeating action never finishes by itself, so the count of running actions checked at the
    // end can drop only if the swap stops it.
    image->applyAction(engine::RepeatForever::create(engine::MoveBy::create(1, {1, 0})));
    frames(1);
    // Read after the frame that moved the image. No frame runs between here and the last check, so
    // the position must match exactly.
    const Point before = image->fetchPosition();

    image->imageChange(kOther);
    EXPECT_EQ(image->texture(), engine::TextureCache::instance().textureForKey(kOther));
    // The new picture is only 10 x 10, yet size and texture rectangle stay at the 40 x 20 of the
    // first one: the swap replaces the texture and nothing else.
    EXPECT_EQ(image->contentSize(), Size(40, 20));
    EXPECT_EQ(image->textureRect(), engine::Rect(0, 0, 40, 20));
    EXPECT_EQ(image->fetchPosition(), before);
    EXPECT_EQ(image->fetchScaleX(), 0.5f);
    EXPECT_EQ(image->fetchScaleY(), 2);
    EXPECT_EQ(image->fetchRunAction(), 1);
}

TEST_F(WrapperTest, SpriteFrameLookupReportsAMissingName) {
    EXPECT_EQ(ORPImage::imageAddWithSpriteFrameName("nope.png"), nullptr);
    // Compares the whole list of log lines captured since SetUp, so an extra line from anywhere
    // else would fail this too.
    EXPECT_EQ(traced("log"), std::vector<std::string>{"Invalid spriteFrameName: nope.png"});
    EXPECT_EQ(ORPImage::imageAddWithSpriteFrame(nullptr), nullptr);

    engine::Texture* sheet = engine::TextureCache::instance().textureForKey(kWide);
    // A 20 x 10 piece cut at (10, 5) from the 60 x 30 sheet. The image made from it must report
    // the piece's width of 20, not the sheet's 60.
    engine::SpriteFrameCache::instance().addSpriteFrame(
        engine::SpriteFrame::create(sheet, {10, 5, 20, 10}), "piece.png");
    ORPImage* piece = ORPImage::imageAddWithSpriteFrameName("piece.png");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->texture(), sheet);
    EXPECT_EQ(piece->textureRect(), engine::Rect(10, 5, 20, 10));
    EXPECT_EQ(piece->fetchWidth(), 20);
}

// The window is 320 x 480, so its centre is (160, 240). Both argument orders are checked, item
// first and parent first with a null-ended list, as they are separate overloads.
TEST_F(WrapperTest, ButtonContainerWithoutPositionSitsAtTheWindowCentre) {
    ORPButtonImage* first = ORPButtonImage::imageAdd(kSmall, kWide);
    ORPButtonImage* second = ORPButtonImage::imageAdd(kSmall, kWide);
    ORPButton* itemFirst = ORPButton::btnAdd(first, scene);
    ORPButton* parentFirst = ORPButton::btnAdd(scene, second, nullptr);
    for (ORPButton* menu : {itemFirst, parentFirst}) {
        EXPECT_EQ(menu->parent(), scene);
        EXPECT_EQ(menu->fetchPositionX(), 160);
        EXPECT_EQ(menu->fetchPositionY(), 240);
        EXPECT_TRUE(menu->fetchTouchEnable());
    }
    EXPECT_EQ(first->parent(), itemFirst);
    EXPECT_EQ(second->parent(), parentFirst);
}

TEST_F(WrapperTest, ButtonContainerHoldsOnlyItsFirstItem) {
    ORPButtonImage* a = ORPButtonImage::imageAdd(kSmall, kWide);
    ORPButtonImage* b = ORPButtonImage::imageAdd(kSmall, kWide);
    // The second button is passed in the trailing list but is not added: it ends up with no
    // parent.
    ORPButton* menu = ORPButton::btnAdd(a, scene, 10, 20, b, nullptr);
    EXPECT_EQ(menu->parent(), scene);
    EXPECT_EQ(menu->fetchPositionX(), 10);
    EXPECT_EQ(menu->fetchPositionY(), 20);
    EXPECT_EQ(menu->children(), std::vector<engine::Node*>{a});
    EXPECT_EQ(b->parent(), nullptr);

    // Since b was left without a parent above, it can go into a second container here.
    ORPButton* bare = ORPButton::btnAdd(b, scene, 1.5f, 2.5f);  // no list at all
    EXPECT_EQ(bare->fetchPositionX(), 1.5f);
    EXPECT_EQ(bare->children(), std::vector<engine::Node*>{b});
}

TEST_F(WrapperTest, ButtonContainerFromAnArrayHoldsEveryButtonAndIsNotAttached) {
    ORPButtonImage* a = ORPButtonImage::imageAdd(kSmall, kWide);
    ORPButtonImage* b = ORPButtonImage::imageAdd(kSmall, kWide);
    ORPButton* menu = ORPButton::btnAddWithArray(ORPArray::setObjects(a, b, nullptr));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), nullptr);
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(menu->children(), (std::vector<engine::Node*>{a, b}));
}

TEST_F(WrapperTest, PressingAButtonCallsTheTargetWithTheButton) {
    auto* screen = engine::makeAutoreleased<Screen>();
    scene->addChild(screen);
    ORPButtonImage* item = ORPButtonImage::imageAdd(kSmall, kWide, screen, &Screen::pressed);
    // The container sits at 0, 0 so it adds no offset, and the item's position equals the window
    // point that is touched below.
    ORPButton* menu = ORPButton::btnAdd(item, screen, 0, 0);
    item->applyPosition(100, 100);
    frames(1);

    touch(engine::TouchPhase::Began, {100, 100});
    EXPECT_EQ(item->selectedImage()->isVisible(), true);
    touch(engine::TouchPhase::Ended, {100, 100});
    // The vector must hold exactly one entry, so a press that called the target on both Began and
    // Ended would fail.
    EXPECT_EQ(screen->senders, std::vector<engine::Ref*>{item});

    menu->applyEnabled(false);
    touch(engine::TouchPhase::Began, {100, 100});
    touch(engine::TouchPhase::Ended, {100, 100});
    // The count is still the one from the first press, so nothing was added by the second pair of
    // touches.
    EXPECT_EQ(screen->senders.size(), 1u) << "a disabled container ignores touches";
}

TEST_F(WrapperTest, ChangedButtonImagesAreNewNodesOfTheFile) {
    // Both states start with the same picture, so the width and texture checked later can only
    // come from the two changes.
    ORPButtonImage* item = ORPButtonImage::imageAdd(kSmall, kSmall);
    item->changeNormalImage(kWide);
    item->changeSelectedImage(kOther);
    ASSERT_NE(item->normalImage(), nullptr);
    EXPECT_EQ(item->fetchWidth(), 60) << "the normal image sets the size";
    // The cast shows that the replacement is a wrapper image, not a bare engine node.
    const auto* selected = dynamic_cast<ORPImage*>(item->selectedImage());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->texture(), engine::TextureCache::instance().textureForKey(kOther));
}

// Centred on the origin: total = sum of scaled sizes + padding between neighbours.
TEST_F(WrapperTest, AlignsButtonsAroundTheContainersOrigin) {
    ORPButtonImage* a = ORPButtonImage::imageAdd(kSmall, kSmall);  // 40 x 20
    ORPButtonImage* b = ORPButtonImage::imageAdd(kWide, kWide);    // 60 x 30, scaled by 0.5
    b->applyScale(0.5f);
    ORPButton* menu = ORPButton::btnAddWithArray(ORPArray::setObjects(a, b));

    // The row runs from -40 to 40. The first button's centre is -40 + 20 = -20; the second starts
    // at -40 + 40 + 10 = 10, and half its scaled width puts its centre at 25.
    menu->alignItemsHorizontallyWithPadding(10);  // total 40 + 10 + 30 = 80
    EXPECT_EQ(a->fetchPosition(), Point(-20, 0));
    EXPECT_EQ(b->fetchPosition(), Point(25, 0));
    // No padding by default: the row starts at -35, giving centres -35 + 20 = -15 and 5 + 15 = 20.
    menu->alignItemsHorizontally();  // total 70
    EXPECT_EQ(a->fetchPosition(), Point(-15, 0));
    EXPECT_EQ(b->fetchPosition(), Point(20, 0));

    // Going down from the top edge at 20, the first centre is 20 - 10 = 10; the second button's
    // top is 20 - 20 - 5 = -5, so its centre is -12.5. The x left by the horizontal layout goes
    // back to 0.
    menu->alignItemsVerticallyWithPadding(5);  // total 20 + 5 + 15 = 40, first on top
    EXPECT_EQ(a->fetchPosition(), Point(0, 10));
    EXPECT_EQ(b->fetchPosition(), Point(0, -12.5f));
    // Total 35, so the top is 17.5 and the centres are 17.5 - 10 = 7.5 and -2.5 - 7.5 = -10.
    menu->alignItemsVertically();
    EXPECT_EQ(a->fetchPosition(), Point(0, 7.5f));
    EXPECT_EQ(b->fetchPosition(), Point(0, -10));
}

TEST_F(WrapperTest, TouchEnabledRegistersTheContainerWithDispatch) {
    ORPButton* menu = ORPButton::btnAdd(ORPButtonImage::imageAdd(kSmall, kWide), scene);
    frames(1);
    EXPECT_TRUE(director().touchDispatcher().isRegistered(menu));
    // Takes effect at once: the dispatcher is asked again without a frame in between.
    menu->applyTouchEnabled(false);
    EXPECT_FALSE(menu->fetchTouchEnable());
    EXPECT_FALSE(director().touchDispatcher().isRegistered(menu));
}

TEST_F(WrapperTest, ArrayListEndsAtItsFirstNull) {
    ORPString* a = ORPString::stringWithFormat("a");
    ORPString* b = ORPString::stringWithFormat("b");
    // A null in first place gives no array at all, not an empty one, so callers must check the
    // result before using it.
    EXPECT_EQ(ORPArray::setObjects(nullptr, a, b), nullptr);

    ORPArray* both = ORPArray::setObjects(a, b, nullptr);
    ASSERT_EQ(both->fetchObjectCount(), 2u);
    EXPECT_EQ(both->fetchObject(0), a);
    EXPECT_EQ(both->fetchObject(1), b);
    // An index just past the end yields null instead of failing.
    EXPECT_EQ(both->fetchObject(2), nullptr);

    // The object after the null is dropped, leaving a count of 1. The next call shows that the
    // closing null may be left out.
    EXPECT_EQ(ORPArray::setObjects(a, nullptr, b)->fetchObjectCount(), 1u);
    EXPECT_EQ(ORPArray::setObjects(a, b)->fetchObjectCount(), 2u);
}

TEST_F(WrapperTest, ArrayMadeWithNewBelongsToTheCallerAndRetainsItsObjects) {
    auto* list = new ORPArray();
    EXPECT_EQ(list->fetchObjectCount(), 0u);
    EXPECT_FALSE(engine::AutoreleasePool::instance().contains(list));
    ORPString* name = ORPString::stringWithFormat("frame_%d.png", 1);
    list->setObject(name);
    // After the drain the list's own reference is the only thing keeping the string alive, so
    // reading its text below proves that setObject retained it.
    engine::AutoreleasePool::instance().drain();  // the string's creation reference is gone
    ASSERT_EQ(list->fetchObjectCount(), 1u);
    EXPECT_EQ(dynamic_cast<ORPString*>(list->fetchObject(0))->fetchstring(), "frame_1.png");
    // Balances the new above, as the pool does not know this list.
    list->release();
}

TEST_F(WrapperTest, StringsFormatLikePrintfAndHoldTheirText) {
    EXPECT_EQ(ORPString::stringWithFormat("char%d_lips_%d.png", 2, 13)->fetchstring(),
              "char2_lips_13.png");
    // Long enough to show that formatted text is not cut at some fixed buffer size.
    const std::string longText(5000, 'x');
    EXPECT_EQ(ORPString::stringWithFormat("%s!", longText.c_str())->fetchstring(), longText + "!");
    EXPECT_EQ(ORPString::stringWithFormat("%s", "")->fetchstring(), "");

    // Unlike stringWithFormat, this factory hands its reference to the caller, hence the release
    // at the end.
    ORPString* owned = ORPString::string("hello");
    EXPECT_FALSE(engine::AutoreleasePool::instance().contains(owned));
    owned->applystring("bye");
    EXPECT_EQ(owned->fetchstring(), "bye");
    owned->release();
}

TEST_F(WrapperTest, LayersFillTheWindowOrTheirOwnSize) {
    ORPLayer* plain = ORPLayer::layerAdd(scene);
    EXPECT_EQ(plain->parent(), scene);
    EXPECT_EQ(plain->contentSize(), Size(320, 480));
    EXPECT_EQ(plain->opacity(), 0) << "a plain layer fills with nothing";

    ORPLayer* tinted = ORPLayer::layerAdd(scene, 10, 20, 30, 200);
    EXPECT_EQ(tinted->color(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(tinted->opacity(), 200);
    EXPECT_EQ(tinted->contentSize(), Size(320, 480));

    // The two extra arguments are width and height, and they replace the window's size.
    ORPLayer* sized = ORPLayer::layerAdd(scene, 0, 0, 0, 255, 100, 50);
    EXPECT_EQ(sized->contentSize(), Size(100, 50));
    sized->applyContentSize(10, 5);
    EXPECT_EQ(sized->contentSize(), Size(10, 5));
    EXPECT_FALSE(sized->checkTouchEnabled());
}

TEST_F(WrapperTest, LayerConvertsWindowPointsIntoItsOwnSpace) {
    ORPLayer* layer = ORPLayer::layerAdd(scene);
    // With the anchor in the corner, scaling leaves the layer's origin on its position, which
    // keeps the sum simple: (120 - 100) / 2 = 10 and (70 - 50) / 2 = 10.
    layer->applyAnchorPoint(0, 0);
    layer->applyPosition(100, 50);
    layer->applyScale(2);
    const Point local = layer->ORPconvertToNodeSpace({120, 70});
    EXPECT_FLOAT_EQ(local.x, 10);
    EXPECT_FLOAT_EQ(local.y, 10);
}

TEST_F(WrapperTest, ParticlesStartEmittingWhereTheyArePlaced) {
    ORPParticle* particle = ORPParticle::particleAdd(scene, "bulb_left.plist", 70, 80);
    EXPECT_EQ(particle->parent(), scene);
    EXPECT_EQ(particle->fetchPosition(), Point(70, 80));
    // Ten frames are a sixth of a second of virtual time, in which at least one particle must have
    // appeared without any explicit start call.
    frames(10);
    EXPECT_TRUE(particle->isActive());
    EXPECT_GT(particle->particleCount(), 0u);
}

TEST_F(WrapperTest, ParticleChangeOnlySaysItIsNotImplemented) {
    ORPParticle* particle = ORPParticle::particleAdd(scene, "bulb_left.plist", 70, 80);
    // Held as a copy, so it would still show the old name if the change altered the description.
    const std::string before = particle->description().textureFileName;
    engine::Trace::instance().stopCapture();  // only what the change itself logs
    engine::Trace::instance().startCapture();
    particle->particleChange("bulb_pink_heart.plist");
    EXPECT_EQ(traced("log"),
              std::vector<std::string>{"ORPParticle: particle change not implemented."});
    EXPECT_EQ(particle->description().textureFileName, before);
    EXPECT_EQ(particle->fetchPosition(), Point(70, 80));
}

}  // namespace
