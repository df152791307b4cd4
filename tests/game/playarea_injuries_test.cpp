// The treatment room's complaints and injury board: where the allergy spots and scars land and
// in which order they are drawn, the board that ticks off the treatments done (and stays shut
// while a tool needs the whole room), its dim backdrop that keeps touches from the room, its
// closing lock, the rewards, the one thank-you line once everything is healed, and the help's
// arrows.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "kit/ORPActions.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPParticle.h"
#include "playarea/PlayArea_1.h"
#include "support/GameTest.h"

namespace {

// The fixture brings the room to a quiet state and reads what it did from the engine's trace, so a
// test can check sounds and logs as well as the room's public fields. Tests that look at the
// random draws call PlayArea_1::create() themselves after seeding, while those that need running
// frames, touches or timers go through treatmentRoom() or runScreen().
class PlayAreaInjuriesTest : public gametest::GameTest {
protected:
    // The room after its help, with nothing else going on.
    PlayArea_1* treatmentRoom() {
        PlayArea_1* room = runScreen<PlayArea_1>();
        room->SkipAction();
        // Thermometer_Flag is one of the flags that keep the board shut, so it is cleared here;
        // left raised, InjuryBoard_Show would refuse in the board tests.
        room->Thermometer_Flag = 0;
        return room;
    }
    // Counts the traced effect lines that hold the file name in quotes; the quotes keep a name
    // from matching the tail of a longer one. The count covers the whole capture so far, so tests
    // that want one step's sounds take it before and after.
    std::size_t effectsPlayed(const std::string& file) const {
        const auto effects = traced("effect");
        return std::count_if(effects.begin(), effects.end(), [&](const std::string& line) {
            return line.find("\"" + file + "\"") != std::string::npos;
        });
    }
};

// The expected point is in design units and goes through PlayArea_1::design first, as node
// positions are already fitted to the screen. The position compared is relative to the node's
// parent, so the parent has to be checked separately.
void expectAtDesign(const engine::Node* node, engine::Point designAt, const std::string& what) {
    const engine::Point at = PlayArea_1::design(designAt.x, designAt.y);
    EXPECT_NEAR(node->position().x, at.x, 1e-3f) << what;
    EXPECT_NEAR(node->position().y, at.y, 1e-3f) << what;
}

TEST_F(PlayAreaInjuriesTest, PimplesAndScarsTakeDifferentSpotsForEverySeed) {
    std::set<std::vector<int>> visits;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Seeding has to come before create(), because the spots are drawn while the room is being
        // built.
        engine::Random::instance().seed(seed);
        PlayArea_1* room = PlayArea_1::create();
        ASSERT_NE(room, nullptr);
        // A set drops repeats, so seven entries left from the picks prove that no two pimples
        // share a spot; the scars are checked the same way.
        const std::set<int> pimples(room->Pimple_Pick.begin(), room->Pimple_Pick.end());
        const std::set<int> scars(room->Scar_Pick.begin(), room->Scar_Pick.end());
        EXPECT_EQ(pimples.size(), 7u) << "seed " << seed;
        EXPECT_EQ(scars.size(), 3u) << "seed " << seed;
        EXPECT_GE(*pimples.begin(), 0);
        EXPECT_LE(*pimples.rbegin(), 8);
        EXPECT_GE(*scars.begin(), 0);
        EXPECT_LE(*scars.rbegin(), 5);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(room->Pimple[i]->parent(), room->Face_Layer);
            // Pimple_Pick holds indexes into Face_Spot: a pick of 8 for pimple 0 puts it at
            // Face_Spot[8], design point (359, 544).
            expectAtDesign(room->Pimple[i], room->Face_Spot[room->Pimple_Pick[i]],
                           "face pimple " + std::to_string(i));
        }
        // One loop serves two groups of three: the arm's pimples, which follow the seven of the
        // face at indexes 7 to 9, and the face's scars at 0 to 2.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(room->Pimple[7 + i]->parent(), room->Hand_Layer);
            expectAtDesign(room->Pimple[7 + i], room->Hand_Pimple_Spot[i],
                           "arm pimple " + std::to_string(i));
            EXPECT_EQ(room->Cut_Injury[i]->parent(), room->Face_Layer);
            expectAtDesign(room->Cut_Injury[i], room->Face_Scar_Spot[room->Scar_Pick[i]],
                           "face scar " + std::to_string(i));
        }
        EXPECT_EQ(room->Cut_Injury[3]->parent(), room->Hand_Layer);
        EXPECT_NE(room->Hand_Pimple_Spot[0], room->Hand_Pimple_Spot[1]);
        EXPECT_NE(room->Hand_Scar_Spot[0], room->Hand_Scar_Spot[1]);
        // The seven pimple picks and three scar picks, in drawn order, form one key, so the same
        // spots drawn in another order count as a different visit.
        std::vector<int> visit(room->Pimple_Pick.begin(), room->Pimple_Pick.end());
        visit.insert(visit.end(), room->Scar_Pick.begin(), room->Scar_Pick.end());
        visits.insert(visit);
        // Draining may free the room just built, so nothing may use its pointer after this.
        engine::AutoreleasePool::instance().drain();
    }
    EXPECT_GT(visits.size(), 30u) << "visits should usually differ";
}

// The draws come in a fixed order: seven face spots (logged, redrawn on a repeat), the arm's
// pimples, three scar spots (logged likewise), the arm's scars. Replaying the seeded source
// finds the face draws among its numbers; the two arm draws must be the ones right after.
TEST_F(PlayAreaInjuriesTest, TheArmInjuriesFollowTheDrawsAfterTheFaceOnes) {
    // The row is the arm's pimple draw modulo 5, and the columns are Hand_Pimple_Spot 0 to 2. The
    // order within a row matters, since spots are compared index by index.
    const std::vector<std::vector<engine::Point>> armPimples = {
        {{456, 368}, {493, 349}, {241, 356}},
        {{493, 349}, {241, 356}, {282, 333}},
        {{493, 349}, {336, 351}, {282, 333}},
        {{456, 368}, {241, 356}, {282, 333}},
        {{456, 368}, {336, 351}, {282, 333}}};
    // The row is the arm's scar draw modulo 3. Each row leaves out one of three spots: row 0 lacks
    // (260, 342), row 1 lacks (312, 338) and row 2 lacks (471, 353).
    const std::vector<std::vector<engine::Point>> armScars = {
        {{312, 338}, {471, 353}}, {{260, 342}, {471, 353}}, {{260, 342}, {312, 338}}};
    std::set<int> armPimpleDraws, armScarDraws;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        engine::Random::instance().seed(seed);
        // The source is read ahead for 400 numbers and then seeded again with the same value, so
        // the room draws from the very sequence stored here.
        std::vector<uint32_t> numbers(400);
        for (uint32_t& n : numbers)
            n = engine::Random::instance().next();
        engine::Random::instance().seed(seed);
        engine::Trace::instance().startCapture();
        PlayArea_1* room = PlayArea_1::create();
        ASSERT_NE(room, nullptr);
        std::vector<uint32_t> logged;
        // Only lines starting with "random " carry a face or scar draw; substr(7) skips that
        // prefix and leaves the number.
        for (const std::string& line : traced("log"))
            if (line.rfind("random ", 0) == 0) logged.push_back(std::stoul(line.substr(7)));
        // Face draws, the arm's pimple draw, then the scar draws: find where they start.
        std::size_t faceDraws = 0;
        // Repeats are logged too, so the face part ends at the seventh distinct value, not the
        // seventh line. For 3, 5, 3, 8, 0, 1, 2, 7 the seventh distinct value is the eighth line,
        // and faceDraws becomes 8.
        for (std::set<uint32_t> seen; seen.size() < 7; ++faceDraws) {
            ASSERT_LT(faceDraws, logged.size());
            seen.insert(logged[faceDraws]);
        }
        bool found = false;
        // Other draws may come before the face ones, so each start is tried until the logged
        // values fit. The furthest number read is at + logged.size() + 1, which the bound keeps
        // inside the array.
        for (std::size_t at = 0; at + logged.size() + 2 < numbers.size() && !found; ++at) {
            // Compares a run of raw numbers, reduced modulo n, with a run of logged values; from
            // indexes the raw numbers and first the log.
            auto matches = [&](std::size_t from, std::size_t first, std::size_t count, uint32_t n) {
                for (std::size_t i = 0; i < count; ++i)
                    if (numbers[from + i] % n != logged[first + i]) return false;
                return true;
            };
            // The extra 1 steps over the arm's pimple draw, which sits between the face and scar
            // draws but is not logged.
            const std::size_t scarAt = at + faceDraws + 1;
            // The face has nine spots and six scar spots, hence modulo 9 and 6. Both runs must fit
            // at the same start, which makes a chance match unlikely.
            if (!matches(at, 0, faceDraws, 9) ||
                !matches(scarAt, faceDraws, logged.size() - faceDraws, 6))
                continue;
            found = true;
            // With at 0, eight face draws and twelve logged lines, the pimple draw is number 8,
            // the four scar draws are numbers 9 to 12, and the arm's scar draw is number 13.
            const uint32_t pimpleDraw = numbers[at + faceDraws] % 5;
            const uint32_t scarDraw = numbers[scarAt + logged.size() - faceDraws] % 3;
            armPimpleDraws.insert(static_cast<int>(pimpleDraw));
            armScarDraws.insert(static_cast<int>(scarDraw));
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(room->Hand_Pimple_Spot[i], armPimples[pimpleDraw][i]) << "seed " << seed;
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(room->Hand_Scar_Spot[i], armScars[scarDraw][i]) << "seed " << seed;
        }
        EXPECT_TRUE(found) << "seed " << seed << ": the logged draws in the source's order";
        engine::AutoreleasePool::instance().drain();
    }
    // Without this a table row that no seed reached would go unchecked while the test still
    // passed.
    EXPECT_EQ(armPimpleDraws.size(), 5u) << "every arm pimple set seen";
    EXPECT_EQ(armScarDraws.size(), 3u) << "every arm scar set seen";
}

TEST_F(PlayAreaInjuriesTest, TheFaceSpotsAndScarTurnsAreTheRoomsOwn) {
    PlayArea_1* room = PlayArea_1::create();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->Face_Spot[0], (engine::Point{368, 591}));
    EXPECT_EQ(room->Face_Spot[8], (engine::Point{359, 544}));
    EXPECT_EQ(room->Face_Scar_Spot[5], (engine::Point{329, 545}));
    // Scars 0 to 2 lie on the face and scar 3 on the arm; the turns belong to the scar's index,
    // not to the spot it drew.
    const float turns[] = {15, -15, 15, -25, 25};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(room->Cut_Injury[i]->rotation(), turns[i]) << "scar " << i;
}

TEST_F(PlayAreaInjuriesTest, TheBoardTicksTheDoneTreatmentsOnePerFrame) {
    PlayArea_1* room = treatmentRoom();
    Injury_Complete[0] = true;
    Injury_Complete[5] = true;
    room->InjuryBoard_Show();
    EXPECT_EQ(room->Zoom_Open, 1);
    EXPECT_EQ(effectsPlayed("injury_board_pop up.m4a"), 1u);
    frames(6);  // the per-frame timer starts with the frame after the press
    EXPECT_EQ(room->Board_Update_Index, 5) << "one treatment looked at per frame";
    // Thirteen frames after opening the index stands at 12, past the last treatment; going back to
    // 0 takes one more frame of its own.
    frames(7);
    EXPECT_EQ(room->Board_Update_Index, 12);
    frames(1);
    EXPECT_EQ(room->Board_Update_Index, 0) << "back to the start once all twelve are seen";
    runFor(0.5);
    for (int i = 0; i < kTreatmentCount; ++i) {
        EXPECT_TRUE(room->Board_Icon[i]->isVisible()) << "icon " << i;
        EXPECT_EQ(room->Board_Tick[i]->isVisible(), i == 0 || i == 5) << "tick " << i;
    }
    expectAtDesign(room->Board_Tick[5], {182, 275}, "tick 5");
    expectAtDesign(room->Board_Icon[11], {524, 281}, "icon 11");
    ASSERT_NE(room->Board_Tick_Particle, nullptr);
    EXPECT_EQ(room->Board_Tick_Particle->position(), room->Board_Tick[5]->position())
        << "the last sparkle is the last done treatment's";
    EXPECT_EQ(room->Board_Tick_Particle->zOrder(), 700);

    room->bg_menu();
    runFor(0.7);
    for (int i = 0; i < kTreatmentCount; ++i) {
        EXPECT_FALSE(room->Board_Icon[i]->isVisible()) << "icon " << i;
        EXPECT_FALSE(room->Board_Tick[i]->isVisible()) << "tick " << i;
    }
    // This makes 1.9 s since closing, just inside the 2 s lock; the 0.2 s that follow carry it to
    // 2.1 s, just past it.
    runFor(1.2);
    EXPECT_EQ(room->Zoom_Open, 1) << "locked for 2 s after closing";
    EXPECT_FALSE(room->Board_Dim_Menu->isVisible());
    runFor(0.2);
    EXPECT_EQ(room->Zoom_Open, 0);
    EXPECT_FLOAT_EQ(room->Board_Blank->scale(), 0);
}

// The dim backdrop swallows every touch that reaches it: the close button must still get its.
TEST_F(PlayAreaInjuriesTest, TheCloseButtonTakesATouchOverTheDimBackdrop) {
    PlayArea_1* room = treatmentRoom();
    room->InjuryBoard_Show();
    runFor(1.0);
    // Taken after the opening, which plays the button sound itself, so only the sounds of the
    // close press are counted.
    const std::size_t before = effectsPlayed("Button.m4a");
    director().queueTouch(engine::TouchPhase::Began, 1, gametest::view(629, 802));
    frames(1);
    director().queueTouch(engine::TouchPhase::Ended, 1, gametest::view(629, 802));
    frames(1);
    EXPECT_EQ(effectsPlayed("Button.m4a"), before + 2) << "closing plays the button twice";
    runFor(2.1);
    EXPECT_EQ(room->Zoom_Open, 0);
}

// Nothing under the dim backdrop takes a touch while the board is open, not even the
// settings buttons folded out before it opened.
TEST_F(PlayAreaInjuriesTest, TheDimBackdropSwallowsTouchesMeantForTheSettingsButtons) {
    // A settings button's name for the failure message, and the point in view coordinates where it
    // is pressed.
    struct Under {
        const char* button;
        double x, y;
    };
    const Under kUnder[] = {{"sound", 120, 750}, {"level", 220, 850}, {"home", 320, 850}};
    PlayArea_1* room = treatmentRoom();
    room->SettingAction(nullptr);
    runFor(1.5);  // folded out and taking touches
    ASSERT_TRUE(room->Settings_Open);
    for (const Under& under : kUnder) {
        room->InjuryBoard_Show();
        runFor(1.0);
        const std::size_t before = effectsPlayed("Button.m4a");
        director().queueTouch(engine::TouchPhase::Began, 1, gametest::view(under.x, under.y));
        frames(1);
        director().queueTouch(engine::TouchPhase::Ended, 1, gametest::view(under.x, under.y));
        frames(1);
        EXPECT_EQ(effectsPlayed("Button.m4a"), before) << under.button;
        EXPECT_EQ(sound_flag, 1) << under.button;
        // Had the press reached a button that changes the scene, room might no longer be valid, so
        // the test stops here rather than go on using it.
        ASSERT_EQ(director().runningScene(), room->parent()) << under.button;
        room->bg_menu();
        // Outlasts the closing lock; with Zoom_Open still raised the next round's InjuryBoard_Show
        // would refuse.
        runFor(2.1);
    }
}

// A second press on close within the lock runs the closing again; the lock still lifts.
TEST_F(PlayAreaInjuriesTest, ClosingTwiceRunsTheClosingAgainAndTheLockStillLifts) {
    PlayArea_1* room = treatmentRoom();
    room->InjuryBoard_Show();
    runFor(1.0);
    const std::size_t before = effectsPlayed("Button.m4a");
    room->bg_menu();
    runFor(0.3);
    room->bg_menu();
    // Each closing plays the button sound twice, so two closings add four.
    EXPECT_EQ(effectsPlayed("Button.m4a"), before + 4);
    EXPECT_EQ(room->Zoom_Open, 1);
    // Counted from the second press, so the check comes 2.4 s after the first and holds whichever
    // press the lock runs from.
    runFor(2.1);
    EXPECT_EQ(room->Zoom_Open, 0);
    EXPECT_FLOAT_EQ(room->Board_Close_Button->scale(), 0);
    EXPECT_NEAR(room->Board_Close_Button->rotation(), 0, 1e-4f) << "relative turns cancel out";
    room->InjuryBoard_Show();
    EXPECT_EQ(room->Zoom_Open, 1) << "the board opens again";
}

// A flag held as a pointer to member, so one loop can raise and lower each of them on the room;
// refuses tells whether the board must stay shut while it is raised.
struct Guard {
    const char* flag;
    int32_t PlayArea_1::*member;
    bool refuses;
};
// The last four rows are tools that may run while the board opens. The table mirrors the guard
// list of InjuryBoard_Show, so a change to one needs the same change to the other.
const Guard kGuards[] = {
    {"Zoom_Open", &PlayArea_1::Zoom_Open, true},
    {"Design_Menu_Open", &PlayArea_1::Design_Menu_Open, true},
    {"Music_Flag", &PlayArea_1::Music_Flag, true},
    {"Toy_Flag", &PlayArea_1::Toy_Flag, true},
    {"Dropper_Flag", &PlayArea_1::Dropper_Flag, true},
    {"Thermometer_Flag", &PlayArea_1::Thermometer_Flag, true},
    {"Syrup_Flag", &PlayArea_1::Syrup_Flag, true},
    {"Cream_Flag", &PlayArea_1::Cream_Flag, true},
    {"Toothpaste_Flag", &PlayArea_1::Toothpaste_Flag, true},
    {"Nailcutter_Flag", &PlayArea_1::Nailcutter_Flag, true},
    {"Injection_Flag", &PlayArea_1::Injection_Flag, true},
    {"Shake_Flag", &PlayArea_1::Shake_Flag, true},
    {"Oxygen_Flag", &PlayArea_1::Oxygen_Flag, true},
    {"Stethoscope_Flag", &PlayArea_1::Stethoscope_Flag, false},
    {"Spray_Flag", &PlayArea_1::Spray_Flag, false},
    {"Xray_Flag", &PlayArea_1::Xray_Flag, false},
    {"Plaster_Flag", &PlayArea_1::Plaster_Flag, false},
};

TEST_F(PlayAreaInjuriesTest, TheBoardStaysShutWhileAGuardedToolRuns) {
    PlayArea_1* room = treatmentRoom();
    for (const Guard& guard : kGuards) {
        // An opening in the previous round leaves Zoom_Open at 1, which would make this round
        // refuse for the wrong reason.
        room->Zoom_Open = 0;
        room->*guard.member = 1;
        const std::size_t before = effectsPlayed("Button.m4a");
        room->InjuryBoard_Show();
        const bool opened = effectsPlayed("Button.m4a") > before;
        EXPECT_EQ(opened, !guard.refuses) << guard.flag;
        // Zoom_Open is left out because the test itself has set it to 1, so a refusal leaves it at
        // 1 and not at 0.
        if (guard.member != &PlayArea_1::Zoom_Open) {
            EXPECT_EQ(room->Zoom_Open, guard.refuses ? 0 : 1) << guard.flag;
        }
        room->*guard.member = 0;
        // Takes off the board's per-frame timer, so an opening in this round leaves nothing
        // running for the next.
        room->unschedule(&PlayArea_1::InjuryBoard_Update);
    }
}

TEST_F(PlayAreaInjuriesTest, TheThankYouPlaysOnceAtTheFirstCheckAfterTheLastTreatment) {
    treatmentRoom();
    const std::vector<std::string> lines = {
        "doctor can i go home.m4a",  "i am happy to be ok.m4a", "i think i should be.m4a",
        "wow i am going home.m4a",   "i feel better now.m4a",   "you did a good job doctor.m4a",
        "you made me well again.m4a"};
    // Adds up the seven possible lines, as the test does not depend on which one is chosen.
    auto thanks = [&] {
        std::size_t n = 0;
        for (const std::string& line : lines)
            n += effectsPlayed(line);
        return n;
    };
    runFor(5.1);
    EXPECT_EQ(thanks(), 0u);
    // The treatments are completed at 5.1 s, after the first stretch has passed in silence; the
    // next 5 s must then hold the check that speaks.
    Injury_Complete.fill(true);
    runFor(5.0);
    EXPECT_EQ(thanks(), 1u);
    runFor(20);
    EXPECT_EQ(thanks(), 1u) << "never again in the scene";
}

// The board button's reward wobble turns to absolute angles, so it ends level however many
// treatments are rewarded.
TEST_F(PlayAreaInjuriesTest, TheRewardWobbleLeavesTheBoardButtonLevel) {
    PlayArea_1* room = treatmentRoom();
    // The child count before any reward is the base for the last check, which expects nine more:
    // the finished bursts are still children of the room.
    const std::size_t children = room->childCount();
    for (int reward = 0; reward < 3; ++reward) {
        room->Injury_CompleteParticle();
        // Long enough for the wobble to end before the angle is read; any turn left over would add
        // up across the three rewards.
        runFor(1.6);
        EXPECT_NEAR(room->Board->rotation(), 0, 1e-4f) << "reward " << reward;
        EXPECT_NEAR(room->Board->scale(), PlayArea_1::fitAverage(), 1e-5f);
    }
    ASSERT_NE(room->Complete_Burst, nullptr);
    EXPECT_EQ(room->Complete_Burst->parent(), room);
    EXPECT_EQ(room->Complete_Burst->position(), room->Board_Menu->position());
    room->Particle_Reset();
    EXPECT_EQ(room->childCount(), children + 3 + 6) << "three bursts, six celebrations";
}

// The help's first part, timed from its start: the thermometer copy to the mouth and back
// while the arrow points from the icon to the lips, then the arrow over the syrup bottle.
TEST_F(PlayAreaInjuriesTest, TheHelpShowsTheThermometerThenPointsAtTheSyrup) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    // The screen's own timer would start the help at a moment of its choosing; with it removed,
    // the direct call below is time zero for the steps that follow.
    room->unschedule(&PlayArea_1::Indication_Show);
    const float w = PlayArea_1::fitX(), h = PlayArea_1::fitY();
    const engine::Point icon = room->Thermometer_Icon->position();
    const engine::Point lips = room->Lips->position();
    const engine::Point bottle = room->Syrup_Bottle->position();
    const engine::Point mouth = PlayArea_1::design(475, 489);
    const engine::Point home = PlayArea_1::design(136, 74);
    room->Indication_Show();
    EXPECT_NEAR(room->Hint_Arrow->position().y, icon.y + 100 * h, 1e-3f);
    double elapsed = 0;
    // Takes a time since the help began and runs only the difference: until(1.35) after
    // until(1.25) runs 0.1 s. The times must therefore rise from call to call.
    auto until = [&](double t) {
        runFor(t - elapsed);
        elapsed = t;
    };
    auto expectAt = [](const engine::Node* node, engine::Point at, const char* when) {
        EXPECT_NEAR(node->position().x, at.x, 1e-2f) << when;
        EXPECT_NEAR(node->position().y, at.y, 1e-2f) << when;
    };

    // The checks at 1.25 s and 1.35 s bracket the moment when the copy takes the icon's place; the
    // two must not show together.
    until(1.25);
    EXPECT_TRUE(room->Thermometer_Icon->isVisible());
    EXPECT_FALSE(room->Thermometer_Help->isVisible());
    EXPECT_FALSE(room->Hint_Arrow->isVisible()) << "hidden once beside the lips";
    expectAt(room->Hint_Arrow, {lips.x - 100 * w, lips.y}, "beside the lips");
    EXPECT_NEAR(room->Hint_Arrow->rotation(), 270, 1e-3f);
    until(1.35);
    EXPECT_FALSE(room->Thermometer_Icon->isVisible());
    EXPECT_TRUE(room->Thermometer_Help->isVisible());
    until(2.4);
    expectAt(room->Thermometer_Help, mouth, "at the mouth");
    until(3.25);
    expectAt(room->Thermometer_Help, mouth, "still at the mouth");
    until(4.4);
    expectAt(room->Thermometer_Help, home, "back at the icon");
    EXPECT_FALSE(room->Thermometer_Help->isVisible()) << "put away at the end of its way";
    EXPECT_TRUE(room->Thermometer_Icon->isVisible());
    until(5.45);
    EXPECT_FALSE(room->Hint_Arrow->isVisible()) << "still waiting";
    until(5.9);
    EXPECT_TRUE(room->Hint_Arrow->isVisible());
    EXPECT_NEAR(room->Hint_Arrow->rotation(), 0, 1e-3f);
    expectAt(room->Hint_Arrow, {bottle.x, bottle.y + 160 * h}, "over the bottle");
    until(7.4);
    // Together with the next line this bounds the bob: the arrow has left its top at 160 above the
    // bottle but has sunk by less than 10 fitted units.
    EXPECT_LT(room->Hint_Arrow->position().y, bottle.y + 160 * h) << "bobbing down";
    EXPECT_GT(room->Hint_Arrow->position().y, bottle.y + 150 * h);
}

TEST_F(PlayAreaInjuriesTest, HidingTheToolArrowParksItLevelAndStill) {
    PlayArea_1* room = treatmentRoom();
    room->Hint_Arrow_2->setRotation(30);
    // A five-second move is still under way when the arrow is hidden; unless it is stopped, it
    // would go on shifting the parked arrow.
    room->Hint_Arrow_2->runAction(ORPMoveBy::applyMove(5, 10, 10));
    room->Indication_Hide();
    EXPECT_EQ(room->Hint_Arrow_2->runningActionCount(), 0u);
    EXPECT_FLOAT_EQ(room->Hint_Arrow_2->rotation(), 0);
    expectAtDesign(room->Hint_Arrow_2, {10000, 10000}, "parked");
}

TEST_F(PlayAreaInjuriesTest, TheAppreciationVoiceFollowsItsDraw) {
    PlayArea_1* room = treatmentRoom();
    const std::vector<std::string> voices = {"Phenomenal.m4a", "Right on.m4a", "Wow.m4a",
                                             "you are so kind.m4a"};
    for (int i = 0; i < 8; ++i) {
        // Starts the capture afresh, so the counts of one below belong to this round's call alone.
        engine::Trace::instance().startCapture();
        room->Appreciation_Sound();
        const auto logs = traced("log");
        ASSERT_FALSE(logs.empty());
        // The last log line is the number drawn, from 1 to 4; a draw of 3 calls for voices[2],
        // "Wow.m4a".
        const int r = std::stoi(logs.back());
        // The range is asserted, not just expected, because r - 1 indexes voices further down.
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 4);
        EXPECT_EQ(effectsPlayed("partical.m4a"), 1u);
        EXPECT_EQ(effectsPlayed(voices[r - 1]), 1u);
    }
}

}  // namespace
