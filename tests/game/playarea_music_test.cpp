// The music show: the radio starts one only from panel page 4, with no board or toy strip
// open; the seeded draw picks the show, so a seed repeats it; each of the five shows drops
// its own bulb with its own particles or sparkles and tune while the eyes close and the
// beep pauses; the 10 s end puts everything back; a second press, or the toy strip, ends a
// show at once and for good; ending when no show ever ran is safe.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/base/Random.h"
#include "kit/ORPButton.h"
#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/RoomTest.h"

namespace {

using gametest::GuardCase;

// Sixty frames make one second, so every frame count below converts at that rate: 120 frames is 2
// s and 31 frames is just over 0.5 s.
constexpr int kShowFrames = 600;  // 10 s
// Design coordinates, which go through PlayArea_1::design before being compared with a node's
// position. All five shows share this x and differ only in the y they drop to.
constexpr float kBulbX = 357, kBulbParkedY = 2000;

// The first seed whose first draw picks that show.
uint32_t seedFor(int choice) {
    // The loop has no upper bound, so choice must be 1 to 5; any other value would never match. A
    // first draw of 12, for example, gives 12 % 5 + 1 = 3.
    for (uint32_t seed = 1;; ++seed) {
        engine::Random::instance().seed(seed);
        // Testing a seed uses up its first draw, so callers have to seed again before they press
        // the radio.
        if (static_cast<int>(engine::Random::instance().next() % 5) + 1 == choice) return seed;
    }
}

// Shared steps for the tests below: enter the room, start a chosen show, and read bulbs, eyelids
// and the effect trace.
class MusicTest : public gametest::RoomTest {
protected:
    // The room on page 4, the heart-monitor beep playing.
    PlayArea_1* enterPageFour() {
        PlayArea_1* room = enterTreatmentOnPage(4);
        // The id goes into the "pause" and "resume" lines the tests search for, so it must be a
        // real one. It is an EXPECT because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_NE(BG_Line_Sound, 0u);
        return room;
    }

    static void startShow(PlayArea_1& room, int choice) {
        // Seeding comes right before the press so that the show's pick is the first draw. Any draw
        // slipped in between would change the show.
        engine::Random::instance().seed(seedFor(choice));
        room.Music_Action();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(room.Music_Choice, choice);
    }

    static bool bulbParked(const ORPImage* bulb) {
        // Parked means both out of the way and shrunk to nothing, so a bulb that has moved back
        // but kept its size does not count.
        const engine::Point parked = PlayArea_1::design(kBulbX, kBulbParkedY);
        return std::abs(bulb->position().x - parked.x) < 0.01f &&
               std::abs(bulb->position().y - parked.y) < 0.01f && std::abs(bulb->scale()) < 1e-5f;
    }

    // Where in the effect trace a line is; -1 when it is not there.
    int effectAt(const std::string& line) const {
        // The index counts effect lines only, and the whole line must match. With repeated lines
        // the first one is returned.
        const std::vector<std::string> lines = traced("effect");
        const auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }

    static std::string eyelid(const char* side, int frame) {
        // Only the first letter of side is read, and anything but 'L' gives the right eye.
        return PlayArea_1::partPicture(side[0] == 'L' ? "eye_ani_L" : "eye_ani_R", frame);
    }
};

// ---- the guard ----


class MusicGuardTest : public MusicTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(MusicGuardTest, StartsOnlyFromPageFourWithNothingCoveringTheRoom) {
    const GuardCase& c = GetParam();
    PlayArea_1* room = enterPageFour();
    // Cleared first, so its value after the press shows what Music_Action did.
    room->Tool_In_Use = false;
    // The blocking state is raised after the room is entered and before the press; a null raise
    // leaves the room free.
    if (c.raise) c.raise(*room);
    room->Music_Action();
    if (c.raise) {
        EXPECT_EQ(room->Music_Flag, 0);
        EXPECT_FALSE(logged("Music detected"));
        EXPECT_FALSE(room->Tool_In_Use);
        EXPECT_EQ(effectAt("pause " + std::to_string(BG_Line_Sound)), -1);
        return;
    }
    EXPECT_EQ(room->Music_Flag, 1);
    EXPECT_TRUE(logged("Music detected"));
    EXPECT_TRUE(room->Tool_In_Use);
    EXPECT_FALSE(room->Scrolling_View->isDragEnabled());
    EXPECT_FALSE(room->Setting_Menu->isVisible());
}

const GuardCase kGuardCases[] = {
    {"Free", nullptr},
    {"OtherPage", [](PlayArea_1&) { Which_Page = 3; }},
    {"Board", [](PlayArea_1& r) { r.Zoom_Open = 1; }},
    {"ToyStrip", [](PlayArea_1& r) { r.Toy_Flag = 10; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, MusicGuardTest, ::testing::ValuesIn(kGuardCases),
                         gametest::CaseName());

TEST_F(MusicTest, TheSeedPicksTheShowAndRepeatsIt) {
    PlayArea_1* room = enterPageFour();
    for (const uint32_t seed : {1u, 7u, 42u, 1000u}) {
        SCOPED_TRACE(seed);
        engine::Random::instance().seed(seed);
        room->Music_Action();
        const int first = room->Music_Choice;
        EXPECT_TRUE(logged("music random " + std::to_string(first)));
        // One second is well short of the show's ten, so the second press lands while the first
        // show is still running.
        frames(60);
        engine::Random::instance().seed(seed);
        room->Music_Action();
        EXPECT_EQ(room->Music_Choice, first);
        EXPECT_GE(first, 1);
        EXPECT_LE(first, 5);
    }
}

// ---- the five shows ----

struct ShowCase {
    // Counts from 1, while the bulb array counts from 0: show 3 uses Music_Bulb[2].
    int choice;
    float dropY;
    std::vector<int> particles;  // the ones that run
    bool sparkles;
};
// gtest finds this by argument-dependent lookup when it prints a failing parameter, so it must
// stay in the same namespace as ShowCase.
void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << "show " << c.choice;
}

class MusicShowTest : public MusicTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(MusicShowTest, EachShowDropsItsBulbWithItsEffectsAndTune) {
    const ShowCase& c = GetParam();
    PlayArea_1* room = enterPageFour();
    startShow(*room, c.choice);
    // The drop takes 30 frames, and one more lets it finish.
    frames(31);  // the 0.5 s drop and the eyes' 0.3 s closing are over

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("bulb " + std::to_string(i + 1));
        const ORPImage* bulb = room->Music_Bulb[static_cast<std::size_t>(i)];
        if (i + 1 != c.choice) {
            EXPECT_TRUE(bulbParked(bulb));
            continue;
        }
        const engine::Point drop = PlayArea_1::design(kBulbX, c.dropY);
        EXPECT_NEAR(bulb->position().x, drop.x, 0.01f);
        EXPECT_NEAR(bulb->position().y, drop.y, 0.01f);
        EXPECT_NEAR(bulb->scale(), PlayArea_1::fitAverage(), 1e-5f);
    }
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("particles " + std::to_string(i));
        // An empty list, as in show 5, means all six must be idle.
        const bool runs = std::count(c.particles.begin(), c.particles.end(), i) > 0;
        EXPECT_EQ(room->Music_Particle[static_cast<std::size_t>(i)]->isActive(), runs);
    }
    for (const ORPImage* sparkle : room->Music_Sparkle) {
        EXPECT_EQ(sparkle->isVisible(), c.sparkles);
        EXPECT_EQ(sparkle->runningActionCount() > 0, c.sparkles);
    }
    EXPECT_EQ(played("music " + std::to_string(c.choice) + ".m4a"), 1);
    EXPECT_EQ(played("all selection tool sound.m4a"), 1);
    EXPECT_TRUE(room->Music_Bg->isVisible());
    EXPECT_TRUE(showsPicture(room->Eye_Ani_L, eyelid("L", 10)));
    EXPECT_TRUE(showsPicture(room->Eye_Ani_R, eyelid("R", 10)));
    EXPECT_TRUE(showsPicture(room->Lips, PlayArea_1::partPicture("lips", 14)));
}

// Each particle index from 0 to 5 belongs to exactly one show, so a mixed-up index fails in two
// rows. The order does not follow the shows: show 2 has 3 and 4, show 3 has 2.
const ShowCase kShows[] = {
    {1, 1250, {0, 1}, false}, {2, 1182, {3, 4}, false}, {3, 1300, {2}, false},
    {4, 1350, {5}, false},    {5, 1360, {}, true},
};

INSTANTIATE_TEST_SUITE_P(Shows, MusicShowTest, ::testing::ValuesIn(kShows), [](const auto& param) {
    return "Show" + std::to_string(param.param.choice);
});

// Each sparkle's rests are drawn once, so after their first fade in they part ways.
TEST_F(MusicTest, TheSparklesTwinkleOutOfStep) {
    PlayArea_1* room = enterPageFour();
    startShow(*room, 5);
    bool apart = false;
    // Looks at every frame for up to 2 s and stops at the first difference from sparkle 0, since a
    // single sample could catch equal opacities.
    for (int frame = 0; frame < 120 && !apart; ++frame) {
        frames(1);
        for (const ORPImage* sparkle : room->Music_Sparkle)
            apart = apart || sparkle->opacity() != room->Music_Sparkle[0]->opacity();
    }
    EXPECT_TRUE(apart);
}

// ---- the end ----

TEST_F(MusicTest, TheTenSecondEndPutsEverythingBack) {
    PlayArea_1* room = enterPageFour();
    startShow(*room, 1);
    const unsigned int tune = room->Music_Sound_Id;
    // Frame 598 must still be playing and frame 601 must be over, which leaves a little slack
    // around 600.
    frames(kShowFrames - 2);
    EXPECT_EQ(room->Music_Flag, 1) << "still playing just before 10 s";
    frames(3);
    EXPECT_EQ(room->Music_Flag, 0);
    EXPECT_FALSE(room->Tool_In_Use);
    const std::string beep = std::to_string(BG_Line_Sound);
    const std::vector<std::string> effects = traced("effect");
    const auto pause = std::find(effects.begin(), effects.end(), "pause " + beep);
    // The searches below start from this point, so that an earlier resume or stop cannot satisfy
    // them.
    ASSERT_NE(pause, effects.end());
    EXPECT_NE(std::find(pause, effects.end(), "resume " + beep), effects.end())
        << "resumed after its pause";
    EXPECT_NE(std::find(pause, effects.end(), "stop " + std::to_string(tune)), effects.end());
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    EXPECT_TRUE(room->Setting_Menu->isVisible());

    // The longest of these, 0.6 s, is 36 frames.
    frames(40);  // the bulb's 0.2 s, the background's 0.3 s and the eyes' 0.6 s
    EXPECT_TRUE(bulbParked(room->Music_Bulb[0]));
    EXPECT_FALSE(room->Music_Bg->isVisible());
    for (const std::size_t i : {0u, 1u}) {
        EXPECT_FALSE(room->Music_Particle[i]->isActive());
        EXPECT_FALSE(room->Music_Particle[i]->isVisible());
    }
    EXPECT_TRUE(showsPicture(room->Eye_Ani_L, eyelid("L", 5)));
    EXPECT_TRUE(showsPicture(room->Eye_Ani_R, eyelid("R", 5)));
}

TEST_F(MusicTest, TheSparklesHideAtTheEnd) {
    PlayArea_1* room = enterPageFour();
    startShow(*room, 5);
    frames(kShowFrames + 1);
    // Checked with no extra wait: the sparkles must be hidden as soon as the show ends, while the
    // bulb gets 15 more frames for its 0.2 s return.
    for (const ORPImage* sparkle : room->Music_Sparkle)
        EXPECT_FALSE(sparkle->isVisible());
    frames(15);
    EXPECT_TRUE(bulbParked(room->Music_Bulb[4]));
}

// ---- cut short ----

TEST_F(MusicTest, ASecondPressEndsTheFirstShowAtOnceAndStartsItsOwnTenSeconds) {
    PlayArea_1* room = enterPageFour();
    startShow(*room, 1);
    // Saved before the second press, after which Music_Sound_Id belongs to the new tune.
    const unsigned int firstTune = room->Music_Sound_Id;
    frames(120);
    startShow(*room, 2);
    // No frame runs between the second press and these checks, so the first show has to be shut
    // down inside the press itself.
    EXPECT_GT(effectAt("stop " + std::to_string(firstTune)), -1);
    EXPECT_FALSE(room->Music_Particle[0]->isActive());
    EXPECT_FALSE(room->Music_Particle[1]->isVisible());
    EXPECT_TRUE(room->Music_Particle[3]->isActive());
    EXPECT_EQ(room->Music_Flag, 1);
    const std::vector<std::string> effects = traced("effect");
    // The new tune must be the last effect, after the old tune's stop and the beep's pause.
    EXPECT_EQ(effects.back(),
              "play " + std::to_string(room->Music_Sound_Id) + " \"music 2.m4a\" loop=0");
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "pause " + std::to_string(BG_Line_Sound)),
              2)
        << "paused again by the second show";

    frames(13);
    EXPECT_TRUE(bulbParked(room->Music_Bulb[0]));
    // That is 477 frames, which puts the first show at 610 and the second at 490. An end left over
    // from the first show would have cleared the flag by now.
    frames(kShowFrames - 120 - 13 + 10);  // past the first show's 10 s
    EXPECT_EQ(room->Music_Flag, 1);
    EXPECT_TRUE(room->Tool_In_Use);
    // The second show is now at 610 frames, past its own end.
    frames(120);
    EXPECT_EQ(room->Music_Flag, 0);
}

// Its pending end must not come later, under the strip, and unlock the hidden panel there.
TEST_F(MusicTest, TheToyStripEndsAShowForGood) {
    PlayArea_1* room = enterPageFour();
    startShow(*room, 3);
    const std::string tuneStop = "stop " + std::to_string(room->Music_Sound_Id);
    frames(60);
    room->Toy_Action();
    EXPECT_EQ(room->Music_Flag, 0);
    EXPECT_FALSE(room->Music_Particle[2]->isActive());
    // With the 60 frames before it, this runs well past the moment the show would have ended by
    // itself.
    frames(kShowFrames);
    EXPECT_EQ(room->Toy_Flag, 10);
    EXPECT_FALSE(room->Scrolling_View->isDragEnabled());
    const std::vector<std::string> effects = traced("effect");
    EXPECT_EQ(std::count(effects.begin(), effects.end(), tuneStop), 1) << "ended once";
}

TEST_F(MusicTest, EndingBeforeAnyShowIsSafe) {
    PlayArea_1* room = enterPageFour();
    // A pick is always 1 to 5, so 0 means no show has been chosen and there is no bulb or tune for
    // the ending to act on.
    ASSERT_EQ(room->Music_Choice, 0);
    room->Music_Animation_Stop();
    // Half a second, longer than a bulb's 0.2 s return, so a bulb wrongly set moving would have
    // time to show it.
    frames(30);
    for (const ORPImage* bulb : room->Music_Bulb)
        EXPECT_TRUE(bulbParked(bulb));
    for (const ORPParticle* particle : room->Music_Particle)
        EXPECT_FALSE(particle->isActive());
    EXPECT_EQ(room->Music_Flag, 0);
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
}

}  // namespace
