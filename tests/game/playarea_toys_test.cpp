// The toy strip: the toy box opens it only from panel page 4 and only once; a swipe turns
// the page forward from exactly 200 design units and back from exactly 250, on every page,
// following only the swipe's first direction and never from the cancel line up; a swipe
// never selects, a still tap does, and the chosen toy wobbles in and ends upright; touches
// come back after the strip's arrival with a tool held before it released; the close button
// parks the strip and leaves the toy.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "GameState.h"
#include "engine/core/Director.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/RoomTest.h"

namespace {

using gametest::GuardCase;

using engine::TouchPhase;

constexpr int kOpen = 10;
constexpr int kSnapFrames = 15;  // the 0.2 s snap and a little
constexpr const char* kSelectionSound = "all selection tool sound.m4a";

// A design point in window points (y up), scaled in double precision and rounded once, as
// script touches are.
engine::Point windowAt(double designX, double designY) {
    return {static_cast<float>(designX * 320 / 768), static_cast<float>(designY * 480 / 1024)};
}

class ToyStripTest : public gametest::RoomTest {
protected:
    // The room on panel page 4 with the strip open and its arrival over.
    PlayArea_1* openStrip() {
        PlayArea_1* room = enterTreatmentOnPage(4);
        room->Toy_Action();
        frames(95);
        EXPECT_EQ(room->Toy_Flag, kOpen);
        EXPECT_TRUE(room->isTouchEnabled());
        return room;
    }

    // The strip resting on a page, as a snap leaves it.
    static void restOn(PlayArea_1& room, int page) {
        room.Toy_Page_Index = page;
        room.Toy_Panel->stopAllActions();
        room.Toy_Panel->setPosition(pageX(page), 0);
    }

    static float pageX(int page) {
        return PlayArea_1::design(-768.0f * static_cast<float>(page - 1), 0).x;
    }

    // Down, one move by units design units (negative: left), up there; the snap runs out.
    void swipe(double fromX, double y, double units) {
        touchAt(TouchPhase::Began, windowAt(fromX, y));
        touchAt(TouchPhase::Moved, windowAt(fromX + units, y));
        touchAt(TouchPhase::Ended, windowAt(fromX + units, y));
        frames(kSnapFrames);
    }

    void tapAtDesign(double x, double y) {
        touchAt(TouchPhase::Began, windowAt(x, y));
        touchAt(TouchPhase::Ended, windowAt(x, y));
    }
};

// ---- opening ----


class ToyStripOpenTest : public ToyStripTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ToyStripOpenTest, OpensOnlyFromPageFourAndOnlyOnce) {
    const GuardCase& c = GetParam();
    PlayArea_1* room = enterTreatmentOnPage(4);
    if (c.raise) c.raise(*room);
    room->Toy_Action();
    frames(95);
    if (c.raise) {
        EXPECT_FALSE(logged("Toy detected"));
        EXPECT_EQ(played(kSelectionSound), 0);
        EXPECT_EQ(room->Toy_Panel->position(), PlayArea_1::design(-2376, 0));
        EXPECT_TRUE(room->Scrolling_View->isVisible());
        return;
    }
    EXPECT_EQ(room->Toy_Flag, kOpen);
    EXPECT_TRUE(logged("Toy detected"));
    EXPECT_TRUE(logged("Toy Flag = 10 "));
    EXPECT_TRUE(room->Toy_Panel->isVisible());
    EXPECT_EQ(room->Toy_Panel->position(), engine::Point(0, 0));
    EXPECT_EQ(room->Toy_Panel->zOrder(), 100);
    EXPECT_EQ(room->Toy_Page_Index, 1);
    EXPECT_FALSE(room->Scrolling_View->isVisible());
    EXPECT_FALSE(room->Scrolling_View->isDragEnabled());
    EXPECT_TRUE(room->Toy_Close_Menu->isVisible());
    EXPECT_TRUE(room->Toy_Close_Menu->isTouchEnabled());
    EXPECT_TRUE(room->Toy_Close_Button->isEnabled());
}

const GuardCase kGuardCases[] = {
    {"Free", nullptr},
    {"OtherPage", [](PlayArea_1&) { Which_Page = 3; }},
    {"AlreadyOpen", [](PlayArea_1& r) { r.Toy_Flag = kOpen; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, ToyStripOpenTest, ::testing::ValuesIn(kGuardCases),
                         gametest::CaseName());

TEST_F(ToyStripTest, TheStripArrivesUntouchedAndReleasesAToolHeldBeforeIt) {
    PlayArea_1* room = enterTreatmentOnPage(4);
    room->stethoscope_Action();  // a second finger holds the stethoscope
    ASSERT_EQ(room->Stethoscope_Flag, 1);
    room->Toy_Action();
    EXPECT_FALSE(room->isTouchEnabled());
    frames(85);
    EXPECT_FALSE(room->isTouchEnabled()) << "still arriving at 1.4 s";
    frames(10);
    EXPECT_TRUE(room->isTouchEnabled());
    EXPECT_EQ(room->Stethoscope_Flag, 0) << "its lifting was lost while touches were off";
}

// ---- paging ----

struct PagingCase {
    const char* name;
    int page;
    double fromX;  // design units; a multiple of 12 is a whole number of points
    double units;  // negative: a left swipe
    int expectedPage;
};
void PrintTo(const PagingCase& c, std::ostream* os) {
    *os << c.name;
}

class ToyStripPagingTest : public ToyStripTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(ToyStripPagingTest, TurnsAtTheThresholdAndSnapsBackShortOfIt) {
    const PagingCase& c = GetParam();
    PlayArea_1* room = openStrip();
    restOn(*room, c.page);
    swipe(c.fromX, 60, c.units);
    EXPECT_EQ(room->Toy_Page_Index, c.expectedPage);
    EXPECT_EQ(room->Toy_Panel->position(), engine::Point(pageX(c.expectedPage), 0));
    EXPECT_EQ(room->Toy_Drag_State, 1) << "a snap";
    EXPECT_FALSE(room->Toy_Dragged_Left || room->Toy_Dragged_Right);
}

// Touch-downs where one rounding of each side would miss the exact threshold.
const PagingCase kPagingCases[] = {
    {"Page1Left200", 1, 720, -200, 2},  {"Page1Left199", 1, 720, -199, 1},
    {"Page2Left200", 2, 528, -200, 3},  {"Page2Left199", 2, 528, -199, 2},
    {"Page3LeftFar", 3, 720, -500, 3},  {"Page1RightFar", 1, 120, 500, 1},
    {"Page2Right250", 2, 372, 250, 1},  {"Page2Right249", 2, 372, 249, 2},
    {"Page3Right250", 3, 480, 250, 2},  {"Page3Right249", 3, 480, 249, 3},
    {"Page2LeftShort", 2, 384, -10, 2}, {"Page3RightShort", 3, 384, 10, 3},
};

INSTANTIATE_TEST_SUITE_P(Table, ToyStripPagingTest, ::testing::ValuesIn(kPagingCases),
                         gametest::CaseName());

// At every whole-point touch-down: forward at 200 and not 199, back at 250 and not 249.
TEST_F(ToyStripTest, EveryWholePointTouchDownMeetsTheThresholdsExactly) {
    PlayArea_1* room = openStrip();
    for (int fromX = 204; fromX <= 768; fromX += 12) {
        for (const auto& [units, page] : {std::pair{-199.0, 1}, {-200.0, 2}}) {
            SCOPED_TRACE("left from " + std::to_string(fromX) + " by " + std::to_string(units));
            restOn(*room, 1);
            swipe(fromX, 60, units);
            EXPECT_EQ(room->Toy_Page_Index, page);
        }
    }
    for (int fromX = 0; fromX <= 516; fromX += 12) {
        for (const auto& [units, page] : {std::pair{249.0, 2}, {250.0, 1}}) {
            SCOPED_TRACE("right from " + std::to_string(fromX) + " by " + std::to_string(units));
            restOn(*room, 2);
            swipe(fromX, 60, units);
            EXPECT_EQ(room->Toy_Page_Index, page);
        }
    }
}

TEST_F(ToyStripTest, TheStripFollowsOnlyTheSwipesFirstDirection) {
    PlayArea_1* room = openStrip();
    restOn(*room, 2);
    touchAt(TouchPhase::Began, windowAt(384, 60));
    touchAt(TouchPhase::Moved, windowAt(484, 60));  // right first
    const float followed = room->Toy_Panel->position().x;
    EXPECT_LT(pageX(2), followed);
    touchAt(TouchPhase::Moved, windowAt(84, 60));  // then 300 units left of the touch-down
    EXPECT_EQ(room->Toy_Panel->position().x, followed);
    EXPECT_FALSE(room->Toy_Dragged_Left);
    touchAt(TouchPhase::Ended, windowAt(84, 60));
    frames(kSnapFrames);
    EXPECT_EQ(room->Toy_Page_Index, 2) << "judged by the 100 units right, not the 300 left";
}

struct CancelCase {
    const char* name;
    double y;
    bool follows;
};
void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class ToyStripCancelTest : public ToyStripTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ToyStripCancelTest, ASwipeFromTheCancelLineUpDoesNotScroll) {
    const CancelCase& c = GetParam();
    PlayArea_1* room = openStrip();
    touchAt(TouchPhase::Began, windowAt(720, c.y));
    touchAt(TouchPhase::Moved, windowAt(420, c.y));
    EXPECT_EQ(room->Toy_Panel->position().x != 0, c.follows);
    EXPECT_EQ(room->Toy_Drag_State, c.follows ? 10 : 1);
    touchAt(TouchPhase::Ended, windowAt(420, c.y));
    frames(kSnapFrames);
    EXPECT_EQ(room->Toy_Page_Index, c.follows ? 2 : 1);
    EXPECT_EQ(room->Toy_Drag_State, c.follows ? 1 : 100);
}

const CancelCase kCancelCases[] = {
    {"Below", 119, true},
    {"OnTheLine", 120, false},
    {"Above", 200, false},
};

INSTANTIATE_TEST_SUITE_P(Lines, ToyStripCancelTest, ::testing::ValuesIn(kCancelCases),
                         gametest::CaseName());

// ---- choosing a toy ----

TEST_F(ToyStripTest, ASwipeNeverSelectsAndTheNextTouchDownRearmsTheTap) {
    PlayArea_1* room = openStrip();
    touchAt(TouchPhase::Began, windowAt(384, 100));  // on toy 2
    touchAt(TouchPhase::Moved, windowAt(383, 100));
    touchAt(TouchPhase::Ended, windowAt(384, 100));
    frames(kSnapFrames);
    EXPECT_FALSE(logged("Toy Selected 2"));
    EXPECT_FALSE(room->Toy_Big[1]->isVisible());

    tapAtDesign(384, 100);
    EXPECT_TRUE(logged("Toy Selected 2"));
    EXPECT_EQ(played("toy_2.m4a"), 1);
    EXPECT_TRUE(room->Toy_Big[1]->isVisible());
}

TEST_F(ToyStripTest, ACancelledSwipeStillSelectsWhereItIsLifted) {
    PlayArea_1* room = openStrip();
    touchAt(TouchPhase::Began, windowAt(384, 130));  // toy 2, above the cancel line
    touchAt(TouchPhase::Moved, windowAt(334, 130));
    EXPECT_EQ(room->Toy_Panel->position().x, 0);
    touchAt(TouchPhase::Ended, windowAt(334, 130));
    EXPECT_TRUE(logged("Toy Selected 2"));
}

TEST_F(ToyStripTest, OnlyTheShownPagesThumbnailsAnswer) {
    PlayArea_1* room = openStrip();
    restOn(*room, 3);
    tapAtDesign(100, 116);  // toy 7 where toy 1 would be
    EXPECT_TRUE(logged("Toy Selected 7"));
    EXPECT_FALSE(logged("Toy Selected 1"));
    EXPECT_TRUE(room->Toy_Big[6]->isVisible());
}

// The wobble turns to 10, -20 and back to 0 degrees: it ends upright every time.
TEST_F(ToyStripTest, TheChosenToyGrowsInWobblesAndEndsUpright) {
    PlayArea_1* room = openStrip();
    for (const int round : {1, 2}) {
        SCOPED_TRACE(round);
        tapAtDesign(647, 107);  // toy 3
        const ORPImage* big = room->Toy_Big[2];
        EXPECT_FALSE(room->isTouchEnabled());
        frames(50);
        EXPECT_FLOAT_EQ(big->scale(), PlayArea_1::fitAverage());
        EXPECT_FLOAT_EQ(big->rotation(), 0);
        EXPECT_FALSE(room->isTouchEnabled()) << "0.9 s untouched";
        frames(6);
        EXPECT_TRUE(room->isTouchEnabled());
        EXPECT_EQ(big->zOrder(), 5);
        EXPECT_EQ(room->Front_Part->zOrder(), 6);
        EXPECT_EQ(room->Panel_Bg->zOrder(), 7);
    }
    EXPECT_EQ(played("toy_3.m4a"), 2);
}

TEST_F(ToyStripTest, ANewToyReplacesTheLastOne) {
    PlayArea_1* room = openStrip();
    tapAtDesign(100, 100);  // toy 1
    frames(60);
    tapAtDesign(384, 100);  // toy 2
    EXPECT_FALSE(room->Toy_Big[0]->isVisible());
    EXPECT_TRUE(room->Toy_Big[1]->isVisible());
}

// ---- closing ----

TEST_F(ToyStripTest, CloseParksTheStripBringsThePanelBackAndLeavesTheToy) {
    PlayArea_1* room = openStrip();
    tapAtDesign(384, 100);
    frames(60);
    room->Toy_Close();
    EXPECT_EQ(room->Toy_Flag, 0);
    EXPECT_EQ(played("Button.m4a"), 2) << "the skip's and the close's";
    EXPECT_FALSE(room->Toy_Panel->isVisible());
    EXPECT_EQ(room->Toy_Panel->position(), PlayArea_1::design(-2376, 0));
    EXPECT_TRUE(room->Scrolling_View->isVisible());
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    EXPECT_FALSE(room->Toy_Close_Menu->isVisible());
    EXPECT_FALSE(room->Toy_Close_Menu->isTouchEnabled());
    EXPECT_FALSE(room->Toy_Close_Button->isEnabled());
    EXPECT_TRUE(room->Toy_Big[1]->isVisible());

    tapAtDesign(384, 100);
    EXPECT_EQ(played("toy_2.m4a"), 1) << "the strip is shut";
    room->Toy_Close();
    EXPECT_EQ(played("Button.m4a"), 2) << "a second close does nothing";
}

}  // namespace
