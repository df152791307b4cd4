// The treatment room's complaints and injury board: where the allergy spots and scars land,
// the board that ticks off the treatments done (and stays shut while a tool needs the whole
// room), its closing lock, and the one thank-you line once everything is healed.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPParticle.h"
#include "playarea/PlayArea_1.h"
#include "support/GameTest.h"

namespace {

class PlayAreaInjuriesTest : public gametest::GameTest {
protected:
    void runFor(double seconds) {
        const double until = director().now() + seconds;
        while (director().now() + 1e-9 < until)
            frames(1);
    }
    // The room after its help, with nothing else going on.
    PlayArea_1* treatmentRoom() {
        PlayArea_1* room = runScreen<PlayArea_1>();
        room->SkipAction();
        room->Thermometer_Flag = 0;
        return room;
    }
    std::size_t effectsPlayed(const std::string& file) const {
        const auto effects = traced("effect");
        return std::count_if(effects.begin(), effects.end(), [&](const std::string& line) {
            return line.find("\"" + file + "\"") != std::string::npos;
        });
    }
};

void expectAtDesign(const engine::Node* node, engine::Point designAt, const std::string& what) {
    const engine::Point at = PlayArea_1::design(designAt.x, designAt.y);
    EXPECT_NEAR(node->position().x, at.x, 1e-3f) << what;
    EXPECT_NEAR(node->position().y, at.y, 1e-3f) << what;
}

TEST_F(PlayAreaInjuriesTest, PimplesAndScarsTakeDifferentSpotsForEverySeed) {
    std::set<std::vector<int>> visits;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::instance().seed(seed);
        PlayArea_1* room = PlayArea_1::create();
        ASSERT_NE(room, nullptr);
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
            expectAtDesign(room->Pimple[i], room->Face_Spot[room->Pimple_Pick[i]],
                           "face pimple " + std::to_string(i));
        }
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
        std::vector<int> visit(room->Pimple_Pick.begin(), room->Pimple_Pick.end());
        visit.insert(visit.end(), room->Scar_Pick.begin(), room->Scar_Pick.end());
        visits.insert(visit);
        engine::AutoreleasePool::instance().drain();
    }
    EXPECT_GT(visits.size(), 30u) << "visits should usually differ";
}

TEST_F(PlayAreaInjuriesTest, TheFaceSpotsAndScarTurnsAreTheRoomsOwn) {
    PlayArea_1* room = PlayArea_1::create();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->Face_Spot[0], (engine::Point{368, 591}));
    EXPECT_EQ(room->Face_Spot[8], (engine::Point{359, 544}));
    EXPECT_EQ(room->Face_Scar_Spot[5], (engine::Point{329, 545}));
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

    room->bg_menu();
    runFor(0.7);
    for (int i = 0; i < kTreatmentCount; ++i) {
        EXPECT_FALSE(room->Board_Icon[i]->isVisible()) << "icon " << i;
        EXPECT_FALSE(room->Board_Tick[i]->isVisible()) << "tick " << i;
    }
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
    const std::size_t before = effectsPlayed("Button.m4a");
    director().queueTouch(engine::TouchPhase::Began, 1, gametest::view(629, 802));
    frames(1);
    director().queueTouch(engine::TouchPhase::Ended, 1, gametest::view(629, 802));
    frames(1);
    EXPECT_EQ(effectsPlayed("Button.m4a"), before + 2) << "closing plays the button twice";
    runFor(2.1);
    EXPECT_EQ(room->Zoom_Open, 0);
}

struct Guard {
    const char* flag;
    int32_t PlayArea_1::*member;
    bool refuses;
};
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
        room->Zoom_Open = 0;
        room->*guard.member = 1;
        const std::size_t before = effectsPlayed("Button.m4a");
        room->InjuryBoard_Show();
        const bool opened = effectsPlayed("Button.m4a") > before;
        EXPECT_EQ(opened, !guard.refuses) << guard.flag;
        if (guard.member != &PlayArea_1::Zoom_Open) {
            EXPECT_EQ(room->Zoom_Open, guard.refuses ? 0 : 1) << guard.flag;
        }
        room->*guard.member = 0;
        room->unschedule(&PlayArea_1::InjuryBoard_Update);
    }
}

TEST_F(PlayAreaInjuriesTest, TheThankYouPlaysOnceAtTheFirstCheckAfterTheLastTreatment) {
    treatmentRoom();
    const std::vector<std::string> lines = {
        "doctor can i go home.m4a",  "i am happy to be ok.m4a", "i think i should be.m4a",
        "wow i am going home.m4a",   "i feel better now.m4a",   "you did a good job doctor.m4a",
        "you made me well again.m4a"};
    auto thanks = [&] {
        std::size_t n = 0;
        for (const std::string& line : lines)
            n += effectsPlayed(line);
        return n;
    };
    runFor(5.1);
    EXPECT_EQ(thanks(), 0u);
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
    const std::size_t children = room->childCount();
    for (int reward = 0; reward < 3; ++reward) {
        room->Injury_CompleteParticle();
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

TEST_F(PlayAreaInjuriesTest, TheAppreciationVoiceFollowsItsDraw) {
    PlayArea_1* room = treatmentRoom();
    const std::vector<std::string> voices = {"Phenomenal.m4a", "Right on.m4a", "Wow.m4a",
                                             "you are so kind.m4a"};
    for (int i = 0; i < 8; ++i) {
        engine::Trace::instance().startCapture();
        room->Appreciation_Sound();
        const auto logs = traced("log");
        ASSERT_FALSE(logs.empty());
        const int r = std::stoi(logs.back());
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 4);
        EXPECT_EQ(effectsPlayed("partical.m4a"), 1u);
        EXPECT_EQ(effectsPlayed(voices[r - 1]), 1u);
    }
}

}  // namespace
