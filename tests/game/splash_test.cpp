// The splash screen waits, silent, until a finger is lifted on the play image's scaled
// bounding box; then the looping background music starts and the home screen replaces it
// at once. Every lifted finger logs where it was.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Settings.h"
#include "screens/SplashActivity.h"
#include "support/GameTest.h"

namespace {
using gametest::view;

// Each test starts on a running SplashActivity. Touches are queued in design units and take effect
// only when frames are stepped; the outcome is then read from the trace lines and the running
// scene's name.
class SplashTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        runScreen<SplashActivity>();
    }

    void touch(engine::TouchPhase phase, int id, double designX, double designY) {
        director().queueTouch(phase, id, view(designX, designY));
    }
    std::string runningName() const { return engine::Director::instance().runningScene()->name(); }
    // Searching backwards from position 0 can match only at the very start, so a line that merely
    // contains the prefix further on is not counted. The order of the trace is kept.
    std::vector<std::string> logged(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : traced("log"))
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }
};

struct TouchCase {
    const char* what;
    double downX, downY, upX, upY;
    bool startsTheGame;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay in the same
// namespace as TouchCase; a failing case then prints its description instead of raw bytes.
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.what;
}

// The play image is 200 x 120 design units around (398, 236): x 298 to 498, y 176 to 296.
const TouchCase kTouches[] = {
    {"lifted on the play image", 398, 236, 398, 236, true},
    {"started on it, lifted outside", 398, 236, 100, 900, false},
    {"started elsewhere, lifted on it", 100, 900, 398, 236, true},
    {"just inside the left edge", 298.5, 236, 298.5, 236, true},
    {"just outside the left edge", 297.5, 236, 297.5, 236, false},
    {"just inside the top edge", 398, 295.5, 398, 295.5, true},
    {"just outside the top edge", 398, 296.5, 398, 296.5, false},
    {"just inside the bottom-right corner", 497.5, 176.5, 497.5, 176.5, true},
    {"just outside the right edge", 498.5, 236, 498.5, 236, false},
};

// SetUp is inherited and runs for each parameter, so a case that reached the home screen cannot
// affect the next one.
class SplashTouch : public SplashTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(SplashTouch, OnlyAFingerLiftedOnThePlayImageStartsTheGame) {
    const TouchCase c = GetParam();
    touch(engine::TouchPhase::Began, 1, c.downX, c.downY);
    // Stepping here lets the press be handled in an earlier frame than the lift, as with a real
    // finger.
    frames(2);
    touch(engine::TouchPhase::Ended, 1, c.upX, c.upY);
    frames(2);

    const std::vector<std::string> music = traced("music");
    if (c.startsTheGame) {
        EXPECT_EQ(music, std::vector<std::string>{"play \"BG_Change.m4a\" loop=1"});
        EXPECT_EQ(logged("method called").size(), 1u);
        EXPECT_EQ(runningName(), "HelloWorld");
    } else {
        EXPECT_TRUE(music.empty());
        EXPECT_TRUE(logged("method called").empty());
        EXPECT_EQ(runningName(), "SplashActivity");
    }
    // Checked outside the branches because a lift that misses the image must log its position too.
    EXPECT_EQ(logged("ccp(").size(), 1u) << "every lifted finger logs";
}

INSTANTIATE_TEST_SUITE_P(AroundThePlayImage, SplashTouch, ::testing::ValuesIn(kTouches),
                         [](const ::testing::TestParamInfo<TouchCase>& param) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so blanks, commas and hyphens are dropped: "lifted on the
                             // play image" becomes "liftedontheplayimage". Descriptions must still
                             // differ after that. The cast is needed because isalnum is undefined
                             // for negative char values.
                             for (const char* c = param.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST_F(SplashTest, TheLogNamesWhereTheFingerWasInWindowPoints) {
    touch(engine::TouchPhase::Began, 1, 398, 236);
    frames(1);
    touch(engine::TouchPhase::Ended, 1, 398, 236);
    frames(1);
    // (398, 236) in design units is (165.8, 110.6) in window points.
    EXPECT_EQ(logged("ccp("), std::vector<std::string>{"ccp(POSX*166,POSY*111)"});
    const std::vector<std::string> lines = traced("log");
    // The size is unsigned, so with fewer than two lines the subtraction below would wrap round;
    // the assertion stops the test first.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "method called");
}

TEST_F(SplashTest, WaitsWithoutSoundOrTimersUntilTouched) {
    // Ten seconds at 60 frames a second.
    frames(10 * 60);
    EXPECT_EQ(runningName(), "SplashActivity");
    EXPECT_TRUE(traced("music").empty());
    EXPECT_TRUE(traced("effect").empty());
    EXPECT_EQ(traced("java"),
              std::vector<std::string>{"com/tobrinex/zuvinoparlet/zuvinoparlet.hideMore"});
}

TEST_F(SplashTest, TwoFingersLiftedInOneFrameBuildTheHomeScreenOnce) {
    // Both points lie inside the image, x 298 to 498 and y 176 to 296, so either finger alone
    // would start the game.
    touch(engine::TouchPhase::Began, 1, 390, 230);
    touch(engine::TouchPhase::Began, 2, 410, 240);
    frames(1);
    touch(engine::TouchPhase::Ended, 1, 390, 230);
    touch(engine::TouchPhase::Ended, 2, 410, 240);
    frames(2);
    EXPECT_EQ(traced("music").size(), 1u);
    EXPECT_EQ(logged("method called").size(), 1u);
    EXPECT_EQ(traced("scene"),
              (std::vector<std::string>{"run SplashActivity", "replace HelloWorld"}));
    // The scene trace shows replacements only; this count also notices a second home screen that
    // was built but never shown.
    EXPECT_EQ(logged("SD Mainscreen True called").size(), 1u) << "one home screen was built";
    EXPECT_EQ(runningName(), "HelloWorld");
}

}  // namespace
