// The scar cream: the press on the tube refuses while any flag of its guard list is raised
// or another page shows; the arrow points at the first scar still to cream in the order
// 2, 1, 3, 4, 5; each use creams one scar; the voice line comes once, after the third, and
// the reward with the fifth; a tube dropped short of every scar goes home.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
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

constexpr float kProbeDx = 70;           // the probe sits this far left of the finger
constexpr float kArrowBesideScar = 100;  // the arrow ends this far left of its scar
constexpr int kArrowPointedFrames = 45;  // the arrow has reached its target and pauses
constexpr int kUseFrames = 150;          // squeeze 1 s, put away 0.9 s later, and a margin
constexpr const char* kVoiceLine = "I think my scares will go off.m4a";

class PlayAreaCreamTest : public gametest::RoomTest {
protected:
    // Where the finger puts the probe onto a scar, in the scar's layer's space, which the
    // room's hit check compares with the probe's.
    static engine::Point fingerOnScar(const PlayArea_1& room, int scar) {
        const engine::Point at = room.Cut_Injury[static_cast<std::size_t>(scar)]->position();
        return {at.x + kProbeDx * PlayArea_1::fitX(), at.y};
    }

    static bool arrowPointsAt(const PlayArea_1& room, int scar) {
        const engine::Point at = room.Cut_Injury[static_cast<std::size_t>(scar)]->position();
        const engine::Point arrow = room.Hint_Arrow_2->position();
        return std::abs(arrow.x - (at.x - kArrowBesideScar * PlayArea_1::fitX())) < 0.5f &&
               std::abs(arrow.y - at.y) < 0.5f;
    }

    // The rest of one use after the press: onto the scar, lifted, the tube squeezed, and
    // time to wipe and put the tube away.
    void creamScar(PlayArea_1& room, int scar) {
        touchAt(TouchPhase::Moved, fingerOnScar(room, scar));
        touchAt(TouchPhase::Ended, fingerOnScar(room, scar));
        ASSERT_EQ(room.Cream_Flag, 2) << "the tube waits on scar " << scar;
        ASSERT_EQ(room.Cream_Scar_Index, scar);
        touchAt(TouchPhase::Began, room.Cream_Tube);
        touchAt(TouchPhase::Ended, room.Cream_Tube);
        frames(kUseFrames);
    }
};


class PlayAreaCreamGuardTest : public PlayAreaCreamTest,
                               public ::testing::WithParamInterface<GuardCase> {};

TEST_P(PlayAreaCreamGuardTest, ThePressStartsOnlyWhenNoGuardFlagIsRaised) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    ASSERT_EQ(Which_Page, 2);
    const GuardCase& c = GetParam();
    if (c.raise) c.raise(*room);
    const int32_t before = room->Cream_Flag;
    room->Cream_Action();
    if (c.raise) {
        EXPECT_EQ(room->Cream_Flag, before);
        EXPECT_FALSE(logged("Cream detected"));
        EXPECT_EQ(played("tube for scar.m4a"), 0);
        EXPECT_TRUE(room->Scrolling_View->isDragEnabled()) << "the panel stays free";
    } else {
        EXPECT_EQ(room->Cream_Flag, 1);
        EXPECT_TRUE(logged("Cream detected"));
        EXPECT_EQ(played("tube for scar.m4a"), 1);
        EXPECT_FALSE(room->Scrolling_View->isDragEnabled()) << "the panel locked";
    }
}

const GuardCase kGuardCases[] = {
    {"Free", nullptr},
    {"OtherPage", [](PlayArea_1&) { Which_Page = 1; }},
    {"Syrup", [](PlayArea_1& r) { r.Syrup_Flag = 1; }},
    {"Thermometer", [](PlayArea_1& r) { r.Thermometer_Flag = 1; }},
    {"Stethoscope", [](PlayArea_1& r) { r.Stethoscope_Flag = 1; }},
    {"CreamOnAScar", [](PlayArea_1& r) { r.Cream_Flag = 2; }},
    {"Toothbrush", [](PlayArea_1& r) { r.Toothpaste_Flag = 1; }},
    {"Zoom", [](PlayArea_1& r) { r.Zoom_Open = 1; }},
    {"Dropper", [](PlayArea_1& r) { r.Dropper_Flag = 1; }},
    {"Toys", [](PlayArea_1& r) { r.Toy_Flag = 10; }},
    {"Oxygen", [](PlayArea_1& r) { r.Oxygen_Flag = 1; }},
    {"DesignMenu", [](PlayArea_1& r) { r.Design_Menu_Open = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, PlayAreaCreamGuardTest, ::testing::ValuesIn(kGuardCases),
                         gametest::CaseName());

// Which scar the arrow picks depends on which are done, not on how many.
struct HintCase {
    const char* name;
    std::array<int32_t, 5> creamed;
    int target;  // -1: no arrow
};

class PlayAreaCreamHintTest : public PlayAreaCreamTest,
                              public ::testing::WithParamInterface<HintCase> {};

TEST_P(PlayAreaCreamHintTest, TheArrowPointsAtTheFirstScarStillToCream) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    const HintCase& c = GetParam();
    room->Scar_Creamed = c.creamed;
    room->Cream_Action();
    ASSERT_EQ(room->Cream_Flag, 1);
    frames(kArrowPointedFrames);
    if (c.target < 0) {
        EXPECT_GT(room->Hint_Arrow_2->position().x, 1000.0f) << "parked off-screen";
        EXPECT_EQ(room->Hint_Arrow_2->runningActionCount(), 0u);
    } else {
        EXPECT_TRUE(arrowPointsAt(*room, c.target));
        EXPECT_FLOAT_EQ(room->Hint_Arrow_2->rotation(), 270.0f);
    }
}

const HintCase kHintCases[] = {
    {"NoneCreamed", {0, 0, 0, 0, 0}, 1},
    {"OnlyTheFirstCreamed", {1, 0, 0, 0, 0}, 1},
    {"TheSecondCreamed", {0, 1, 0, 0, 0}, 0},
    {"SecondAndThirdCreamed", {0, 1, 1, 0, 0}, 0},
    {"FirstTwoCreamed", {1, 1, 0, 0, 0}, 2},
    {"AllButTheFourth", {1, 1, 1, 0, 1}, 3},
    {"AllButTheFifth", {1, 1, 1, 1, 0}, 4},
    {"AllRewarded", {10, 10, 10, 10, 10}, -1},
};

INSTANTIATE_TEST_SUITE_P(Hints, PlayAreaCreamHintTest, ::testing::ValuesIn(kHintCases),
                         gametest::CaseName());

// Five uses, each following the arrow: one scar each, the voice line once after the third,
// the reward only with the fifth.
struct CreamUse {
    int scar;
    int voiceLines;
    bool rewarded;
};

constexpr CreamUse kFiveUses[] = {
    {1, 0, false}, {0, 0, false}, {2, 1, false}, {3, 1, false}, {4, 1, true},
};

TEST_F(PlayAreaCreamTest, FiveUsesCreamOneScarEachAndTheFifthIsRewarded) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    for (const CreamUse& use : kFiveUses) {
        SCOPED_TRACE("scar " + std::to_string(use.scar));
        touchAt(TouchPhase::Began, room->Cream_Icon);
        frames(kArrowPointedFrames);
        ASSERT_EQ(room->Cream_Flag, 1);
        EXPECT_TRUE(arrowPointsAt(*room, use.scar));
        creamScar(*room, use.scar);

        EXPECT_EQ(room->Cream_Flag, 0);
        EXPECT_GT(room->Cut_Injury[static_cast<std::size_t>(use.scar)]->position().x, 1000.0f)
            << "wiped away and parked";
        EXPECT_EQ(played(kVoiceLine), use.voiceLines);
        EXPECT_EQ(Injury_Complete[5], use.rewarded);
        EXPECT_EQ(logged("Cream Completed"), use.rewarded);
        EXPECT_EQ(played("partical.m4a"), use.rewarded ? 1 : 0);
        EXPECT_TRUE(room->Cream_Icon->isVisible());
        EXPECT_FALSE(room->Cream_Tube->isVisible());
        EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
        EXPECT_FALSE(room->Tool_In_Use);
    }
    for (int32_t creamed : room->Scar_Creamed)
        EXPECT_EQ(creamed, 10);
}

TEST_F(PlayAreaCreamTest, ATubeDroppedShortOfEveryScarGoesHomeAndTheScarsStay) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    const engine::Point home = room->Cream_Icon->position();
    touchAt(TouchPhase::Began, room->Cream_Icon);
    frames(2);
    ASSERT_EQ(room->Cream_Flag, 1);
    const engine::Point aside{home.x + 40, home.y + 60};
    touchAt(TouchPhase::Moved, aside);
    touchAt(TouchPhase::Ended, aside);
    EXPECT_EQ(room->Cream_Flag, 0);
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    frames(20);  // the 0.3 s move home
    EXPECT_FLOAT_EQ(room->Cream_Icon->position().x, home.x);
    EXPECT_FLOAT_EQ(room->Cream_Icon->position().y, home.y);
    for (int32_t creamed : room->Scar_Creamed)
        EXPECT_EQ(creamed, 0);
}

}  // namespace
