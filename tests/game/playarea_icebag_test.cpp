// The ice bag: its start refuses while any flag of its guard list is raised or another page
// shows; on the forehead it rests 5 s with the room's touches off, the fever mark fading,
// then goes home with the reward and the "X-ray time" line, once; later uses no longer meet
// the forehead and show no arrow; let go short of the forehead it goes home unrewarded.

#include <gtest/gtest.h>

#include "GameState.h"
#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/RoomTest.h"

namespace {

using engine::TouchPhase;
using gametest::GuardCase;

bool parked(const engine::Node* node) {
    return node->position().x > 1000;
}

class IcebagGuardTest : public gametest::RoomTest,
                        public ::testing::WithParamInterface<GuardCase> {};

TEST_P(IcebagGuardTest, StartsOnlyWhenNoGuardFlagIsRaised) {
    const GuardCase& c = GetParam();
    PlayArea_1* room = enterTreatment();
    Which_Page = 3;
    if (c.raise) c.raise(*room);
    room->Shake_Action();
    if (c.raise) {
        EXPECT_EQ(room->Shake_Flag, 0);
        EXPECT_FALSE(logged("Shake detected"));
        EXPECT_TRUE(room->Icebag_Icon->isVisible());
        EXPECT_FALSE(room->Icebag_Use->isVisible());
    } else {
        EXPECT_EQ(room->Shake_Flag, 1);
        EXPECT_TRUE(logged("Shake detected"));
        EXPECT_FALSE(room->Icebag_Icon->isVisible());
        EXPECT_TRUE(room->Icebag_Use->isVisible());
        EXPECT_FALSE(parked(room->Hint_Arrow_2)) << "the arrow points the way";
        EXPECT_FALSE(room->Scrolling_View->isDragEnabled()) << "the panel is locked";
    }
}

const GuardCase kGuardCases[] = {
    {"Free", nullptr},
    {"OtherPage", [](PlayArea_1&) { Which_Page = 2; }},
    {"Zoom", [](PlayArea_1& r) { r.Zoom_Open = 1; }},
    {"Injection", [](PlayArea_1& r) { r.Injection_Flag = 1; }},
    {"DesignMenu", [](PlayArea_1& r) { r.Design_Menu_Open = 1; }},
    {"Toys", [](PlayArea_1& r) { r.Toy_Flag = 10; }},
    {"Plaster", [](PlayArea_1& r) { r.Plaster_Flag = 1; }},
    {"Oxygen", [](PlayArea_1& r) { r.Oxygen_Flag = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, IcebagGuardTest, ::testing::ValuesIn(kGuardCases),
                         gametest::CaseName());

class IcebagTest : public gametest::RoomTest {
protected:
    // The panel on page 3, the bag taken by a press on its icon.
    PlayArea_1* bagInHand() {
        PlayArea_1* room = enterTreatmentOnPage(3);
        return takeBag(room);
    }
    PlayArea_1* takeBag(PlayArea_1* room) {
        touchAt(TouchPhase::Began, room->Icebag_Icon);
        frames(2);
        EXPECT_EQ(room->Shake_Flag, 1);
        return room;
    }
    // The bag laid on the forehead, the finger lifted (a lift the room does not see).
    PlayArea_1* bagOnForehead() {
        PlayArea_1* room = bagInHand();
        touchAt(TouchPhase::Moved, room->Icebag_Target);
        EXPECT_EQ(room->Shake_Flag, 2);
        touchAt(TouchPhase::Ended, room->Icebag_Target);
        return room;
    }
};

TEST_F(IcebagTest, OnTheForeheadTheBagRestsFiveSecondsWithTheRoomsTouchesOff) {
    PlayArea_1* room = bagOnForehead();
    EXPECT_EQ(room->Shake_Flag, 2) << "the lift was not seen";
    EXPECT_FALSE(room->isTouchEnabled());
    EXPECT_TRUE(room->Tool_In_Use);
    EXPECT_EQ(played("ice bag.m4a"), 1);
    EXPECT_TRUE(parked(room->Hint_Arrow_2));
    EXPECT_TRUE(room->Fever_Particle->isActive());
    const engine::Point forehead = room->Icebag_Target->position();
    EXPECT_FLOAT_EQ(room->Icebag_Use->position().x, forehead.x);
    EXPECT_FLOAT_EQ(room->Icebag_Use->position().y, forehead.y - 30 * PlayArea_1::fitY());

    runFor(3.0);  // halfway through the fever mark's six seconds
    EXPECT_GT(room->Fever_Mark->opacity(), 100);
    EXPECT_LT(room->Fever_Mark->opacity(), 155);
    EXPECT_EQ(room->Shake_Flag, 2);
    EXPECT_FALSE(Injury_Complete[10]);

    runFor(2.0);
    EXPECT_EQ(room->Shake_Flag, 3) << "on its way home";
    EXPECT_FALSE(room->Fever_Particle->isActive());
    EXPECT_FALSE(room->isTouchEnabled());
    runFor(0.35);
    EXPECT_EQ(room->Shake_Flag, 0);
    EXPECT_TRUE(room->isTouchEnabled());
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    EXPECT_FALSE(room->Tool_In_Use);
    EXPECT_TRUE(Injury_Complete[10]);
    EXPECT_EQ(played("x ray time.m4a"), 1);
    EXPECT_EQ(played("partical.m4a"), 1) << "the praise";
    EXPECT_FALSE(room->Fever_Mark->isVisible());
    EXPECT_TRUE(room->Icebag_Icon->isVisible());
    EXPECT_TRUE(parked(room->Icebag_Use));
}

TEST_F(IcebagTest, ALaterUseMissesTheForeheadAndIsNotRewardedAgain) {
    PlayArea_1* room = bagOnForehead();
    runFor(5.5);
    ASSERT_TRUE(Injury_Complete[10]);

    takeBag(room);
    EXPECT_TRUE(parked(room->Hint_Arrow_2)) << "no arrow any more";
    touchAt(TouchPhase::Moved, room->Icebag_Target);
    EXPECT_EQ(room->Shake_Flag, 1) << "no hit";
    EXPECT_TRUE(room->isTouchEnabled());
    EXPECT_EQ(room->Icebag_Use->position(), room->Icebag_Target->position()) << "carried about";
    touchAt(TouchPhase::Ended, room->Icebag_Target);
    runFor(0.35);
    EXPECT_EQ(room->Shake_Flag, 0);
    EXPECT_EQ(played("ice bag.m4a"), 1);
    EXPECT_EQ(played("x ray time.m4a"), 1);
    EXPECT_EQ(played("partical.m4a"), 1);
}

TEST_F(IcebagTest, LetGoShortOfTheForeheadTheBagGoesHomeUnrewarded) {
    PlayArea_1* room = bagInHand();
    const engine::Point away{60, 300};
    touchAt(TouchPhase::Moved, away);
    touchAt(TouchPhase::Ended, away);
    EXPECT_TRUE(parked(room->Hint_Arrow_2));
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    runFor(0.35);
    EXPECT_EQ(room->Shake_Flag, 0);
    EXPECT_TRUE(room->Icebag_Icon->isVisible());
    EXPECT_TRUE(parked(room->Icebag_Use));
    EXPECT_FALSE(room->Icebag_Done);
    EXPECT_FALSE(Injury_Complete[10]);
    EXPECT_EQ(played("x ray time.m4a"), 0);
    EXPECT_TRUE(room->Fever_Mark->isVisible());
}

// A second finger holding the X-ray viewer is lifted while the bag rests and the room sees
// nothing; the bag's way home must still send the viewer back.
TEST_F(IcebagTest, AToolHeldWhileTheBagRestsIsReleasedWhenTouchesComeBack) {
    PlayArea_1* room = enterTreatmentOnPage(3);
    room->Xray_Action();
    ASSERT_EQ(room->Xray_Flag, 1);
    room->Shake_Action();
    ASSERT_EQ(room->Shake_Flag, 1);
    touchAt(TouchPhase::Began, {10, 10}, 2);  // the viewer's finger
    touchAt(TouchPhase::Began, room->Icebag_Target);
    touchAt(TouchPhase::Moved, room->Icebag_Target);
    ASSERT_EQ(room->Shake_Flag, 2);
    touchAt(TouchPhase::Ended, {10, 10}, 2);
    runFor(5.35);
    EXPECT_EQ(room->Shake_Flag, 0);
    runFor(0.35);
    EXPECT_EQ(room->Xray_Flag, 0) << "the viewer went home";
}

}  // namespace
