// The application object and the shared game state: the launch fixes the 320 x 480 window
// on any screen and runs the first scene, background and foreground pause and resume the
// frame loop and the sound, the host's natives are reachable by name, and the runner's
// state line carries every shared variable.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "GameState.h"
#include "ScaleMyView.h"
#include "bridge/demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Assets.h"
#include "engine/platform/NativeEntryPoints.h"
#include "engine/platform/Settings.h"
#include "support/EngineTest.h"

namespace {

// The game state is made of globals shared by all tests in the process, so it is reset both before
// and after each test. The engine singletons a test may change are put back in TearDown.
class AppShellTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGameState();
        engine::Settings::instance().openInMemory();
    }
    void TearDown() override {
        // The sound is stopped before the directory its files came from is reset.
        engine::AudioEngine::instance().shutdown();
        engine::Assets::instance().setUserDirectory({});
        EngineTest::TearDown();
        resetGameState();
    }

    AppDelegate app_;
};

TEST_F(AppShellTest, TheWindowIs320By480PointsOnEveryScreen) {
    struct Case {
        engine::Size screen;
        float fit;
        engine::Size crop;  // device pixels cut off each edge
    };
    // The scale is the larger of width / 320 and height / 480, so the window fills the screen and
    // the other axis is cut. For 1080 x 1920 it is 4: 320 * 4 = 1280 is 200 pixels too wide, 100
    // on each side. For 768 x 1024 it is 2.4: 480 * 2.4 = 1152 is 128 too tall, 64 on each edge.
    const Case cases[] = {
        {{1080, 1920}, 4, {100, 0}},   // the larger of 3.375 and 4
        {{768, 1024}, 2.4f, {0, 64}},  // the larger of 2.4 and 2.133
        {{320, 480}, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.screen.width)) + "x" +
                     std::to_string(int(c.screen.height)));
        // The screen size has to be known before the launch, which derives the scale and the crop
        // from it.
        director().setFrameSize(c.screen);
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        EXPECT_EQ(director().winSize(), (engine::Size{320, 480}));
        EXPECT_FLOAT_EQ(director().fitScale(), c.fit);
        EXPECT_FLOAT_EQ(director().cropPerSide().width, c.crop.width);
        EXPECT_FLOAT_EQ(director().cropPerSide().height, c.crop.height);
        EXPECT_DOUBLE_EQ(director().animationInterval(), 1.0 / 60);
        // The next case launches again and needs a director without this one's scene and sizes.
        engine::Director::reset();
    }
}

TEST_F(AppShellTest, TheLaunchRunsTheSplashFirst) {
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    frames(1);
    ASSERT_NE(director().runningScene(), nullptr);
    EXPECT_EQ(director().runningScene()->name(), "SplashActivity");
    EXPECT_EQ(traced("scene"), std::vector<std::string>{"run SplashActivity"});
}

TEST_F(AppShellTest, BackgroundPausesTheLoopAndTheSoundAndForegroundResumesTheSameEffect) {
    // tone.m4a is found through the user directory, which TearDown clears again.
    engine::Assets::instance().setUserDirectory(ZUV_SOURCE_DIR "/tests/fixtures/audio");
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    frames(1);
    auto& audio = engine::AudioEngine::instance();
    audio.playMusic("tone.m4a", true);
    // The id is kept in the game's shared variable, so the checks below can tell that the same
    // effect is paused and then resumed, not a new one started.
    BG_Line_Sound = audio.playEffect("tone.m4a", true);

    app_.applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.isEffectPaused(BG_Line_Sound));

    app_.applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.hasEffect(BG_Line_Sound)) << "the looping effect keeps its id";
    EXPECT_FALSE(audio.isEffectPaused(BG_Line_Sound));
    EXPECT_EQ(director().runningScene()->name(), "SplashActivity") << "no scene is rebuilt";
}

TEST_F(AppShellTest, TheHostsNativesAreCalledByName) {
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    auto& natives = engine::NativeEntryPoints::instance();
    ASSERT_TRUE(natives.call("ScaleMyView", "100"));
    // The stored scale is one less than the number in the text: "100" gives 99, as "50" gives 49
    // in the state line test.
    EXPECT_FLOAT_EQ(ViewScale::scalePixels(), 99);
    EXPECT_TRUE(ViewScale::isScaleWithAnimation());

    struct Case {
        const char* native;
        const char* message;
        bool available;
    };
    // The messages are compared letter by letter, quotes, repetition and spelling included. The
    // two natives leave opposite values in the same setting, so the second case also shows that a
    // stored true is overwritten.
    const Case cases[] = {
        {"isAdColonyAdAvailable", "\"AdColony ad Available\" \"AdColony ad Available\"", true},
        {"AdColonyVideoShown", "\"AdColony Video Compelte\" \"AdColony Video Compelte\"", false},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the message box and setting lines of one native are not
        // mixed with the other's.
        engine::Trace::instance().startCapture();
        ASSERT_TRUE(natives.call(c.native, ""));
        EXPECT_EQ(traced("messagebox"), std::vector<std::string>{c.message});
        const std::string written =
            std::string("isAdColonyAdAvailable=") + (c.available ? "true" : "false");
        EXPECT_EQ(traced("setting"), (std::vector<std::string>{written, "flush"}));
        // The default passed is the opposite of the expected value, so a setting that was never
        // written fails the check.
        EXPECT_EQ(engine::Settings::instance().getBool("isAdColonyAdAvailable", !c.available),
                  c.available);
        EXPECT_EQ(demoClass::isAdcolonyAdAvailable(), c.available);
    }
}

TEST_F(AppShellTest, AFreshProcessStartsWithPatientFourAndSoundOn) {
    // Injury_Complete is printed as twelve digits, one for each flag, with index 0 on the left.
    EXPECT_EQ(describeGameState(),
              "Character_Selected=4 sound_flag=1 Which_Page=1 Injury_Complete=000000000000 "
              "ScalePixels=100 IsScaleWithAnimation=0 getposX=0 getposY=0");
    EXPECT_EQ(checkwinsize, 100);
    EXPECT_EQ(I5_Height, 0);
    EXPECT_EQ(Scrolling_View, nullptr);
    EXPECT_EQ(BG_Line_Sound, 0u);
}

TEST_F(AppShellTest, TheStateLineCarriesEverySharedVariable) {
    Character_Selected = 2;
    sound_flag = 0;
    Which_Page = 3;
    // The first and the last flag are set, which pins both the length and the direction of the
    // printed row.
    Injury_Complete[0] = true;
    Injury_Complete[11] = true;
    // A fraction and a negative whole number show the format: 12.5 keeps its decimal and -3 gets
    // none.
    getposX = 12.5f;
    getposY = -3;
    ViewScale::requestFromText("50");
    EXPECT_EQ(describeGameState(),
              "Character_Selected=2 sound_flag=0 Which_Page=3 Injury_Complete=100000000001 "
              "ScalePixels=49 IsScaleWithAnimation=1 getposX=12.5 getposY=-3");
}

}  // namespace
