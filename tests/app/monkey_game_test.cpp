// The monkey's guide to this game. Each start screen comes up as the way through the menus
// would leave it (the splash's music on, the patient picked from the seed, the paint view
// pushed over a room that has run). The rules find a tool held with no finger down, the
// panel or the gear left locked, an icon left away from home, Tool_In_Use stuck, the room's
// touches left off, a treatment undone, a stroke or stamp left going in the paint view and a
// screen stacked where none belongs; and they leave alone what the game does on purpose: a
// tool that waits for the next touch, a finger holding a tool, the help, the level screen
// starting a patient afresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "GameState.h"
#include "MonkeyGame.h"
#include "engine/core/Director.h"
#include "kit/ORPButton.h"
#include "kit/ORPImage.h"
#include "kit/ORPNavigation.h"
#include "kit/PageScrollLayer.h"
#include "paint/PaintView.h"
#include "playarea/PlayArea_1.h"
#include "screens/LevelScreen.h"
#include "support/RoomTest.h"

namespace {

constexpr int kFramesPerSecond = 60;

class MonkeyGameTest : public gametest::RoomTest {
protected:
    // Frames as the monkey runs them, the guide told of each and asked every second with
    // that many fingers down; the first fault, or empty.
    std::string watchFor(int seconds, int fingers = 0) {
        for (int frame = 1; frame <= seconds * kFramesPerSecond; ++frame) {
            frames(1);
            guide_->frame(fingers);
            if (frame % kFramesPerSecond != 0) continue;
            if (std::string fault = guide_->check(fingers); !fault.empty()) return fault;
        }
        return {};
    }

    // The room in treatment, at rest long enough for every lock to have lifted.
    PlayArea_1* settledRoom() {
        PlayArea_1* room = enterTreatment();
        EXPECT_EQ(watchFor(12), "") << "a quiet room breaks nothing";
        return room;
    }

    static std::vector<std::string> stackNames() {
        std::vector<std::string> names;
        for (const engine::Scene* scene : engine::Director::instance().sceneStack())
            names.push_back(scene->name());
        return names;
    }

    std::unique_ptr<MonkeyGameGuide> guide_ = makeGameGuide();
};

struct StartCase {
    const char* screen;
    std::vector<std::string> stack;
    bool music;
    bool patient;  // the patient is picked from the seed
};

class MonkeyStartScreens : public MonkeyGameTest, public testing::WithParamInterface<StartCase> {};

TEST_P(MonkeyStartScreens, ComeUpWithTheStateTheMenusLeave) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(startGameScreen(GetParam().screen, 6));
    frames(2);
    EXPECT_EQ(stackNames(), GetParam().stack);
    const std::vector<std::string> music = traced("music");
    const bool playing =
        std::find(music.begin(), music.end(), "play \"BG_Change.m4a\" loop=1") != music.end();
    EXPECT_EQ(playing, GetParam().music);
    if (GetParam().patient) {
        EXPECT_EQ(Character_Selected, 3) << "the patient 1 + seed % 4";
    }
    EXPECT_FALSE(startGameScreen("garden", 6));
}

// The paint view comes over the room a frame after the room enters: a back key in that first
// frame takes the room away, and the paint view must not come over the screen it led to.
TEST_F(MonkeyGameTest, ABackKeyBeforeThePaintViewComesLeavesNoPaintViewOverAnotherScreen) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(startGameScreen("paint", 6));
    engine::Director::instance().queueBackKey();
    frames(3);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"LevelScreen"});
    EXPECT_EQ(watchFor(1), "");
}

INSTANTIATE_TEST_SUITE_P(
    Each, MonkeyStartScreens,
    testing::Values(StartCase{"splash", {"SplashActivity"}, false, false},
                    StartCase{"home", {"HelloWorld"}, true, false},
                    StartCase{"level", {"LevelScreen"}, true, false},
                    StartCase{"story", {"StoryScene"}, true, true},
                    StartCase{"room", {"PlayArea_1"}, true, true},
                    StartCase{"paint", {"PlayArea_1", "PaintView"}, true, true}),
    [](const testing::TestParamInfo<StartCase>& param) { return std::string(param.param.screen); });

struct RoomFault {
    const char* name;
    std::function<void(PlayArea_1&)> plant;
    const char* report;
};

class MonkeyRoomFaults : public MonkeyGameTest, public testing::WithParamInterface<RoomFault> {};

TEST_P(MonkeyRoomFaults, AreFoundAtRest) {
    PlayArea_1* room = settledRoom();
    GetParam().plant(*room);
    const std::string fault = watchFor(12);
    EXPECT_NE(fault.find(GetParam().report), std::string::npos) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Each, MonkeyRoomFaults,
    testing::Values(
        RoomFault{"StethoscopeHeld", [](PlayArea_1& r) { r.Stethoscope_Flag = 1; },
                  "room at rest: stethoscope held (flag 1)"},
        RoomFault{"SpoonHeld", [](PlayArea_1& r) { r.Syrup_Flag = 5; }, "syrup held (flag 5)"},
        RoomFault{"GearLeftHidden", [](PlayArea_1& r) { r.SettingHide(); },
                  "the gear stays hidden"},
        RoomFault{"PanelLeftLocked", [](PlayArea_1& r) { r.Scrolling_View->SetTouchOff(true); },
                  "the tool panel stays locked"},
        RoomFault{"TouchesLeftOff", [](PlayArea_1& r) { r.setTouchEnabled(false); },
                  "the room's touches stay off"},
        RoomFault{"IconAwayFromHome",
                  [](PlayArea_1& r) {
                      r.Spray_Icon->setPosition(r.Spray_Icon->position() + engine::Point{40, 0});
                  },
                  "Spray_Icon away from home"},
        // A step that forgot it, with no random face to come and clear it.
        RoomFault{"ToolInUseStuck",
                  [](PlayArea_1& r) {
                      r.Hold_Faces();
                      r.Tool_In_Use = true;
                  },
                  "Tool_In_Use stays set at rest"},
        // Done in one frame, undone in the next.
        RoomFault{"TreatmentUndone",
                  [](PlayArea_1&) {
                      Injury_Complete[3] = true;
                      engine::Director::instance().post([] {
                          engine::Director::instance().post([] { Injury_Complete[3] = false; });
                      });
                  },
                  "treatment 3 undone"},
        RoomFault{"AStrayScreenOnTop",
                  [](PlayArea_1&) {
                      engine::Scene* popup = engine::Scene::create();
                      popup->setName("Popup");
                      ORPNavigation::pushView(popup);
                  },
                  "\"Popup\" is no screen of the game"},
        RoomFault{"TheLevelScreenPushedOverTheRoom",
                  [](PlayArea_1&) { ORPNavigation::pushView(LevelScreen::scene()); },
                  "LevelScreen is stacked over PlayArea_1"}),
    [](const testing::TestParamInfo<RoomFault>& param) { return std::string(param.param.name); });

TEST_F(MonkeyGameTest, AToolThatWaitsOrAFingerOnAToolIsNoFault) {
    PlayArea_1* room = settledRoom();
    room->Syrup_Action();  // the bottle open: the panel locked and the gear hidden until used
    ASSERT_EQ(room->Syrup_Flag, 1);
    EXPECT_EQ(watchFor(15), "");
    room->Thermometer_Flag = 1;
    EXPECT_EQ(watchFor(5, 1), "") << "a finger holds the thermometer";
}

TEST_F(MonkeyGameTest, TheHelpAndTheLevelScreenAreNoFault) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    ASSERT_TRUE(room->helpRunning());
    EXPECT_EQ(watchFor(10), "") << "the help holds the thermometer's flag and the panel";
    Injury_Complete[3] = true;
    EXPECT_EQ(watchFor(1), "");
    ORPNavigation::presentView(LevelScreen::scene());  // a new patient: nothing healed yet
    EXPECT_EQ(watchFor(2), "");
    EXPECT_FALSE(Injury_Complete[3]);
}

struct PaintFault {
    const char* name;
    std::function<void(PaintView&)> plant;
    const char* report;
};

class MonkeyPaintFaults : public MonkeyGameTest, public testing::WithParamInterface<PaintFault> {};

TEST_P(MonkeyPaintFaults, AreFoundOnceEveryFingerIsUp) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(startGameScreen("paint", 1));
    EXPECT_EQ(watchFor(2), "");
    PaintView* view = dynamic_cast<PaintView*>(director().runningScene()->children().front());
    ASSERT_NE(view, nullptr);
    GetParam().plant(*view);
    EXPECT_EQ(watchFor(2, 1), "") << "a finger still paints";
    const std::string fault = watchFor(1);
    EXPECT_NE(fault.find(GetParam().report), std::string::npos) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Each, MonkeyPaintFaults,
    testing::Values(PaintFault{"StrokeSoundLeftOn", [](PaintView& v) { v.strokeSoundOn = true; },
                               "paint view: the stroke sound still on"},
                    PaintFault{"StampLeftHeld",
                               [](PaintView& v) { v.selectedStamp = PaintView::kFirstStampTag; },
                               "paint view: stamp 999999 held"},
                    PaintFault{"PinchLeftCounted", [](PaintView& v) { v.touchCount = 2; },
                               "a pinch still counted"}),
    [](const testing::TestParamInfo<PaintFault>& param) { return std::string(param.param.name); });

}  // namespace
