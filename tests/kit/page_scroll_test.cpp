// The tool panel's pager: the row follows the finger inside its rectangle, a flick of more
// than a third of a page turns it (never past the first or last page), anything else
// settles back, and Which_Page reads the page at rest.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "GameState.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "kit/PageScrollLayer.h"
#include "support/EngineTest.h"

namespace {
using engine::Point;
using engine::TouchPhase;

// The slide takes 0.5 s after its first step; the check runs before the actions of a frame,
// so it sees the row at rest one frame later.
constexpr int kSlideInFrames = 32;
constexpr int kSettleFrames = 20;  // 0.3 s of settling, with room to spare
constexpr float kFingerY = 100;    // inside the drag rectangle
const engine::Rect kDragArea{0, 0, 320, 200};

class PageScrollTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGameState();
        scene = runScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        resetGameState();
    }

    PageScrollLayer* makePager(int pages, int offset = 0) {
        std::vector<engine::Layer*> layers;
        for (int i = 0; i < pages; ++i)
            layers.push_back(engine::Layer::create());
        PageScrollLayer* pager = PageScrollLayer::create(layers, offset, kDragArea);
        scene->addChild(pager);
        frames(kSlideInFrames);
        return pager;
    }

    // Touches in y-up window points; each one is dispatched in a frame of its own.
    void touch(TouchPhase phase, Point at) {
        director().queueTouch(phase, 1, director().convertToView(at));
        frames(1);
    }
    void flick(float fromX, float toX) {
        touch(TouchPhase::Began, {fromX, kFingerY});
        touch(TouchPhase::Moved, {toX, kFingerY});
        touch(TouchPhase::Ended, {toX, kFingerY});
    }
    void settleOn(PageScrollLayer* pager, int page) {
        pager->moveToPage(page);
        frames(kSettleFrames);
    }

    engine::Scene* scene = nullptr;
};

TEST_F(PageScrollTest, SlidesInFromTheLeftAndRestsOnPageOne) {
    std::vector<engine::Layer*> layers{engine::Layer::create(), engine::Layer::create(),
                                       engine::Layer::create()};
    Which_Page = 4;
    PageScrollLayer* pager = PageScrollLayer::create(layers, 20, kDragArea);
    ASSERT_NE(pager, nullptr);
    EXPECT_FLOAT_EQ(pager->position().x, 320.0f / 768 * -2000);
    EXPECT_EQ(pager->pageWidth(), 300);
    EXPECT_EQ(pager->pageHeight(), 480);
    EXPECT_EQ(pager->pageCount(), 3);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(s, engine::Size(320, 480));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layers[i]->parent(), pager);
        EXPECT_EQ(layers[i]->position(), Point(300.0f * i, 0));
        EXPECT_EQ(layers[i]->anchorPoint(), Point(0, 0));
    }
    scene->addChild(pager);
    frames(kSlideInFrames);
    EXPECT_EQ(pager->position(), Point(0, 0));
    EXPECT_EQ(Which_Page, 1);
}

struct FlickCase {
    int startPage;
    float travel;  // signed: negative is leftwards, towards the next page
    int expectedPage;
};
void PrintTo(const FlickCase& c, std::ostream* os) {
    *os << "page " << c.startPage << ", travel " << c.travel;
}

class PageFlickTest : public PageScrollTest, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(PageFlickTest, TurnsOnlyPastAThirdAndWithinThePages) {
    const FlickCase c = GetParam();
    PageScrollLayer* pager = makePager(3);
    settleOn(pager, c.startPage);
    flick(160, 160 + c.travel);
    frames(kSettleFrames);
    EXPECT_EQ(pager->currentPage(), c.expectedPage);
    EXPECT_EQ(pager->position(), Point(-320.0f * (c.expectedPage - 1), 0));
    EXPECT_EQ(Which_Page, c.expectedPage);
}

INSTANTIATE_TEST_SUITE_P(
    ThresholdAndEnds, PageFlickTest,
    ::testing::Values(FlickCase{2, -106, 2},  // exactly a third (320 / 3 = 106): stays
                      FlickCase{2, -107, 3},  // one point more: next page
                      FlickCase{2, 106, 2},   // the same to the right
                      FlickCase{2, 107, 1}, FlickCase{3, -150, 3},  // last page: settles back
                      FlickCase{1, 150, 1},                         // first page: settles back
                      FlickCase{1, -150, 2}));

TEST_F(PageScrollTest, RowFollowsTheFingerOnlyInsideTheRectangle) {
    PageScrollLayer* pager = makePager(3);
    settleOn(pager, 2);
    touch(TouchPhase::Began, {200, kFingerY});
    touch(TouchPhase::Moved, {150, kFingerY});
    EXPECT_EQ(pager->position(), Point(-320 - 50, 0));
    touch(TouchPhase::Moved, {120, 300});  // above the rectangle: the row stays
    EXPECT_EQ(pager->position(), Point(-370, 0));
}

TEST_F(PageScrollTest, TouchEndingOutsideTheRectangleSettlesOnTheCurrentPage) {
    PageScrollLayer* pager = makePager(3);
    touch(TouchPhase::Began, {300, kFingerY});
    touch(TouchPhase::Moved, {10, kFingerY});  // a long drag, far past a third
    EXPECT_EQ(pager->position(), Point(-290, 0));
    touch(TouchPhase::Ended, {10, 300});
    frames(kSettleFrames);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(pager->position(), Point(0, 0));
}

TEST_F(PageScrollTest, EveryTouchIsClaimedAndStillReachesOtherHandlers) {
    PageScrollLayer* pager = makePager(3);
    struct Watcher : engine::Layer {
        void touchesBegan(const engine::TouchSet&, engine::Event*) override { ++began; }
        int began = 0;
    };
    engine::RefPtr<Watcher> watcher(engine::makeAutoreleased<Watcher>());
    watcher->setTouchEnabled(true);
    scene->addChild(watcher.get());

    // Down outside the rectangle: the flick still counts once the finger is inside.
    touch(TouchPhase::Began, {200, 300});
    EXPECT_EQ(watcher->began, 1);
    EXPECT_EQ(pager->touchStartX(), 200);
    touch(TouchPhase::Moved, {50, kFingerY});
    touch(TouchPhase::Ended, {50, kFingerY});
    frames(kSettleFrames);
    EXPECT_EQ(pager->currentPage(), 2);
}

TEST_F(PageScrollTest, TouchOffFreezesTheRowAndSkipsTheSettle) {
    PageScrollLayer* pager = makePager(3);
    touch(TouchPhase::Began, {200, kFingerY});
    touch(TouchPhase::Moved, {150, kFingerY});
    pager->SetTouchOff(true);
    touch(TouchPhase::Moved, {20, kFingerY});
    touch(TouchPhase::Ended, {20, kFingerY});
    frames(kSettleFrames);
    EXPECT_EQ(pager->position(), Point(-50, 0));
    EXPECT_EQ(pager->currentPage(), 1);

    touch(TouchPhase::Began, {250, kFingerY});  // the touch-down is still recorded
    EXPECT_EQ(pager->touchStartX(), 250);
    touch(TouchPhase::Ended, {250, kFingerY});

    pager->SetTouchOff(false);
    flick(200, 50);
    frames(kSettleFrames);
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_EQ(pager->position(), Point(-320, 0));
}

TEST_F(PageScrollTest, WhichPageChangesOnlyAtRestOnAWholeWindowStep) {
    PageScrollLayer* pager = makePager(6);
    settleOn(pager, 6);
    EXPECT_EQ(Which_Page, 6);
    pager->moveToPage(4);
    frames(5);  // moving: the last page at rest still stands
    EXPECT_EQ(Which_Page, 6);
    frames(kSettleFrames);
    EXPECT_EQ(Which_Page, 4);
    touch(TouchPhase::Began, {200, kFingerY});
    touch(TouchPhase::Moved, {130, kFingerY});
    EXPECT_EQ(Which_Page, 4);
}

TEST_F(PageScrollTest, WithAnOffsetOnlyPageOneIsEverRecognised) {
    PageScrollLayer* pager = makePager(3, 20);
    EXPECT_EQ(Which_Page, 1);
    settleOn(pager, 2);
    EXPECT_EQ(pager->position(), Point(-300, 0));
    Which_Page = 5;  // a value no page of this row can give
    frames(1);
    settleOn(pager, 3);
    EXPECT_EQ(pager->position(), Point(-600, 0));
    EXPECT_EQ(Which_Page, 5);
    settleOn(pager, 1);
    EXPECT_EQ(Which_Page, 1);
}

}  // namespace
