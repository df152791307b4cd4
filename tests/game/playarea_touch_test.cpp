// The treatment room's touch dispatch: every branch whose condition holds runs within the
// same event, in the fixed order, so a later branch sees what an earlier one changed; the
// stand and the frog share a touch-down; the frog hops home at the touch end.

#include <gtest/gtest.h>

#include "GameState.h"
#include "engine/core/Director.h"
#include "kit/ORPButton.h"
#include "kit/ORPImage.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/GameTest.h"

namespace {

using gametest::view;

class PlayAreaTouchTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        room = runScreen<PlayArea_1>();
        ASSERT_NE(room, nullptr);
        room->SkipAction();
        frames(60);  // the panel has slid in and rests on page 1
    }

    void touch(engine::TouchPhase phase, double designX, double designY) {
        director().queueTouch(phase, 1, view(designX, designY));
        frames(1);
    }

    PlayArea_1* room = nullptr;
};

TEST_F(PlayAreaTouchTest, TwoDraggedToolsBothFollowTheFingerInOneMove) {
    room->Stethoscope_Flag = 1;
    room->Thermometer_Flag = 1;
    touch(engine::TouchPhase::Began, 700, 700);
    touch(engine::TouchPhase::Moved, 650, 720);

    const engine::Point finger = PlayArea_1::design(650, 720);
    EXPECT_NEAR(room->Stethoscope_Use->position().x, finger.x, 0.01);
    EXPECT_NEAR(room->Stethoscope_Use->position().y, finger.y, 0.01);
    EXPECT_NEAR(room->Thermometer_Icon->position().x, room->Page1_Touch.x, 0.01);
    EXPECT_NEAR(room->Thermometer_Icon->position().y, room->Page1_Touch.y, 0.01);
    EXPECT_EQ(room->Stethoscope_Flag, 1) << "far from the chest: still dragging";
    EXPECT_EQ(room->Thermometer_Flag, 1) << "far from the mouth: still dragging";
}

TEST_F(PlayAreaTouchTest, TwoDraggedToolsAreBothReleasedByOneTouchEnd) {
    room->Stethoscope_Flag = 1;
    room->Thermometer_Flag = 1;
    room->Tool_In_Use = true;
    touch(engine::TouchPhase::Began, 700, 700);
    touch(engine::TouchPhase::Ended, 700, 700);

    EXPECT_EQ(room->Thermometer_Flag, 0);
    EXPECT_EQ(room->Stethoscope_Flag, 0);
    EXPECT_FALSE(room->Tool_In_Use);
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled()) << "the panel is released";
    const engine::Point parked = PlayArea_1::design(10000, 10000);
    EXPECT_NEAR(room->Stethoscope_Use->position().x, parked.x, 0.01);
}

// The eyes go home at a touch end only while no tool is in use; the thermometer's release,
// earlier in the same touch end, is what clears Tool_In_Use. A measuring thermometer keeps
// the tool in use, and the eyes stay where they were.
TEST_F(PlayAreaTouchTest, AReleaseLetsTheLaterFaceBranchOfTheSameTouchEndRun) {
    for (const int thermometer : {2, 1}) {  // the release schedules a normal face: last
        SCOPED_TRACE(thermometer == 1 ? "dragging" : "measuring");
        room->Thermometer_Flag = thermometer;
        room->Tool_In_Use = true;
        const engine::Point aside = room->Eyeball_L_Home + engine::Point{30, 30};
        room->Eyeball_L->setPosition(aside);
        touch(engine::TouchPhase::Began, 700, 700);
        touch(engine::TouchPhase::Ended, 700, 700);
        frames(30);
        const engine::Point expected = thermometer == 1 ? room->Eyeball_L_Home : aside;
        EXPECT_NEAR(room->Eyeball_L->position().x, expected.x, 0.01);
        EXPECT_NEAR(room->Eyeball_L->position().y, expected.y, 0.01);
    }
}

TEST_F(PlayAreaTouchTest, ALiftedFingerOnAToolThatHasHitItsTargetChangesNothing) {
    room->Thermometer_Flag = 2;  // measuring
    room->Scrolling_View->SetTouchOff(true);
    touch(engine::TouchPhase::Began, 700, 700);
    touch(engine::TouchPhase::Ended, 700, 700);

    EXPECT_EQ(room->Thermometer_Flag, 2);
    EXPECT_FALSE(room->Scrolling_View->isDragEnabled());
}

TEST_F(PlayAreaTouchTest, ATouchOnTheStandWhereTheFrogOverlapsStartsOnlyTheStethoscope) {
    touch(engine::TouchPhase::Began, 100, 370);
    EXPECT_EQ(room->Stethoscope_Flag, 1);
    EXPECT_EQ(room->Frog_Tapped, 0);
}

// The stand and the frog share one touch-down branch: the stand first, the frog otherwise,
// each behind its own guards.
TEST_F(PlayAreaTouchTest, TheStandAndTheFrogStartOnlyWhenTheirGuardsAreDown) {
    constexpr engine::Point kStand{100, 370}, kFrog{130, 460};  // the frog overlaps the stand
    const struct {
        const char* name;
        engine::Point at;
        int32_t PlayArea_1::*guard;
        int32_t stethoscope, frog;  // the flags after the touch-down
    } cases[] = {
        {"stand while listening", kStand, &PlayArea_1::Stethoscope_Flag, 1, 1},
        {"stand with the syrup out", kStand, &PlayArea_1::Syrup_Flag, 0, 1},
        {"stand under the design menu", kStand, &PlayArea_1::Design_Menu_Open, 0, 0},
        {"frog under the design menu", kFrog, &PlayArea_1::Design_Menu_Open, 0, 0},
        {"frog while brushing", kFrog, &PlayArea_1::Toothpaste_Flag, 0, 0},
        {"frog while cutting nails", kFrog, &PlayArea_1::Nailcutter_Flag, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        room->Stethoscope_Flag = 0;
        room->Frog_Tapped = 0;
        room->*c.guard = 1;
        director().queueTouch(engine::TouchPhase::Began, 1, view(c.at.x, c.at.y));
        frames(1);
        EXPECT_EQ(room->Stethoscope_Flag, c.stethoscope);
        EXPECT_EQ(room->Frog_Tapped, c.frog);
        room->*c.guard = 0;
        room->Frog_Tapped = 0;  // no hop at the lift
        room->Stethoscope_Flag = 0;
        director().queueTouch(engine::TouchPhase::Ended, 1, view(c.at.x, c.at.y));
        frames(1);
    }
}

// A touch on the closed bottle opens it; only a later touch tips it.
TEST_F(PlayAreaTouchTest, TheBottleOpensOnOneTouchAndTipsOnTheNext) {
    const engine::Point bottle = room->Syrup_Bottle->position();
    const engine::Point at{bottle.x * 768 / 320, bottle.y * 1024 / 480};
    touch(engine::TouchPhase::Began, at.x, at.y);
    EXPECT_EQ(room->Syrup_Flag, 1);
    touch(engine::TouchPhase::Ended, at.x, at.y);
    touch(engine::TouchPhase::Began, at.x, at.y);
    EXPECT_EQ(room->Syrup_Flag, 2);
}

// Release the panel frees the panel and the gear at once; the normal face a second later
// is what ends the tool's hold on the patient.
TEST_F(PlayAreaTouchTest, ReleasingThePanelFreesItAtOnceAndThePatientASecondLater) {
    room->Scrolling_View->SetTouchOff(true);
    room->SettingHide();
    room->Tool_In_Use = true;
    room->Release_Panel();
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    EXPECT_TRUE(room->Setting_Menu->isVisible());
    frames(55);
    EXPECT_TRUE(room->Tool_In_Use);
    frames(10);
    EXPECT_FALSE(room->Tool_In_Use);
}

TEST_F(PlayAreaTouchTest, TheFrogTappedHopsHomeAtTheTouchEnd) {
    touch(engine::TouchPhase::Began, 130, 460);
    EXPECT_EQ(room->Frog_Tapped, 1);
    EXPECT_EQ(room->Stethoscope_Flag, 0);
    room->Frog->setPosition(0, 0);
    touch(engine::TouchPhase::Ended, 130, 460);
    EXPECT_EQ(room->Frog_Tapped, 0);
    frames(40);  // the 0.5 s jump
    EXPECT_NEAR(room->Frog->position().x, room->Frog_Home.x, 0.01);
    EXPECT_NEAR(room->Frog->position().y, room->Frog_Home.y, 0.01);
}

TEST_F(PlayAreaTouchTest, TheRewardTicksItsTreatmentAndPraises) {
    engine::Trace::instance().startCapture();
    room->Reward(5);
    EXPECT_TRUE(Injury_Complete[5]);
    EXPECT_FALSE(Injury_Complete[4]);
    frames(1);
    EXPECT_FALSE(traced("effect").empty()) << "the appreciation voice";
}

}  // namespace
