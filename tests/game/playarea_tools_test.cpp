// The treatment room's first three tools: each start operation refuses while any flag of its
// guard list is raised (another tool, the toy strip, the oxygen mask, a zoom view, music, or
// the panel on another page) and starts when none is; and the thermometer, once in the
// mouth, runs its eight ticks to its reward; the stethoscope's reward comes 15.8 s after
// its hit; a dropped spoon keeps its syrup; the help's pour leaves the syrup closed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/scene/ProgressTimer.h"
#include "kit/ORPImage.h"
#include "playarea/PlayArea_1.h"
#include "support/GameTest.h"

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

class PlayAreaToolGuardTest : public gametest::GameTest,
                              public ::testing::WithParamInterface<GuardCase> {
protected:
    PlayArea_1* enterTreatment() {
        PlayArea_1* room = runScreen<PlayArea_1>();
        frames(60);
        room->SkipAction();  // the help holds the thermometer's flag; treatment begins
        frames(1);
        return room;
    }
};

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
                         [](const auto& param) { return std::string(param.param.name); });

class PlayAreaThermometerTest : public PlayAreaToolGuardTest {};
class PlayAreaStethoscopeTest : public PlayAreaToolGuardTest {};

TEST_F(PlayAreaThermometerTest, EightTicksOneASecondThenTheReward) {
    PlayArea_1* room = enterTreatment();
    room->Thermometer_Action();
    ASSERT_EQ(room->Thermometer_Flag, 1);
    // Straight onto the mouth target: the first move meets it.
    room->Page1_Touch = room->Thermometer_Target->position();
    room->Thermometer_Drag();
    ASSERT_EQ(room->Thermometer_Flag, 2);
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

TEST_F(PlayAreaThermometerTest, AReleaseShortOfTheMouthSendsTheIconHomeInHalfASecond) {
    PlayArea_1* room = enterTreatment();
    const engine::Point home = room->Thermometer_Icon->position();
    room->Thermometer_Action();
    room->Page1_Touch = {home.x + 40, home.y + 40};
    room->Thermometer_Drag();
    ASSERT_EQ(room->Thermometer_Flag, 1);
    room->Thermometer_Release();
    EXPECT_EQ(room->Thermometer_Flag, 0);
    frames(20);  // a third of a second: still on its way
    EXPECT_NE(room->Thermometer_Icon->position().x, home.x);
    frames(12);
    EXPECT_FLOAT_EQ(room->Thermometer_Icon->position().x, home.x);
    EXPECT_FLOAT_EQ(room->Thermometer_Icon->position().y, home.y);
}

TEST_F(PlayAreaStethoscopeTest, TheRewardComesFifteenPointEightSecondsAfterTheHit) {
    PlayArea_1* room = enterTreatment();
    room->stethoscope_Action();
    ASSERT_EQ(room->Stethoscope_Flag, 1);
    room->Touch_Location = room->Stethoscope_Target->position();
    room->stethoscope_Drag();
    ASSERT_EQ(room->Stethoscope_Flag, 2);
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

class PlayAreaSyrupTest : public PlayAreaToolGuardTest {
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

TEST_F(PlayAreaSyrupTest, TheHelpShowsThePourWithoutOpeningTheSyrupAndEndsTheHelp) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->Help_Syrup();
    frames(60 * 7);  // bottle, pour, the spoon to the lips and back, the icon again
    EXPECT_EQ(room->Syrup_Flag, 0);
    EXPECT_TRUE(room->Syrup_Spoon_Icon->isVisible());
    EXPECT_FALSE(room->Syrup_Spoon->isVisible());
    EXPECT_FALSE(room->helpRunning());
}

}  // namespace
