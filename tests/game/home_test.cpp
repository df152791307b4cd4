// The home screen: touches come on after 2 s and a tap on the title bounces it from the
// full fit and locks touches for 1 s; the girl and the play button turn to absolute angles
// and come back upright; the play button is out of reach until it has grown; from 13 s the
// random effect wobbles the play button and bounces the more button on draws 2 and 5; the
// sound button follows sound_flag at entry.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/platform/Settings.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPSound.h"
#include "screens/HelloWorld.h"
#include "support/GameTest.h"

namespace {
using gametest::view;

constexpr float kFitX = 320.0f / 768, kFitY = 480.0f / 1024;
constexpr float kFit = (kFitX + kFitY) / 2;  // the uniform design fit
constexpr float kSlack = 1e-4f;

class HomeTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ORPSound::applyMusicVolume(1);
        ORPSound::applyEffectsVolume(1);
    }
    void enter() {
        engine::Scene* scene = HelloWorld::scene();
        director().runWithScene(scene);
        home = dynamic_cast<HelloWorld*>(scene->children().front());
        ASSERT_NE(home, nullptr);
        frames(1);
    }
    int plays(const std::string& file) const {
        int count = 0;
        for (const std::string& line : traced("effect"))
            count += line.find("\"" + file + "\"") != std::string::npos;
        return count;
    }
    std::string runningName() const { return engine::Director::instance().runningScene()->name(); }
    static bool shows(const engine::Node* image, const char* file) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(image);
        return sprite && sprite->texture() == engine::TextureCache::instance().addImage(file);
    }

    HelloWorld* home = nullptr;
};

// Times after init; the jingle counts its first play at init.
struct TitleTap {
    double at;
    int jinglesAfter;
    const char* why;
};

TEST_F(HomeTest, ATitleTapBouncesFromTheFullFitAndLocksTouchesForOneSecond) {
    enter();
    const TitleTap kTaps[] = {
        {1.5, 1, "touches are still off"},
        {2.5, 2, "touches are on"},
        {3.0, 2, "within the second after the bounce"},
        {3.6, 3, "the lock is over"},
    };
    for (const TitleTap& t : kTaps) {
        SCOPED_TRACE(t.why);
        runUntil(t.at);
        ASSERT_EQ(runningName(), "HelloWorld") << "nothing else may take the tap";
        const int before = plays("zuvinoparlet.m4a");
        tapAt(381, 754);
        EXPECT_EQ(plays("zuvinoparlet.m4a"), t.jinglesAfter);
        if (plays("zuvinoparlet.m4a") > before) {
            // The bounce restarts from the full fit (x below the uniform fit, y above it),
            // not from the uniform fit the fly-in left it at.
            EXPECT_LT(home->title()->scaleX(), kFit);
            EXPECT_GT(home->title()->scaleY(), kFit);
            EXPECT_FALSE(home->isTouchEnabled());
        }
    }
    runUntil(5);
    EXPECT_NEAR(home->title()->scaleX(), kFit, kSlack);
    EXPECT_NEAR(home->title()->scaleY(), kFit, kSlack);
    EXPECT_NEAR(home->title()->rotation(), 0, kSlack);
    EXPECT_TRUE(home->isTouchEnabled());
}

struct Pose {
    double at;
    bool girlVisible;
    float girlRotation;
};

TEST_F(HomeTest, TheGirlAndThePlayButtonTurnToAbsoluteAnglesAndComeBackUpright) {
    enter();
    // One girl cycle lasts 7.3 s: out for 2.3 s, then away for 5.
    const Pose kPoses[] = {{1.0, true, -15}, {4.0, false, 0},   {8.5, true, -15},
                           {11.5, false, 0}, {15.8, true, -15}, {18.8, false, 0}};
    for (const Pose& p : kPoses) {
        runUntil(p.at);
        EXPECT_EQ(home->girl()->isVisible(), p.girlVisible) << "at " << p.at;
        EXPECT_NEAR(home->girl()->rotation(), p.girlRotation, kSlack) << "at " << p.at;
        if (p.at == 8.5) {
            // Grown, tilted and back: upright at the full fit before the first wobble.
            EXPECT_NEAR(home->playButton()->rotation(), 0, kSlack);
            EXPECT_NEAR(home->playButton()->scaleX(), kFitX, kSlack);
            EXPECT_NEAR(home->playButton()->scaleY(), kFitY, kSlack);
        }
    }
}

TEST_F(HomeTest, ThePlayButtonIsOutOfReachUntilItHasGrownAndTapsElsewherePressNothing) {
    enter();
    runUntil(3);
    tapAt(384, 276);  // the play button's centre, while it has scale 0
    tapAt(600, 100);
    frames(2);
    EXPECT_EQ(runningName(), "HelloWorld");
    EXPECT_EQ(plays("pop up button sound.m4a"), 0);
    EXPECT_EQ(plays("more+shop button.m4a"), 0) << "the more button is never touched";

    runUntil(8);
    tapAt(600, 100);
    EXPECT_EQ(plays("more+shop button.m4a"), 1) << "only the play button's own sound at 6.2 s";
    tapAt(384, 276);
    frames(2);
    EXPECT_EQ(runningName(), "LevelScreen");
    EXPECT_EQ(plays("pop up button sound.m4a"), 1);
}

TEST_F(HomeTest, TheRandomEffectStartsAtElevenAndRunsEveryTwoSecondsFromThirteen) {
    enter();
    const engine::Selector effect = engine::selector(&HelloWorld::random_Effect);
    runUntil(10.95);
    EXPECT_FALSE(director().scheduler().isScheduled(home, effect));
    runUntil(11.05);
    EXPECT_TRUE(director().scheduler().isScheduled(home, effect));
    runUntil(12.95);
    EXPECT_EQ(home->lastDraw(), -1);
    EXPECT_EQ(home->playButton()->runningActionCount(), 0u);
    runUntil(13.02);
    EXPECT_NE(home->lastDraw(), -1);
    EXPECT_EQ(home->playButton()->runningActionCount(), 1u) << "the wobble";
}

// A seed whose first draw modulo 6 is the wanted one.
uint32_t seedDrawing(int wanted) {
    for (uint32_t seed = 1;; ++seed) {
        engine::Random::instance().seed(seed);
        if (static_cast<int>(engine::Random::instance().next() % 6) == wanted) return seed;
    }
}

struct DrawCase {
    int draw;
    double moreBusyFor;  // seconds the more button moves; 0: it stays still
    float moreRotation;  // once it has stopped
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << "draw " << c.draw;
}

class HomeRandomEffect : public HomeTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(HomeRandomEffect, EveryRunWobblesPlayAndOnlyDrawsTwoAndFiveMoveMore) {
    const DrawCase c = GetParam();
    enter();
    runUntil(8);
    engine::Random::instance().seed(seedDrawing(c.draw));
    home->random_Effect(0);
    EXPECT_EQ(home->lastDraw(), c.draw);
    EXPECT_EQ(home->playButton()->runningActionCount(), 1u);
    EXPECT_EQ(home->moreButton()->runningActionCount(), c.moreBusyFor > 0 ? 1u : 0u);

    const double start = director().now();
    if (c.moreBusyFor > 0) {
        runUntil(start + c.moreBusyFor - 0.05);
        EXPECT_EQ(home->moreButton()->runningActionCount(), 1u);
    }
    runUntil(start + c.moreBusyFor + 0.05);
    EXPECT_EQ(home->moreButton()->runningActionCount(), 0u);
    const float moreScale = c.moreBusyFor > 0 ? kFit : 0;
    EXPECT_NEAR(home->moreButton()->scaleX(), moreScale, kSlack);
    EXPECT_NEAR(home->moreButton()->scaleY(), moreScale, kSlack);
    EXPECT_NEAR(home->moreButton()->rotation(), c.moreRotation, kSlack);

    runUntil(start + 2.05);  // five 0.4 s squash steps, ending uniform
    EXPECT_EQ(home->playButton()->runningActionCount(), 0u);
    EXPECT_NEAR(home->playButton()->scaleX(), kFit, kSlack);
    EXPECT_NEAR(home->playButton()->scaleY(), kFit, kSlack);
}

INSTANTIATE_TEST_SUITE_P(EachDraw, HomeRandomEffect,
                         ::testing::Values(DrawCase{0, 0, 0}, DrawCase{1, 0, 0},
                                           DrawCase{2, 0.8, 0}, DrawCase{3, 0, 0},
                                           DrawCase{4, 0, 0}, DrawCase{5, 2.5, 360}),
                         [](const ::testing::TestParamInfo<DrawCase>& param) {
                             return "Draw" + std::to_string(param.param.draw);
                         });

struct EntrySound {
    int flag;
    const char* image;
    float volume;
};

void PrintTo(const EntrySound& c, std::ostream* os) {
    *os << "sound_flag " << c.flag;
}

class HomeEntrySound : public HomeTest, public ::testing::WithParamInterface<EntrySound> {};

TEST_P(HomeEntrySound, TheSoundButtonAndBothVolumesFollowTheFlagAtEntry) {
    const EntrySound c = GetParam();
    sound_flag = c.flag;
    ORPSound::applyMusicVolume(c.volume);  // as the switch left them on an earlier screen
    ORPSound::applyEffectsVolume(c.volume);
    enter();
    EXPECT_TRUE(shows(home->soundButton()->normalImage(), c.image));
    EXPECT_FLOAT_EQ(ORPSound::fetchMusicVolume(), c.volume);
    EXPECT_FLOAT_EQ(ORPSound::fetchEffectsVolume(), c.volume);
    EXPECT_EQ(plays("zuvinoparlet.m4a"), 1) << "the jingle plays, at that volume";
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, HomeEntrySound,
                         ::testing::Values(EntrySound{1, "main_sound-on.png", 1},
                                           EntrySound{0, "main_sound-off.png", 0}));

TEST_F(HomeTest, EnteringStoresTheMainScreenFlagAndPlayClearsIt) {
    enter();
    EXPECT_TRUE(engine::Settings::instance().getBool("isMainScreen"));
    runUntil(7);
    tapAt(384, 276);
    EXPECT_FALSE(engine::Settings::instance().getBool("isMainScreen", true));
    EXPECT_EQ(traced("setting"), (std::vector<std::string>{"isMainScreen=true", "flush",
                                                           "isMainScreen=false", "flush"}));
}

}  // namespace
