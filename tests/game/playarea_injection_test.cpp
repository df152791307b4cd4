// The injection: its start refuses while any flag of its guard list is raised or another
// page shows; on the arm, only finger moves that go both left and down push the plunger;
// ten such moves bring it to y 392 and the eleventh completes the push with the reward, the
// puncture mark fading and the syringe put away; a second injection shows the mark again
// and is not rewarded again; a finger lifted short of the arm puts the syringe away.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameState.h"
#include "kit/ORPImage.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/RoomTest.h"

namespace {

using gametest::GuardCase;

using engine::TouchPhase;


class InjectionGuardTest : public gametest::RoomTest,
                           public ::testing::WithParamInterface<GuardCase> {};

TEST_P(InjectionGuardTest, StartsOnlyWhenNoGuardFlagIsRaised) {
    const GuardCase& c = GetParam();
    PlayArea_1* room = enterTreatment();
    Which_Page = 3;
    if (c.raise) c.raise(*room);
    room->Injection_Action();
    if (c.raise) {
        EXPECT_EQ(room->Injection_Flag, 0);
        EXPECT_FALSE(logged("Injection detected"));
        EXPECT_TRUE(room->Injection_Icon->isVisible());
        EXPECT_FALSE(room->Injection_Part[0]->isVisible());
    } else {
        EXPECT_EQ(room->Injection_Flag, 1);
        EXPECT_TRUE(logged("Injection detected"));
        EXPECT_FALSE(room->Injection_Icon->isVisible());
        EXPECT_TRUE(room->Injection_Indication->isVisible());
        EXPECT_FALSE(room->Scrolling_View->isDragEnabled()) << "the panel is locked";
    }
}

const GuardCase kGuardCases[] = {
    {"Free", nullptr},
    {"OtherPage", [](PlayArea_1&) { Which_Page = 2; }},
    {"Zoom", [](PlayArea_1& r) { r.Zoom_Open = 1; }},
    {"IceBag", [](PlayArea_1& r) { r.Shake_Flag = 1; }},
    {"DesignMenu", [](PlayArea_1& r) { r.Design_Menu_Open = 1; }},
    {"Toys", [](PlayArea_1& r) { r.Toy_Flag = 10; }},
    {"Plaster", [](PlayArea_1& r) { r.Plaster_Flag = 1; }},
    {"Oxygen", [](PlayArea_1& r) { r.Oxygen_Flag = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, InjectionGuardTest, ::testing::ValuesIn(kGuardCases),
                         gametest::CaseName());

class InjectionTest : public gametest::RoomTest {
protected:
    // The panel on page 3, the syringe taken by a press on its icon.
    PlayArea_1* syringeInHand() {
        PlayArea_1* room = enterTreatmentOnPage(3);
        touchAt(TouchPhase::Began, room->Injection_Icon);
        frames(2);
        EXPECT_EQ(room->Injection_Flag, 1);
        return room;
    }

    // Dragged onto the mark (the needle is 70 above the finger), then the push area touched.
    PlayArea_1* readyToPush() {
        PlayArea_1* room = syringeInHand();
        const engine::Point mark = windowPoint(room->Injection_Mark);
        touchAt(TouchPhase::Moved, {mark.x, mark.y - 70 * PlayArea_1::fitY()});
        EXPECT_EQ(room->Injection_Flag, 2);
        touchAt(TouchPhase::Ended, {mark.x, mark.y});
        frames(30);  // the syringe has settled on the arm
        pushAt = windowPoint(room->Injection_Push_Area);
        touchAt(TouchPhase::Began, pushAt);
        EXPECT_EQ(room->Injection_Flag, 3);
        return room;
    }

    // One finger move from the last one by (dx, dy) window points, y up.
    void moveBy(float dx, float dy) {
        pushAt = {pushAt.x + dx, pushAt.y + dy};
        touchAt(TouchPhase::Moved, pushAt);
    }

    static engine::Point windowPoint(const engine::Node* node) {
        return node->parent()->convertToWorldSpace(node->position());
    }
    static bool parked(const engine::Node* node) { return node->position().x > 1000; }

    engine::Point pushAt;
};

TEST_F(InjectionTest, TheMarkReachedTheSyringeSettlesOnTheArmAndThePatientProtests) {
    PlayArea_1* room = syringeInHand();
    const engine::Point mark = windowPoint(room->Injection_Mark);
    touchAt(TouchPhase::Moved, {mark.x, mark.y - 200 * PlayArea_1::fitY()});
    EXPECT_EQ(room->Injection_Flag, 1) << "short of the mark";
    touchAt(TouchPhase::Moved, {mark.x, mark.y - 70 * PlayArea_1::fitY()});
    EXPECT_EQ(room->Injection_Flag, 2);
    EXPECT_TRUE(room->Tool_In_Use);
    EXPECT_EQ(played("no i don't want it.m4a"), 1);
    EXPECT_FALSE(room->Injection_Indication->isVisible());
    frames(31);
    const engine::Point body = PlayArea_1::design(530, 392);
    const engine::Point plunger = PlayArea_1::design(580, 422);
    EXPECT_FLOAT_EQ(room->Injection_Part[0]->position().x, body.x);
    EXPECT_FLOAT_EQ(room->Injection_Part[0]->position().y, body.y);
    EXPECT_FLOAT_EQ(room->Injection_Part[2]->position().x, plunger.x);
    EXPECT_FLOAT_EQ(room->Injection_Part[2]->position().y, plunger.y);
    EXPECT_FLOAT_EQ(room->Injection_Part[4]->rotation(), -120.0f);
}

struct MoveCase {
    const char* name;
    float dx, dy;  // window points, y up
    bool counts;
};

class InjectionPushTest : public InjectionTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(InjectionPushTest, OnlyAMoveBothLeftAndDownPushesThePlunger) {
    const MoveCase& c = GetParam();
    PlayArea_1* room = readyToPush();
    const ORPImage* plunger = room->Injection_Part[2];
    const ORPImage* liquid = room->Injection_Part[1];
    const engine::Point before = plunger->position();
    const float scaleX = liquid->scaleX(), scaleY = liquid->scaleY();

    moveBy(c.dx, c.dy);
    const float fx = PlayArea_1::fitX(), fy = PlayArea_1::fitY();
    if (c.counts) {
        EXPECT_FLOAT_EQ(plunger->position().x, before.x - 5 * fx);
        EXPECT_FLOAT_EQ(plunger->position().y, before.y - 3 * fy);
        EXPECT_FLOAT_EQ(liquid->scaleY(), scaleY - 0.09f * fx);
        EXPECT_FLOAT_EQ(liquid->scaleX(), scaleX - 0.02f * fy);
    } else {
        EXPECT_EQ(plunger->position().x, before.x);
        EXPECT_EQ(plunger->position().y, before.y);
        EXPECT_EQ(liquid->scaleX(), scaleX);
        EXPECT_EQ(liquid->scaleY(), scaleY);
    }
    EXPECT_EQ(room->Injection_Flag, 3);
}

const MoveCase kMoveCases[] = {
    {"LeftOnly", -4, 0, false},
    {"DownOnly", 0, -4, false},
    {"LeftAndDown", -4, -4, true},
    {"RightAndUp", 4, 4, false},
};

INSTANTIATE_TEST_SUITE_P(Moves, InjectionPushTest, ::testing::ValuesIn(kMoveCases),
                         gametest::CaseName());

TEST_F(InjectionTest, TenMovesReach392AndTheEleventhCompletesThePush) {
    PlayArea_1* room = readyToPush();
    for (int i = 0; i < 10; ++i)
        moveBy(-2, -2);
    EXPECT_FLOAT_EQ(room->Injection_Part[2]->position().y, PlayArea_1::design(0, 392).y);
    EXPECT_EQ(room->Injection_Flag, 3) << "at 392, not yet in";
    EXPECT_FALSE(Injury_Complete[9]);

    moveBy(-2, -2);
    EXPECT_EQ(room->Injection_Flag, 0);
    EXPECT_TRUE(Injury_Complete[9]);
    EXPECT_TRUE(room->Injection_Done);
    EXPECT_FALSE(room->Tool_In_Use);
    EXPECT_EQ(played("Injection.m4a"), 1);
    EXPECT_EQ(played("partical.m4a"), 1) << "the praise";
    EXPECT_FALSE(room->Injection_Part[1]->isVisible()) << "the liquid is in";
    EXPECT_TRUE(room->Injection_Mark->isVisible());
    EXPECT_EQ(room->Injection_Mark->opacity(), 255);

    frames(6);  // 0.1 s: the syringe jumps away, the icon still waits
    EXPECT_FALSE(room->Injection_Icon->isVisible());
    frames(8);
    for (const ORPImage* part : room->Injection_Part)
        EXPECT_TRUE(parked(part));
    EXPECT_TRUE(room->Injection_Icon->isVisible());
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());

    frames(60 * 5);  // halfway through the mark's ten seconds
    EXPECT_GT(room->Injection_Mark->opacity(), 100);
    EXPECT_LT(room->Injection_Mark->opacity(), 155);
    frames(60 * 5);
    EXPECT_EQ(room->Injection_Mark->opacity(), 0);
}

// The fade of the first mark ends at nothing; the second mark must show again all the same.
// Pushes while the syringe still settles on the arm: its move keeps the plunger where it
// goes, but each push shrinks the liquid, which must stop at nothing, not turn inside out.
TEST_F(InjectionTest, PushesBeforeTheSyringeSettlesShrinkTheLiquidToNothingAtMost) {
    PlayArea_1* room = syringeInHand();
    const engine::Point mark = windowPoint(room->Injection_Mark);
    touchAt(TouchPhase::Moved, {mark.x, mark.y - 70 * PlayArea_1::fitY()});
    ASSERT_EQ(room->Injection_Flag, 2);
    touchAt(TouchPhase::Ended, mark);
    frames(26);  // the plunger rises past 392 on its way up
    pushAt = windowPoint(room->Injection_Push_Area);
    touchAt(TouchPhase::Began, pushAt);
    ASSERT_EQ(room->Injection_Flag, 3);
    const ORPImage* liquid = room->Injection_Part[1];
    for (int i = 0; i < 30 && room->Injection_Flag == 3; ++i) {
        moveBy(-1, -1);
        EXPECT_GE(liquid->scaleX(), 0.0f);
        EXPECT_GE(liquid->scaleY(), 0.0f);
    }
}

TEST_F(InjectionTest, ASecondInjectionShowsTheMarkAgainWithoutASecondReward) {
    PlayArea_1* room = readyToPush();
    for (int i = 0; i < 11; ++i)
        moveBy(-2, -2);
    ASSERT_TRUE(Injury_Complete[9]);
    frames(60 * 11);
    ASSERT_EQ(room->Injection_Mark->opacity(), 0);
    Injury_Complete[9] = false;  // so that a second tick would show

    const engine::Point mark = windowPoint(room->Injection_Mark);
    touchAt(TouchPhase::Ended, mark);
    touchAt(TouchPhase::Began, room->Injection_Icon);
    frames(2);
    ASSERT_EQ(room->Injection_Flag, 1);
    touchAt(TouchPhase::Moved, {mark.x, mark.y - 70 * PlayArea_1::fitY()});
    touchAt(TouchPhase::Ended, mark);
    frames(30);
    touchAt(TouchPhase::Began, pushAt);
    ASSERT_EQ(room->Injection_Flag, 3);
    for (int i = 0; i < 11; ++i)
        moveBy(-2, -2);

    EXPECT_EQ(room->Injection_Flag, 0);
    EXPECT_EQ(played("Injection.m4a"), 2);
    EXPECT_TRUE(room->Injection_Mark->isVisible());
    EXPECT_EQ(room->Injection_Mark->opacity(), 255);
    frames(60);
    EXPECT_GT(room->Injection_Mark->opacity(), 200) << "fading over ten seconds again";
    EXPECT_FALSE(Injury_Complete[9]);
    EXPECT_EQ(played("partical.m4a"), 1);
}

TEST_F(InjectionTest, AFingerLiftedShortOfTheArmPutsTheSyringeAway) {
    PlayArea_1* room = syringeInHand();
    const engine::Point away{60, 300};
    touchAt(TouchPhase::Moved, away);
    touchAt(TouchPhase::Ended, away);
    EXPECT_EQ(room->Injection_Flag, 0);
    EXPECT_FALSE(room->Tool_In_Use);
    EXPECT_FALSE(room->Injection_Indication->isVisible());
    EXPECT_TRUE(parked(room->Hint_Arrow_2));
    frames(14);
    for (const ORPImage* part : room->Injection_Part)
        EXPECT_TRUE(parked(part));
    EXPECT_TRUE(room->Injection_Icon->isVisible());
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    EXPECT_FALSE(room->Injection_Mark->isVisible()) << "no puncture without the push";
    EXPECT_FALSE(Injury_Complete[9]);
}

}  // namespace
