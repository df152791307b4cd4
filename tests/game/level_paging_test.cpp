// The level screen's pages: page 1 arrives 0.5 s after the screen is built, swipes slide
// the pages in and out, and swipes towards a page that is not there change nothing.

#include <gtest/gtest.h>

#include "GameState.h"
#include "kit/ORPLayer.h"
#include "screens/LevelScreen.h"
#include "support/GameTest.h"

namespace {
using gametest::view;

constexpr double kWindowWidth = 320, kWindowHeight = 480;

// Where a script's design point lands on the screen (window points, y down).
class LevelPagingTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        screen = runScreen<LevelScreen>();  // entered: t = 1/60 s
        ASSERT_NE(screen, nullptr);
    }

    // A quick drag: down, three frames, up; the gesture layer sees a swipe when it is
    // longer than 30 % of the window.
    void drag(double fromX, double fromY, double toX, double toY) {
        director().queueTouch(engine::TouchPhase::Began, 1, view(fromX, fromY));
        frames(3);
        director().queueTouch(engine::TouchPhase::Moved, 1, view(toX, toY));
        frames(1);
        director().queueTouch(engine::TouchPhase::Ended, 1, view(toX, toY));
        frames(1);
    }
    void swipeLeft() { drag(600, 500, 150, 500); }   // finger travels to smaller x
    void swipeRight() { drag(150, 500, 600, 500); }  // finger travels to larger x

    // Where a page layer stands, in design units.
    engine::Point pageAt(int page) const {
        const engine::Point at = screen->pageLayer(page)->fetchPosition();
        return {at.x * 768 / static_cast<float>(kWindowWidth),
                at.y * 1024 / static_cast<float>(kWindowHeight)};
    }
    void expectPages(float page1X, float page2X) const {
        EXPECT_NEAR(pageAt(1).x, page1X, 0.01f);
        EXPECT_NEAR(pageAt(2).x, page2X, 0.01f);
        EXPECT_FLOAT_EQ(pageAt(1).y, 0);
        EXPECT_FLOAT_EQ(pageAt(2).y, 0);
    }

    LevelScreen* screen = nullptr;
};

TEST_F(LevelPagingTest, PageOneArrivesHalfASecondInWhilePageTwoParksOnTheRight) {
    EXPECT_EQ(screen->pageIndex(), 0);
    EXPECT_EQ(screen->shownPage(), 0);
    EXPECT_EQ(screen->pageLayer(1)->contentSize(), engine::Size(160, 240));
    runUntil(0.1);
    EXPECT_FLOAT_EQ(pageAt(1).x, -1200);
    EXPECT_GT(pageAt(2).x, -1200);  // page 2 set off to the right at once

    runUntil(0.45);
    EXPECT_EQ(screen->shownPage(), 0);
    runUntil(0.55);
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_EQ(screen->shownPage(), 1);
    runUntil(1.15);  // a 0.6 s slide
    expectPages(0, 1200);
}

TEST_F(LevelPagingTest, SwipesSlideThePagesAndIgnoreAnAbsentPage) {
    runUntil(1.2);
    swipeLeft();
    EXPECT_EQ(screen->pageIndex(), 2);
    EXPECT_EQ(screen->shownPage(), 2);
    frames(40);
    expectPages(-1200, 0);

    swipeLeft();  // no page 3
    EXPECT_EQ(screen->pageIndex(), 2);
    frames(40);
    expectPages(-1200, 0);

    swipeRight();
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_EQ(screen->shownPage(), 1);
    frames(40);
    expectPages(0, 1200);

    swipeRight();  // no page 0
    EXPECT_EQ(screen->pageIndex(), 1);
    frames(40);
    expectPages(0, 1200);
}

TEST_F(LevelPagingTest, VerticalSwipesNeverPage) {
    runUntil(1.2);
    drag(400, 900, 400, 100);
    drag(400, 100, 400, 900);
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_EQ(screen->shownPage(), 1);
    frames(40);
    expectPages(0, 1200);
}

TEST_F(LevelPagingTest, ASwipeBeforeTheFirstPageBringsPageOneInEarly) {
    runUntil(0.1);  // the back button is still popping up
    swipeLeft();
    EXPECT_EQ(screen->pageIndex(), 1);
    EXPECT_EQ(screen->shownPage(), 1);
    runUntil(director().now() + 0.6);
    EXPECT_FLOAT_EQ(pageAt(1).x, 0);
    runUntil(1.2);
    expectPages(0, 1200);
}

// A second swipe before the first page's own arrival time must not bring page 1 back over
// page 2: the screen would show page 2 while taps choose from page 1.
TEST_F(LevelPagingTest, TwoSwipesBeforeTheFirstPageLeavePageTwoAlone) {
    runUntil(0.1);
    swipeLeft();
    swipeLeft();
    EXPECT_EQ(screen->pageIndex(), 2);
    runUntil(1.5);
    EXPECT_EQ(screen->pageIndex(), 2);
    EXPECT_EQ(screen->shownPage(), 2);
    expectPages(-1200, 0);
}

TEST_F(LevelPagingTest, ASwipeDuringTheSlideTurnsBothPagesFromWhereTheyAre) {
    runUntil(0.75);  // page 1 is half way in, page 2 still parking
    const engine::Point page1Before = pageAt(1);
    ASSERT_LT(page1Before.x, -100);
    ASSERT_GT(page1Before.x, -1100);
    swipeLeft();
    EXPECT_EQ(screen->pageIndex(), 2);
    EXPECT_EQ(screen->shownPage(), 2);
    const float page1Turned = pageAt(1).x;
    frames(1);
    EXPECT_LT(pageAt(1).x, page1Turned);  // heading back out from where it was
    runUntil(director().now() + 0.6);
    expectPages(-1200, 0);
}

}  // namespace
