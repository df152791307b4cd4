// Leaving the level screen: the back button (with its sound) and the back key (effects
// silenced, no sound) lead home; a choice leads to the story one second later.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BackKey.h"
#include "GameState.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "support/GameTest.h"

namespace {
using gametest::view;

class LevelLeavingTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setBackKeyScenes(&HelloWorld::scene, &LevelScreen::scene);
        director().runWithScene(LevelScreen::scene());
        runUntil(1.2);  // page 1 in, back button popped up
        engine::Trace::instance().startCapture();
    }
    std::vector<std::string> effects() const { return traced("effect"); }
    std::string running() { return director().runningScene()->name(); }
};

TEST_F(LevelLeavingTest, TheBackButtonSoundsAndGoesHome) {
    tapAt(130, 800);
    frames(1);
    ASSERT_FALSE(effects().empty());
    EXPECT_EQ(effects().front(), "play 1 \"Button.m4a\" loop=0");
    EXPECT_EQ(running(), "HelloWorld");
    EXPECT_EQ(Character_Selected, 3);  // nothing chosen on the way out
}

TEST_F(LevelLeavingTest, TheBackKeySilencesTheEffectsAndGoesHomeWithoutASound) {
    director().queueBackKey();
    frames(2);
    ASSERT_FALSE(effects().empty());
    EXPECT_EQ(effects().front(), "stop-all");
    for (const std::string& effect : effects())
        EXPECT_EQ(effect.find("Button.m4a"), std::string::npos) << effect;
    EXPECT_EQ(running(), "HelloWorld");
}

TEST_F(LevelLeavingTest, AChoiceHidesTheMoreButtonAndPresentsTheStory) {
    tapAt(210, 400);
    ASSERT_EQ(Character_Selected, 1);
    runUntil(director().now() + 1.0);
    frames(1);
    const std::vector<std::string> java = traced("java");
    ASSERT_FALSE(java.empty());
    EXPECT_EQ(java.front(), "com/tobrinex/zuvinoparlet/zuvinoparlet.hideMore");
    const std::vector<std::string> logs = traced("log");
    EXPECT_NE(std::find(logs.begin(), logs.end(), "SD Hide More called"), logs.end());
    EXPECT_EQ(running(), "StoryScene");
    EXPECT_EQ(Character_Selected, 1);  // the story reads it
}

// The back key pressed in the very frame in which the story was due still leads home.
TEST_F(LevelLeavingTest, TheWayHomeWinsOverAStoryDueInTheSameFrame) {
    tapAt(210, 400);  // chosen as the finger lifts, in the last frame of the tap
    ASSERT_EQ(Character_Selected, 1);
    frames(59);
    ASSERT_TRUE(traced("java").empty());  // the story is due in the next frame
    director().queueBackKey();
    frames(2);
    EXPECT_EQ(running(), "HelloWorld");
    const std::vector<std::string> logs = traced("log");
    EXPECT_EQ(std::find(logs.begin(), logs.end(), "SD Hide More called"), logs.end());
}

}  // namespace
