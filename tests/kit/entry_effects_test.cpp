// The entry effects: where each slide starts and ends, the scale a pulse and a wobble end
// on whatever the node's scale was, the shake that stops a running loop and comes home, and
// the kinds that do nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/action/Move.h"
#include "engine/action/Repeat.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "kit/ORPActionEffects.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "support/EngineTest.h"

namespace {
using engine::Point;

constexpr const char* kPicture = "kit_effect.png";
constexpr float kW = 320;                           // window width
constexpr float kH = 480;                           // window height
constexpr float kFit = (kW / 768 + kH / 1024) / 2;  // the uniform design fit
constexpr Point kStart{100, 200};

// An effect's first step comes in the next frame at elapsed 0: k frames after it is started
// it has played (k - 1) / 60 s.
class EntryEffectTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::instance().addImage(engine::Image(20, 20), kPicture);
        scene = runScene();
        node = ORPImage::imageAdd(scene, kPicture, kStart.x, kStart.y);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::TextureCache::instance().reset();
    }

    engine::Scene* scene = nullptr;
    ORPImage* node = nullptr;
};

TEST(EntryEffectConstants, DesignFitIsTheOneTheButtonsEndOn) {
    EXPECT_NEAR(kFit, 0.442708, 1e-6);
}

// Kinds 0..7 with 0.5 s steps after a 1 s delay: where the node is put at the start and
// where it ends, as offsets from its position before the effect.
struct SlideCase {
    int kind;
    Point startOffset;
    Point endOffset;
};

void PrintTo(const SlideCase& c, std::ostream* out) {
    *out << "kind " << c.kind;
}

class SlideTest : public EntryEffectTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideTest, StartsAndEndsOneWindowSizeApart) {
    const SlideCase c = GetParam();
    ORPActionEffects::ORPEntryAction(node, 0.5, 1.0, c.kind);
    EXPECT_EQ(node->fetchPosition(), kStart + c.startOffset) << "placed at once";
    frames(60);  // 59 / 60 s
    EXPECT_EQ(node->fetchPosition(), kStart + c.startOffset) << "still waiting out the delay";
    frames(31);  // 1.5 s
    EXPECT_EQ(node->fetchPosition(), kStart + c.endOffset);
    EXPECT_EQ(node->fetchRunAction(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SlideTest,
                         ::testing::Values(SlideCase{EnterFromTop, {0, kH}, {0, 0}},
                                           SlideCase{EnterFromBottom, {0, -kH}, {0, 0}},
                                           SlideCase{EnterFromLeft, {-kW, 0}, {0, 0}},
                                           SlideCase{EnterFromRight, {kW, 0}, {0, 0}},
                                           SlideCase{ExitToTop, {0, 0}, {0, kH}},
                                           SlideCase{ExitToBottom, {0, 0}, {0, -kH}},
                                           SlideCase{ExitToLeft, {0, 0}, {-kW, 0}},
                                           SlideCase{ExitToRight, {0, 0}, {kW, 0}}));

TEST_F(EntryEffectTest, EntrancesOvershootWithBackOutButFromTheRightBounces) {
    // Back-out passes its target before settling; bounce-out never does.
    ORPImage* back = ORPImage::imageAdd(scene, kPicture, kStart.x, kStart.y);
    ORPActionEffects::ORPEntryAction(back, 1.0, EnterFromLeft);
    ORPActionEffects::ORPEntryAction(node, 1.0, EnterFromRight);
    float backMax = -1e9f;
    float bounceMin = 1e9f;
    for (int i = 0; i < 61; ++i) {
        frames(1);
        backMax = std::max(backMax, back->fetchPositionX());
        bounceMin = std::min(bounceMin, node->fetchPositionX());
    }
    EXPECT_GT(backMax, kStart.x + 1);
    EXPECT_GE(bounceMin, kStart.x - 1e-3f);
    EXPECT_EQ(node->fetchPositionX(), kStart.x);
}

TEST_F(EntryEffectTest, WithoutDurationTheMoveCompletesInOneStep) {
    ORPActionEffects::ORPEntryAction(node, ExitToTop);
    frames(1);
    EXPECT_EQ(node->fetchPosition(), kStart + Point(0, kH));
}

TEST_F(EntryEffectTest, WobbleEndsOnTheDesignFitWhateverTheScaleWas) {
    node->applyScaleX(2);
    node->applyScaleY(0.1f);
    ORPActionEffects::ORPEntryAction(node, 0.3f, 5.0f, Wobble);  // the delay is not used
    frames(1 + 18);                                              // 0.3 s
    EXPECT_FLOAT_EQ(node->fetchScaleX(), 1.2f * kFit);
    EXPECT_FLOAT_EQ(node->fetchScaleY(), kFit);
    frames(18);
    EXPECT_FLOAT_EQ(node->fetchScaleX(), kFit);
    EXPECT_FLOAT_EQ(node->fetchScaleY(), 1.2f * kFit);
    frames(3 * 18);  // 1.5 s in all
    EXPECT_NEAR(node->fetchScaleX(), 0.442708f, 1e-6f);
    EXPECT_NEAR(node->fetchScaleY(), 0.442708f, 1e-6f);
    EXPECT_EQ(node->fetchRunAction(), 0);
}

TEST_F(EntryEffectTest, WobbleOnButtonsBehavesAlike) {
    ORPButtonImage* item = ORPButtonImage::imageAdd(kPicture, kPicture);
    ORPButton* menu = ORPButton::btnAdd(item, scene);
    frames(1);
    ORPActionEffects::ORPEntryAction(item, 0.4f, Wobble);
    ORPActionEffects::ORPEntryAction(menu, 0.4f, 0.0f, Wobble);
    frames(1 + 120);  // five steps of 0.4 s
    for (engine::Node* n : {static_cast<engine::Node*>(item), static_cast<engine::Node*>(menu)}) {
        EXPECT_FLOAT_EQ(n->scaleX(), kFit);
        EXPECT_FLOAT_EQ(n->scaleY(), kFit);
    }
}

TEST_F(EntryEffectTest, PulseShrinksThenGrowsBackToTheDesignFit) {
    node->applyScale(3);
    ORPActionEffects::ORPEntryAction(node, 0.25f, 0.5f, Pulse);
    frames(1 + 30);
    EXPECT_FLOAT_EQ(node->fetchScale(), 3) << "waiting out the delay";
    frames(15);
    EXPECT_FLOAT_EQ(node->fetchScale(), 0.8f * kFit);
    frames(15);
    EXPECT_FLOAT_EQ(node->fetchScaleX(), kFit);
    EXPECT_FLOAT_EQ(node->fetchScaleY(), kFit);
}

TEST_F(EntryEffectTest, ShakeStopsARunningLoopAndEndsWhereItStarted) {
    node->applyAction(engine::RepeatForever::create(engine::MoveBy::create(0.5f, {10, 0})));
    frames(6);
    const Point home = node->fetchPosition();
    ORPActionEffects::ORPEntryAction(node, 9);
    EXPECT_EQ(node->fetchRunAction(), 1) << "only the shake runs";
    // Sixteen steps of 0.03 s, the farthest 5 design units from home.
    const float reach = 5 * kH / 1024;
    float farthest = 0;
    for (int i = 0; i < 30; ++i) {  // the first step is at elapsed 0
        frames(1);
        farthest = std::max(farthest, node->fetchPosition().distanceTo(home));
    }
    EXPECT_GT(farthest, 0.5f);
    EXPECT_LE(farthest, reach * 1.5f);
    EXPECT_EQ(node->fetchPosition(), home) << "after 0.48 s";
    EXPECT_EQ(node->fetchRunAction(), 0);
    frames(30);
    EXPECT_EQ(node->fetchPosition(), home) << "the loop stays stopped";
}

TEST_F(EntryEffectTest, KindsOutsideTheTableDoNothing) {
    node->applyScale(2);
    for (int kind : {11, 12, 100, -1}) {
        ORPActionEffects::ORPEntryAction(node, 0.5f, 0.5f, kind);
        ORPActionEffects::ORPEntryAction(node, kind);
    }
    EXPECT_EQ(node->fetchRunAction(), 0);
    frames(60);
    EXPECT_EQ(node->fetchPosition(), kStart);
    EXPECT_EQ(node->fetchScale(), 2);
}

}  // namespace
