// The oxygen mask: a touch on it refuses while any tool of its guard list is active; the
// mask stays on with the room's touches off for the whole 8 s; only the first use is
// rewarded; a tool held by another finger meanwhile goes home when the mask comes off.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "GameState.h"
#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/RoomTest.h"

namespace {

using gametest::GuardCase;

using engine::TouchPhase;

constexpr int kMaskOnFrames = 8 * 60;

class PlayAreaOxygenTest : public gametest::RoomTest {
protected:
    // A tap on the mask hanging on the machine; once the mask is on, the lifting is unheard.
    void touchMask(PlayArea_1& room, int finger = 1) {
        touchAt(TouchPhase::Began, room.Oxygen_Mask, finger);
        touchAt(TouchPhase::Ended, room.Oxygen_Mask, finger);
    }
};


class PlayAreaOxygenGuardTest : public PlayAreaOxygenTest,
                                public ::testing::WithParamInterface<GuardCase> {};

TEST_P(PlayAreaOxygenGuardTest, TheMaskGoesOnOnlyWhenNoGuardedToolIsActive) {
    PlayArea_1* room = enterTreatment();
    const GuardCase& c = GetParam();
    if (c.raise) c.raise(*room);
    const int32_t before = room->Oxygen_Flag;
    touchMask(*room);
    if (c.raise) {
        EXPECT_EQ(room->Oxygen_Flag, before);
        EXPECT_TRUE(room->Oxygen_Mask->isVisible());
        EXPECT_FALSE(room->Oxygen_Mask_Use->isVisible());
        EXPECT_TRUE(room->isTouchEnabled());
        EXPECT_EQ(played("Oxygen Mask.m4a"), 0);
    } else {
        EXPECT_EQ(room->Oxygen_Flag, 1);
        EXPECT_TRUE(room->Tool_In_Use);
        EXPECT_FALSE(room->Oxygen_Mask->isVisible());
        EXPECT_TRUE(room->Oxygen_Mask_Use->isVisible());
        EXPECT_TRUE(room->Oxygen_Particle->isActive());
        EXPECT_FALSE(room->isTouchEnabled());
        EXPECT_EQ(played("Oxygen Mask.m4a"), 1);
    }
}

const GuardCase kGuardCases[] = {
    {"Free", nullptr},
    {"Syrup", [](PlayArea_1& r) { r.Syrup_Flag = 1; }},
    {"Thermometer", [](PlayArea_1& r) { r.Thermometer_Flag = 2; }},
    {"Stethoscope", [](PlayArea_1& r) { r.Stethoscope_Flag = 2; }},
    {"Cream", [](PlayArea_1& r) { r.Cream_Flag = 1; }},
    {"Toothbrush", [](PlayArea_1& r) { r.Toothpaste_Flag = 1; }},
    {"Zoom", [](PlayArea_1& r) { r.Zoom_Open = 1; }},
    {"Dropper", [](PlayArea_1& r) { r.Dropper_Flag = 1; }},
    {"Toys", [](PlayArea_1& r) { r.Toy_Flag = 10; }},
    {"OxygenItself", [](PlayArea_1& r) { r.Oxygen_Flag = 1; }},
    {"Injection", [](PlayArea_1& r) { r.Injection_Flag = 1; }},
    {"IceBag", [](PlayArea_1& r) { r.Shake_Flag = 1; }},
    {"NailCutter", [](PlayArea_1& r) { r.Nailcutter_Flag = 1; }},
    {"Music", [](PlayArea_1& r) { r.Music_Flag = 1; }},
    {"DesignMenu", [](PlayArea_1& r) { r.Design_Menu_Open = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, PlayAreaOxygenGuardTest, ::testing::ValuesIn(kGuardCases),
                         gametest::CaseName());

TEST_F(PlayAreaOxygenTest, TouchesStayOffForTheWholeEightSecondsAndTheFirstUseIsRewarded) {
    PlayArea_1* room = enterTreatment();
    touchMask(*room);
    ASSERT_EQ(room->Oxygen_Flag, 1);
    for (int frame = 1; frame < kMaskOnFrames - 2; ++frame) {
        frames(1);
        ASSERT_FALSE(room->isTouchEnabled()) << "frame " << frame;
        ASSERT_EQ(room->Oxygen_Flag, 1) << "frame " << frame;
    }
    EXPECT_FALSE(Injury_Complete[4]);
    frames(4);
    EXPECT_TRUE(room->isTouchEnabled());
    EXPECT_EQ(room->Oxygen_Flag, 0);
    EXPECT_FALSE(room->Tool_In_Use);
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    EXPECT_TRUE(Injury_Complete[4]);
    EXPECT_TRUE(room->Oxygen_Done);
    EXPECT_EQ(played("partical.m4a"), 1);
    EXPECT_TRUE(room->Oxygen_Mask->isVisible());
    EXPECT_FALSE(room->Oxygen_Mask_Use->isVisible());
    EXPECT_FALSE(room->Oxygen_Particle->isActive());
}

TEST_F(PlayAreaOxygenTest, ASecondUseReplaysTheMaskWithoutAReward) {
    PlayArea_1* room = enterTreatment();
    touchMask(*room);
    frames(kMaskOnFrames + 2);
    ASSERT_EQ(played("partical.m4a"), 1);

    touchMask(*room);
    EXPECT_EQ(room->Oxygen_Flag, 1);
    EXPECT_FALSE(room->isTouchEnabled());
    EXPECT_EQ(played("Oxygen Mask.m4a"), 2);
    frames(kMaskOnFrames + 2);
    EXPECT_EQ(room->Oxygen_Flag, 0);
    EXPECT_TRUE(room->isTouchEnabled());
    EXPECT_EQ(played("partical.m4a"), 1) << "no second reward";
}

// The spray is not on the mask's guard list, so a second finger may hold it meanwhile; its
// lifting during the 8 s is lost, and the mask's end sends it home instead.
TEST_F(PlayAreaOxygenTest, ASprayHeldByAnotherFingerGoesHomeWhenTheMaskComesOff) {
    PlayArea_1* room = enterTreatment();
    touchAt(TouchPhase::Began, room->Spray_Icon, 2);
    frames(1);
    ASSERT_EQ(room->Spray_Flag, 1);
    touchMask(*room, 1);
    ASSERT_EQ(room->Oxygen_Flag, 1);
    touchAt(TouchPhase::Ended, room->Spray_Icon, 2);
    EXPECT_EQ(room->Spray_Flag, 1) << "lifted unheard";
    frames(kMaskOnFrames + 2);
    EXPECT_EQ(room->Spray_Flag, 0);
    EXPECT_FALSE(room->Spray_Particle->isActive());
    EXPECT_TRUE(room->isTouchEnabled());
}

}  // namespace
