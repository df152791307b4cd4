// The treatment room's touch dispatch: every branch whose condition holds runs within the
// same event, in the fixed order, so a later branch sees what an earlier one changed; the
// stand and the frog share a touch-down; the frog hops home at the touch end.

#include <gtest/gtest.h>

#include "GameState.h"
#include "engine/core/Director.h"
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
