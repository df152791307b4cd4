// The treatment room's first three tools: each start operation refuses while any flag of its
// guard list is raised (another tool, the toy strip, the oxygen mask, a zoom view, music, the
// help, or the panel on another page) and starts when none is; the thermometer, once in the
// mouth, runs its eight ticks to its reward; the stethoscope's reward comes 15.8 s after
// its hit, and its stand shows the way even when the start is refused; both start afresh
// when used again; a dropped spoon keeps its syrup; the help's pour leaves the syrup closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ProgressTimer.h"
#include "kit/ORPButton.h"
#include "kit/ORPImage.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/RoomTest.h"

namespace {

enum class Tool { Thermometer, Stethoscope, Syrup };

struct GuardCase {
    const char* name;
    Tool tool;
    std::function<void(PlayArea_1&)> raise;  // null: nothing raised, the start is accepted
};

void startTool(PlayArea_1& room, Tool tool) {
    switch (tool) {
        case Tool::Thermometer:
            room.Thermometer_Action();
            break;
        case Tool::Stethoscope:
            room.stethoscope_Action();
            break;
        case Tool::Syrup:
            room.Syrup_Action();
            break;
    }
}

int toolFlag(const PlayArea_1& room, Tool tool) {
    switch (tool) {
        case Tool::Thermometer:
            return room.Thermometer_Flag;
        case Tool::Stethoscope:
            return room.Stethoscope_Flag;
        case Tool::Syrup:
            return room.Syrup_Flag;
    }
    return -1;
}

// Whether the start went ahead: each accepted start moves its own flag to 1.
bool started(const PlayArea_1& room, Tool tool) {
    switch (tool) {
        case Tool::Thermometer:
            return room.Thermometer_Flag == 1 && room.Tool_In_Use;
        case Tool::Stethoscope:
            return room.Stethoscope_Flag == 1;
        case Tool::Syrup:
            return room.Syrup_Flag == 1 && room.Tool_In_Use;
    }
    return false;
}

class PlayAreaToolTest : public gametest::RoomTest {
protected:
    static bool lipsShow(const PlayArea_1& room, const std::string& file) {
        return showsPicture(room.Lips, file);
    }
};

class PlayAreaToolGuardTest : public PlayAreaToolTest,
                              public ::testing::WithParamInterface<GuardCase> {};

TEST_P(PlayAreaToolGuardTest, StartsOnlyWhenNoGuardFlagIsRaised) {
    const GuardCase& c = GetParam();
    PlayArea_1* room = enterTreatment();
    ASSERT_NE(room, nullptr);
    room->Tool_In_Use = false;
    if (c.raise) c.raise(*room);
    const int before = toolFlag(*room, c.tool);
    startTool(*room, c.tool);
    if (c.raise) {
        EXPECT_EQ(toolFlag(*room, c.tool), before) << "a refused start changes nothing";
        EXPECT_FALSE(room->Tool_In_Use);
    } else {
        EXPECT_TRUE(started(*room, c.tool));
    }
}

const GuardCase kGuardCases[] = {
    {"ThermometerFree", Tool::Thermometer, nullptr},
    {"ThermometerOtherPage", Tool::Thermometer, [](PlayArea_1&) { Which_Page = 2; }},
    {"ThermometerSyrup", Tool::Thermometer, [](PlayArea_1& r) { r.Syrup_Flag = 1; }},
    {"ThermometerZoom", Tool::Thermometer, [](PlayArea_1& r) { r.Zoom_Open = 1; }},
    {"ThermometerToys", Tool::Thermometer, [](PlayArea_1& r) { r.Toy_Flag = 10; }},
    {"ThermometerStethoscope", Tool::Thermometer, [](PlayArea_1& r) { r.Stethoscope_Flag = 1; }},
    {"ThermometerItself", Tool::Thermometer, [](PlayArea_1& r) { r.Thermometer_Flag = 2; }},
    {"ThermometerOxygen", Tool::Thermometer, [](PlayArea_1& r) { r.Oxygen_Flag = 1; }},
    {"StethoscopeFree", Tool::Stethoscope, nullptr},
    {"StethoscopeToys", Tool::Stethoscope, [](PlayArea_1& r) { r.Toy_Flag = 10; }},
    {"StethoscopeOxygen", Tool::Stethoscope, [](PlayArea_1& r) { r.Oxygen_Flag = 1; }},
    {"StethoscopeMusic", Tool::Stethoscope, [](PlayArea_1& r) { r.Music_Flag = 1; }},
    {"SyrupFree", Tool::Syrup, nullptr},
    {"SyrupOtherPage", Tool::Syrup, [](PlayArea_1&) { Which_Page = 3; }},
    {"SyrupZoom", Tool::Syrup, [](PlayArea_1& r) { r.Zoom_Open = 1; }},
    {"SyrupToys", Tool::Syrup, [](PlayArea_1& r) { r.Toy_Flag = 10; }},
    {"SyrupOxygen", Tool::Syrup, [](PlayArea_1& r) { r.Oxygen_Flag = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, PlayAreaToolGuardTest, ::testing::ValuesIn(kGuardCases),
                         gametest::CaseName());

std::string lipsFile(int frame) {
    return "char" + std::to_string(Character_Selected) + "_lips_" + std::to_string(frame) + ".png";
}

class PlayAreaThermometerTest : public PlayAreaToolTest {
protected:
    // Taken and put straight onto the mouth target: the first move meets it.
    static void intoTheMouth(PlayArea_1& room) {
        room.Thermometer_Action();
        ASSERT_EQ(room.Thermometer_Flag, 1);
        room.Page1_Touch = room.Thermometer_Target->position();
        room.Thermometer_Drag();
        ASSERT_EQ(room.Thermometer_Flag, 2);
    }
};

class PlayAreaStethoscopeTest : public PlayAreaToolTest {
protected:
    // Taken from the stand and put straight onto the chest target.
    static void ontoTheChest(PlayArea_1& room) {
        room.stethoscope_Action();
        ASSERT_EQ(room.Stethoscope_Flag, 1);
        room.Touch_Location = room.Stethoscope_Target->position();
        room.stethoscope_Drag();
        ASSERT_EQ(room.Stethoscope_Flag, 2);
    }
};

// The help holds the flag at 1, so its guard refuses the thermometer until the help is over;
// then a press on the icon, through its recognizer, takes it and opens the mouth.
TEST_F(PlayAreaThermometerTest, ThePressIsRefusedWhileTheHelpRunsAndAcceptedAfterIt) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    frames(30);
    room->Thermometer_Action();
    EXPECT_EQ(room->Thermometer_Flag, 1) << "still the help's hold";
    EXPECT_FALSE(logged("thermometer detected"));

    room->SkipAction();
    frames(60);  // the panel rests on page 1
    touchAt(engine::TouchPhase::Began, room->Thermometer_Icon);
    frames(2);
    EXPECT_TRUE(logged("thermometer detected"));
    EXPECT_EQ(room->Thermometer_Flag, 1);
    EXPECT_TRUE(room->Tool_In_Use);
    EXPECT_TRUE(lipsShow(*room, lipsFile(13)));
}

TEST_F(PlayAreaThermometerTest, EightTicksOneASecondThenTheReward) {
    PlayArea_1* room = enterTreatment();
    intoTheMouth(*room);
    EXPECT_FALSE(room->isTouchEnabled()) << "nothing interrupts the measurement";

    frames(60 * 7 + 30);  // 7.5 s: seven lines grown, the eighth still to come
    EXPECT_EQ(room->Thermometer_Line_Index, 7);
    EXPECT_EQ(room->Thermometer_Red_Line[7]->scale(), 0.0f);
    frames(60);  // 8.5 s: the eighth has grown and the index stays at 7
    EXPECT_EQ(room->Thermometer_Line_Index, 7);
    EXPECT_FLOAT_EQ(room->Thermometer_Red_Line[7]->scale(), 1.0f);
    EXPECT_FALSE(Injury_Complete[0]);

    frames(60 * 3);  // completion about 11.3 s after the hit
    EXPECT_TRUE(Injury_Complete[0]);
    EXPECT_EQ(room->Thermometer_Flag, 0);
    EXPECT_TRUE(room->isTouchEnabled());
}

// A finished measurement leaves eight grown lines and a swung gauge behind; the next start
// empties and straightens it, and the next completion is rewarded again.
TEST_F(PlayAreaThermometerTest, ASecondUseStartsFromAnEmptyGaugeAndIsRewardedAgain) {
    PlayArea_1* room = enterTreatment();
    intoTheMouth(*room);
    frames(60 * 12);
    ASSERT_EQ(room->Thermometer_Flag, 0);
    ASSERT_FLOAT_EQ(room->Thermometer_Red_Line[7]->scale(), 1.0f);
    Injury_Complete[0] = false;

    intoTheMouth(*room);
    EXPECT_EQ(room->Thermometer_Line_Index, 0);
    for (const ORPImage* line : room->Thermometer_Red_Line)
        EXPECT_EQ(line->scale(), 0.0f);
    EXPECT_EQ(room->Thermometer_Measure->rotation(), 0.0f);
    EXPECT_EQ(room->Thermometer_Red_Part->rotation(), 0.0f);
    frames(60 * 12);
    EXPECT_TRUE(Injury_Complete[0]);
    EXPECT_EQ(room->Thermometer_Flag, 0);
}

TEST_F(PlayAreaThermometerTest, AReleaseShortOfTheMouthSendsTheIconHomeInHalfASecond) {
    PlayArea_1* room = enterTreatment();
    const engine::Point home = room->Thermometer_Icon->position();
    room->Thermometer_Action();
    room->Page1_Touch = {home.x + 40, home.y + 40};
    room->Thermometer_Drag();
    ASSERT_EQ(room->Thermometer_Flag, 1);
    ASSERT_TRUE(lipsShow(*room, lipsFile(13)));
    room->Thermometer_Release();
    EXPECT_EQ(room->Thermometer_Flag, 0);
    EXPECT_TRUE(lipsShow(*room, lipsFile(14))) << "the normal lips again";
    frames(20);  // a third of a second: still on its way
    EXPECT_NE(room->Thermometer_Icon->position().x, home.x);
    frames(12);
    EXPECT_FLOAT_EQ(room->Thermometer_Icon->position().x, home.x);
    EXPECT_FLOAT_EQ(room->Thermometer_Icon->position().y, home.y);
}

TEST_F(PlayAreaStethoscopeTest, TheRewardComesFifteenPointEightSecondsAfterTheHit) {
    PlayArea_1* room = enterTreatment();
    ontoTheChest(*room);
    EXPECT_FALSE(room->Tool_In_Use) << "the face keeps following the finger";

    frames(60 * 11);  // five fills of 20 % at 2 to 10 s
    EXPECT_FLOAT_EQ(room->Heart_Progress->percentage(), 100.0f);
    frames(60 * 4 + 45);  // 15.75 s
    EXPECT_FALSE(Injury_Complete[2]);
    frames(6);  // 15.85 s
    EXPECT_TRUE(Injury_Complete[2]);
    EXPECT_EQ(room->Stethoscope_Flag, 0);
    EXPECT_TRUE(room->isTouchEnabled());
}

// The dispatch shows the way from the stand whatever the start decided: with music playing
// the start is refused, yet the hidden stethoscope follows the touch and the arrow runs.
// Without music the same touch takes it, and lifting the finger puts it back on the stand.
TEST_F(PlayAreaStethoscopeTest, TheStandShowsTheWayEvenWhenMusicRefusesTheStart) {
    PlayArea_1* room = enterTreatment();
    const ORPImage* stand = room->Stethoscope_Hit_Area[0];
    room->Music_Flag = 1;
    touchAt(engine::TouchPhase::Began, stand);
    EXPECT_EQ(room->Stethoscope_Flag, 0);
    EXPECT_TRUE(room->Stethoscope_Stand->isVisible());
    EXPECT_FLOAT_EQ(room->Stethoscope_Use->position().x, room->Touch_Location.x);
    EXPECT_FLOAT_EQ(room->Stethoscope_Use->position().y, room->Touch_Location.y);
    EXPECT_FLOAT_EQ(room->Hint_Arrow_2->rotation(), 180.0f);
    EXPECT_GT(room->Hint_Arrow_2->runningActionCount(), 0u);
    touchAt(engine::TouchPhase::Ended, stand);
    EXPECT_EQ(room->Stethoscope_Flag, 0);

    room->Music_Flag = 0;
    touchAt(engine::TouchPhase::Began, stand);
    EXPECT_EQ(room->Stethoscope_Flag, 1);
    EXPECT_FALSE(room->Stethoscope_Stand->isVisible());
    EXPECT_TRUE(room->Stethoscope_Use->isVisible());
    touchAt(engine::TouchPhase::Ended, stand);
    EXPECT_EQ(room->Stethoscope_Flag, 0);
    EXPECT_TRUE(room->Stethoscope_Stand->isVisible());
    EXPECT_GT(room->Stethoscope_Use->position().x, 1000.0f) << "parked off-screen";
    EXPECT_EQ(room->Hint_Arrow_2->runningActionCount(), 0u) << "the arrow put away";
}

// A finished listening leaves both hearts shrunk to nothing and the gauge full; the next
// start brings them back empty, and the next completion is rewarded again.
TEST_F(PlayAreaStethoscopeTest, ASecondUseStartsFromAnEmptyHeartAndIsRewardedAgain) {
    PlayArea_1* room = enterTreatment();
    ontoTheChest(*room);
    frames(60 * 16 + 10);  // the reward at 15.8 s, the hearts shrunk 0.2 s later
    ASSERT_EQ(room->Stethoscope_Flag, 0);
    ASSERT_EQ(room->Heart_Blue->scale(), 0.0f);
    Injury_Complete[2] = false;

    ontoTheChest(*room);
    EXPECT_FLOAT_EQ(room->Heart_Blue->scaleX(), PlayArea_1::fitX());
    EXPECT_FLOAT_EQ(room->Heart_Progress->scaleY(), PlayArea_1::fitY());
    EXPECT_EQ(room->Heart_Progress->percentage(), 0.0f);
    EXPECT_EQ(room->Heart_Blue->opacity(), 0);
    frames(60 * 16);
    EXPECT_TRUE(Injury_Complete[2]);
    EXPECT_EQ(room->Stethoscope_Flag, 0);
}

class PlayAreaSyrupTest : public PlayAreaToolTest {
protected:
    // Opened and poured: the spoon is full and waits for the finger.
    PlayArea_1* pouredSyrup() {
        PlayArea_1* room = enterTreatment();
        room->Syrup_Action();
        room->Syrup_Tip();
        frames(60 * 3);
        return room;
    }
};

TEST_F(PlayAreaSyrupTest, ASpoonDroppedShortOfTheMouthKeepsItsSyrupAndCanBeTakenAgain) {
    PlayArea_1* room = pouredSyrup();
    ASSERT_EQ(room->Syrup_Flag, 4);
    room->Syrup_Flag = 5;  // taken
    room->Touch_Location = {room->Syrup_Mouth_Target->position().x,
                            room->Syrup_Mouth_Target->position().y - 200};
    room->Syrup_Drag();
    ASSERT_EQ(room->Syrup_Flag, 5) << "still short of the mouth";
    room->Syrup_Release();
    EXPECT_EQ(room->Syrup_Flag, 4);

    room->Syrup_Flag = 5;  // taken again, and straight to the mouth
    room->Touch_Location = room->Syrup_Mouth_Target->position();
    room->Syrup_Drag();
    EXPECT_EQ(room->Syrup_Flag, 6);
    frames(60 * 2);
    EXPECT_TRUE(Injury_Complete[1]);
    EXPECT_EQ(room->Syrup_Flag, 0);
    EXPECT_TRUE(room->isTouchEnabled());
}

// The bottle hangs on panel page 1 and is hit in that page's space: with page 2 showing, a
// touch where the bottle was meets nothing; back on page 1 the same touch opens it.
TEST_F(PlayAreaSyrupTest, TheBottleOpensOnlyWhileItsPageShows) {
    PlayArea_1* room = enterTreatment();
    const engine::Point bottle =
        room->Syrup_Bottle->parent()->convertToWorldSpace(room->Syrup_Bottle->position());
    auto tap = [&] {
        touchAt(engine::TouchPhase::Began, bottle);
        touchAt(engine::TouchPhase::Ended, bottle);
    };
    room->Scrolling_View->moveToPage(2);
    frames(60);
    ASSERT_EQ(Which_Page, 2);
    tap();
    EXPECT_EQ(room->Syrup_Flag, 0);
    EXPECT_FALSE(logged("Syrup detected"));

    room->Scrolling_View->moveToPage(1);
    frames(60);
    ASSERT_EQ(Which_Page, 1);
    tap();
    EXPECT_EQ(room->Syrup_Flag, 1);
}

TEST_F(PlayAreaSyrupTest, TheHelpShowsThePourWithoutOpeningTheSyrupAndEndsTheHelp) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->Help_Syrup();
    frames(60 * 7);  // bottle, pour, the spoon to the lips and back, the icon again
    EXPECT_EQ(room->Syrup_Flag, 0);
    EXPECT_TRUE(room->Syrup_Spoon_Icon->isVisible());
    EXPECT_FALSE(room->Syrup_Spoon->isVisible());
    EXPECT_FALSE(room->helpRunning());
}

// A second finger holding one tool while the first one's timed step turns the room's touches
// off is lifted unheard; when the step ends, the held tool goes home as its lifting would
// have sent it, and the room is free again.
struct HeldToolCase {
    const char* name;
    Tool held;   // taken with finger 2 first
    Tool timed;  // then finger 1 brings this one to the patient
};

class PlayAreaHeldToolTest : public PlayAreaToolTest,
                             public ::testing::WithParamInterface<HeldToolCase> {
protected:
    void touchWith(engine::TouchPhase phase, int finger, const engine::Node* node) {
        const engine::Point at = node->parent()->convertToWorldSpace(node->position());
        director().queueTouch(phase, finger, {at.x, kWindowHeight - at.y});
        frames(2);
    }

    void take(PlayArea_1& room, Tool tool, int finger) {
        switch (tool) {
            case Tool::Thermometer:
                touchWith(engine::TouchPhase::Began, finger, room.Thermometer_Icon);
                break;
            case Tool::Stethoscope:
                touchWith(engine::TouchPhase::Began, finger, room.Stethoscope_Hit_Area[0]);
                break;
            case Tool::Syrup:
                // Any finger's lifting releases the held tool, so these three stay down.
                touchWith(engine::TouchPhase::Began, finger + 2, room.Syrup_Bottle);
                touchWith(engine::TouchPhase::Began, finger + 3, room.Syrup_Bottle);
                frames(60 * 3);  // poured: the spoon is full
                touchWith(engine::TouchPhase::Began, finger, room.Syrup_Spoon);
                break;
        }
    }

    void toThePatient(PlayArea_1& room, Tool tool, int finger) {
        switch (tool) {
            case Tool::Thermometer:
                touchWith(engine::TouchPhase::Moved, finger, room.Thermometer_Target);
                break;
            case Tool::Stethoscope:
                touchWith(engine::TouchPhase::Moved, finger, room.Stethoscope_Target);
                break;
            case Tool::Syrup:
                touchWith(engine::TouchPhase::Moved, finger, room.Syrup_Mouth_Target);
                break;
        }
    }
};

TEST_P(PlayAreaHeldToolTest, TheHeldToolGoesHomeWhenTheTimedStepEnds) {
    const HeldToolCase& c = GetParam();
    PlayArea_1* room = enterTreatment();
    frames(60);
    const engine::Point iconHome = room->Thermometer_Icon->position();
    take(*room, c.held, 2);
    ASSERT_EQ(toolFlag(*room, c.held), 1);
    take(*room, c.timed, 1);
    toThePatient(*room, c.timed, 1);
    ASSERT_FALSE(room->isTouchEnabled()) << "the timed step runs";
    ASSERT_EQ(toolFlag(*room, c.held), 1);
    touchWith(engine::TouchPhase::Ended, 2, room->Frog);  // both lifted, neither heard
    touchWith(engine::TouchPhase::Ended, 1, room->Frog);

    frames(60 * 17);  // the longest step, the stethoscope's, ends 15.8 s after its hit
    EXPECT_TRUE(room->isTouchEnabled());
    EXPECT_EQ(toolFlag(*room, c.held), 0) << "no tool left in the air";
    EXPECT_EQ(toolFlag(*room, c.timed), 0);
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    EXPECT_TRUE(room->Setting_Menu->isVisible());
    EXPECT_TRUE(room->Stethoscope_Stand->isVisible());
    EXPECT_FLOAT_EQ(room->Thermometer_Icon->position().x, iconHome.x);
    EXPECT_FLOAT_EQ(room->Thermometer_Icon->position().y, iconHome.y);
}

// The thermometer refuses while the stethoscope is held, and the stethoscope while the
// syrup is out, so these are the pairs two fingers can make.
const HeldToolCase kHeldToolCases[] = {
    {"ThermometerHeldStethoscopeListens", Tool::Thermometer, Tool::Stethoscope},
    {"StethoscopeHeldSyrupDrunk", Tool::Stethoscope, Tool::Syrup},
};

INSTANTIATE_TEST_SUITE_P(TwoFingers, PlayAreaHeldToolTest, ::testing::ValuesIn(kHeldToolCases),
                         gametest::CaseName());

}  // namespace
