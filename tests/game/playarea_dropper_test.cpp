// The eye dropper: its start refuses while any flag of its guard list is raised or another
// page shows; each of the first two drops takes 70 of the eye's redness, stopping at
// nothing; one eye treated gives no reward, the second eye in a second use gives it; after
// both, a new use points nowhere, meets no eye, and goes home when the finger lifts.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "GameState.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/RoomTest.h"

namespace {

using gametest::GuardCase;

using engine::TouchPhase;


class DropperGuardTest : public gametest::RoomTest,
                         public ::testing::WithParamInterface<GuardCase> {};

TEST_P(DropperGuardTest, StartsOnlyWhenNoGuardFlagIsRaised) {
    const GuardCase& c = GetParam();
    PlayArea_1* room = enterTreatment();
    Which_Page = 2;
    if (c.raise) c.raise(*room);
    room->Dropper_Action();
    if (c.raise) {
        EXPECT_EQ(room->Dropper_Flag, 0);
        EXPECT_FALSE(logged("Dropper detected"));
        EXPECT_FALSE(room->Dropper_Shadow->isVisible());
        EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    } else {
        EXPECT_EQ(room->Dropper_Flag, 1);
        EXPECT_TRUE(logged("Dropper detected"));
        EXPECT_TRUE(room->Dropper_Shadow->isVisible()) << "the left eye's target";
        EXPECT_GT(room->Hint_Arrow_2->runningActionCount(), 0u);
        EXPECT_FALSE(room->Scrolling_View->isDragEnabled()) << "the panel is locked";
    }
}

const GuardCase kGuardCases[] = {
    {"Free", nullptr},
    {"OtherPage", [](PlayArea_1&) { Which_Page = 1; }},
    {"Toothbrush", [](PlayArea_1& r) { r.Toothpaste_Flag = 1; }},
    {"Zoom", [](PlayArea_1& r) { r.Zoom_Open = 1; }},
    {"Cream", [](PlayArea_1& r) { r.Cream_Flag = 1; }},
    {"Toys", [](PlayArea_1& r) { r.Toy_Flag = 10; }},
    {"Oxygen", [](PlayArea_1& r) { r.Oxygen_Flag = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, DropperGuardTest, ::testing::ValuesIn(kGuardCases),
                         gametest::CaseName());

struct RednessCase {
    const char* name;
    bool leftEye;
    uint8_t before, after;
};

class DropperRednessTest : public gametest::RoomTest,
                           public ::testing::WithParamInterface<RednessCase> {};

TEST_P(DropperRednessTest, ADropTakesSeventyOfTheRednessAndStopsAtNothing) {
    const RednessCase& c = GetParam();
    PlayArea_1* room = enterTreatment();
    ORPImage* treated = c.leftEye ? room->Eye_Injury_L : room->Eye_Injury_R;
    ORPImage* other = c.leftEye ? room->Eye_Injury_R : room->Eye_Injury_L;
    (c.leftEye ? room->Eye_Drop_Left : room->Eye_Drop_Right) = 1;
    treated->setOpacity(c.before);
    room->Dropper_Flag = 3;

    room->Dropper_Flag_Set();
    EXPECT_EQ(room->Dropper_Flag, 4);
    EXPECT_EQ(treated->opacity(), c.after);
    EXPECT_EQ(other->opacity(), 255) << "the other eye keeps its redness";
}

const RednessCase kRednessCases[] = {
    {"FirstDrop", true, 255, 185},         {"SecondDrop", true, 185, 115},
    {"RightEye", false, 255, 185},         {"ExactlySeventyLeft", true, 70, 0},
    {"LessThanSeventyLeft", false, 40, 0},
};

INSTANTIATE_TEST_SUITE_P(Redness, DropperRednessTest, ::testing::ValuesIn(kRednessCases),
                         gametest::CaseName());

class DropperTest : public gametest::RoomTest {
protected:
    // A press on the icon takes the dropper.
    void take(PlayArea_1& room) {
        touchAt(TouchPhase::Began, room.Dropper_Icon);
        frames(2);
        ASSERT_EQ(room.Dropper_Flag, 1);
    }
    // The finger moves so that the probe, 60 above it, is over that point of the room.
    void probeOver(PlayArea_1& room, engine::Point at) {
        const engine::Point window = room.convertToWorldSpace(at);
        finger = {window.x, window.y - 60 * PlayArea_1::fitY()};
        touchAt(TouchPhase::Moved, finger);
    }

    // One whole use: to the next eye's shadow, three squeezes, and home.
    void treatNextEye(PlayArea_1& room) {
        take(room);
        probeOver(room, room.Dropper_Shadow->position());
        ASSERT_EQ(room.Dropper_Flag, 2);
        touchAt(TouchPhase::Ended, finger);
        frames(30);  // over the eye
        for (const int flag : {2, 4, 6}) {
            ASSERT_EQ(room.Dropper_Flag, flag);
            touchAt(TouchPhase::Began, room.Dropper_Use);
            EXPECT_EQ(room.Dropper_Flag, flag + 1);
            touchAt(TouchPhase::Ended, room.Dropper_Use);
            frames(flag == 6 ? 60 * 3 : 60 * 2);
        }
        EXPECT_EQ(room.Dropper_Flag, 0);
    }

    engine::Point finger;
};

TEST_F(DropperTest, OneEyeGivesNoRewardAndTheSecondEyeInASecondUseGivesIt) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    treatNextEye(*room);
    EXPECT_EQ(room->Eye_Drop_Left, 2);
    EXPECT_EQ(room->Eye_Drop_Right, 0);
    EXPECT_EQ(room->Eye_Injury_L->opacity(), 0) << "the redness is gone";
    EXPECT_EQ(room->Eye_Injury_R->opacity(), 255);
    EXPECT_EQ(played("drop.m4a"), 3);
    EXPECT_EQ(played("this eye drops are helping.m4a"), 1);
    EXPECT_FALSE(Injury_Complete[6]);
    EXPECT_EQ(played("partical.m4a"), 0);
    EXPECT_TRUE(room->Dropper_Icon->isVisible());
    EXPECT_FALSE(room->Dropper_Use->isVisible());
    EXPECT_FLOAT_EQ(room->Dropper_Use->rotation(), 0.0f) << "turned over and back upright";
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());

    treatNextEye(*room);
    EXPECT_FLOAT_EQ(room->Dropper_Shadow->position().x, PlayArea_1::design(404, 0).x);
    EXPECT_EQ(room->Eye_Injury_R->opacity(), 0);
    EXPECT_TRUE(Injury_Complete[6]);
    EXPECT_EQ(played("partical.m4a"), 1);
    EXPECT_EQ(room->Eye_Drop_Left, 10);
    EXPECT_EQ(room->Eye_Drop_Right, 10);
}

TEST_F(DropperTest, AfterBothEyesANewUsePointsNowhereMeetsNoEyeAndGoesHome) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    treatNextEye(*room);
    treatNextEye(*room);
    ASSERT_TRUE(Injury_Complete[6]);
    const engine::Point home = room->Dropper_Icon->position();

    take(*room);
    probeOver(*room, room->Dropper_Shadow->position());
    EXPECT_EQ(room->Dropper_Flag, 1) << "no eye is left to hit";
    EXPECT_FALSE(room->Dropper_Shadow->isVisible());
    EXPECT_EQ(room->Hint_Arrow_2->runningActionCount(), 0u);
    EXPECT_GT(room->Hint_Arrow_2->position().x, 1000.0f) << "the arrow stays parked";
    probeOver(*room, PlayArea_1::design(282, 672));  // the left eye's place

    EXPECT_EQ(room->Dropper_Flag, 1);

    touchAt(TouchPhase::Ended, finger);
    EXPECT_EQ(room->Dropper_Flag, 0);
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    frames(19);
    EXPECT_FLOAT_EQ(room->Dropper_Icon->position().x, home.x);
    EXPECT_FLOAT_EQ(room->Dropper_Icon->position().y, home.y);
    EXPECT_EQ(room->Eye_Drop_Left, 10);
    EXPECT_EQ(room->Eye_Drop_Right, 10);
}

// A child squeezes as soon as the dropper is over the finger, while it still turns over,
// and touches the dropper's empty place on the panel, which its press still watches: the
// use goes on, and the next use hangs upright.
TEST_F(DropperTest, AnEarlySqueezeAndAPressOnTheHiddenIconKeepTheUseAndTheTurnWhole) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    take(*room);
    probeOver(*room, room->Dropper_Shadow->position());
    ASSERT_EQ(room->Dropper_Flag, 2);
    touchAt(TouchPhase::Ended, finger);
    touchAt(TouchPhase::Began, room->Dropper_Use);
    ASSERT_EQ(room->Dropper_Flag, 3) << "squeezed during the flight";
    touchAt(TouchPhase::Ended, room->Dropper_Use);
    const engine::Point panelPlace = room->Tool_Page[1]->convertToWorldSpace(
        PlayArea_1::design(384, 142 + static_cast<float>(room->Y_Offset)));
    touchAt(TouchPhase::Began, panelPlace, 2);
    frames(2);
    touchAt(TouchPhase::Ended, panelPlace, 2);
    EXPECT_EQ(room->Dropper_Flag, 3) << "the use under way is not started over";
    EXPECT_EQ(room->Eye_Drop_Left, 1);
    EXPECT_EQ(room->Eye_Drop_Right, 0);
    frames(60 * 2);
    for (const int flag : {4, 6}) {
        ASSERT_EQ(room->Dropper_Flag, flag);
        touchAt(TouchPhase::Began, room->Dropper_Use);
        touchAt(TouchPhase::Ended, room->Dropper_Use);
        frames(flag == 6 ? 60 * 3 : 60 * 2);
    }
    ASSERT_EQ(room->Dropper_Flag, 0);

    take(*room);
    probeOver(*room, room->Dropper_Shadow->position());
    ASSERT_EQ(room->Dropper_Flag, 2);
    frames(40);  // the whole flight
    EXPECT_FLOAT_EQ(room->Dropper_Use->rotation(), -180.0f) << "turned over from upright";
}

}  // namespace
