// The allergy spray: the press refuses while any flag of its guard list is raised or another
// page shows; one stroke over the ten spots shrinks each once and rewards at the tenth while
// still spraying; a sprayed spot is left alone; every press starts the looping sound anew;
// the face keeps following the finger; the particles are sized for the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/render/ParticleDescription.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPParticle.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/RoomTest.h"

namespace {

using gametest::GuardCase;

using engine::TouchPhase;

// The spray cone sits this far from the finger, in design units.
constexpr float kConeDx = -60, kConeDy = 70;

class PlayAreaSprayTest : public gametest::RoomTest {
protected:
    // Where the finger puts the cone onto a spot, in the spot's layer's space, which the
    // room's hit check compares with the cone's.
    static engine::Point fingerOnSpot(const PlayArea_1& room, std::size_t spot) {
        const engine::Point at = room.Pimple[spot]->position();
        return {at.x - kConeDx * PlayArea_1::fitX(), at.y - kConeDy * PlayArea_1::fitY()};
    }

    void press(PlayArea_1& room) {
        touchAt(TouchPhase::Began, room.Spray_Icon);
        frames(1);
        ASSERT_EQ(room.Spray_Flag, 1);
    }

    static int sprayedSpots(const PlayArea_1& room) {
        return static_cast<int>(std::count_if(room.Allergy_Sprayed.begin(),
                                              room.Allergy_Sprayed.end(),
                                              [](int32_t sprayed) { return sprayed != 0; }));
    }

    // The effect ids of the looping spray sound's plays and of the stops, in trace order.
    struct SoundEvent {
        bool play;
        std::string id;
    };
    std::vector<SoundEvent> spraySoundEvents(const std::vector<std::string>& ids) const {
        std::vector<SoundEvent> events;
        for (const std::string& line : traced("effect")) {
            const std::size_t space = line.find(' ');
            if (space == std::string::npos) continue;
            const std::string verb = line.substr(0, space);
            const std::string rest = line.substr(space + 1);
            const std::string id = rest.substr(0, rest.find(' '));
            if (verb == "play" && rest.find("\"spray.m4a\" loop=1") != std::string::npos)
                events.push_back({true, id});
            else if (verb == "stop" && std::find(ids.begin(), ids.end(), id) != ids.end())
                events.push_back({false, id});
        }
        return events;
    }
    std::vector<std::string> spraySoundIds() const {
        std::vector<std::string> ids;
        for (const SoundEvent& event : spraySoundEvents({}))
            ids.push_back(event.id);
        return ids;
    }
};


class PlayAreaSprayGuardTest : public PlayAreaSprayTest,
                               public ::testing::WithParamInterface<GuardCase> {};

TEST_P(PlayAreaSprayGuardTest, ThePressStartsOnlyWhenNoGuardFlagIsRaised) {
    PlayArea_1* room = enterTreatment();
    ASSERT_EQ(Which_Page, 1);
    const GuardCase& c = GetParam();
    if (c.raise) c.raise(*room);
    room->Spray_Action();
    if (c.raise) {
        EXPECT_EQ(room->Spray_Flag, 0);
        EXPECT_FALSE(logged("Spray detected"));
        EXPECT_FALSE(room->Spray_Particle->isActive());
        EXPECT_TRUE(showsPicture(room->Spray_Icon, "Spray_Botel-2.png"));
    } else {
        EXPECT_EQ(room->Spray_Flag, 1);
        EXPECT_TRUE(logged("Spray detected"));
        EXPECT_TRUE(room->Spray_Particle->isActive());
        EXPECT_TRUE(showsPicture(room->Spray_Icon, "Spray_Botel-1.png"));
    }
}

const GuardCase kGuardCases[] = {
    {"Free", nullptr},
    {"OtherPage", [](PlayArea_1&) { Which_Page = 2; }},
    {"Syrup", [](PlayArea_1& r) { r.Syrup_Flag = 1; }},
    {"Thermometer", [](PlayArea_1& r) { r.Thermometer_Flag = 1; }},
    {"Stethoscope", [](PlayArea_1& r) { r.Stethoscope_Flag = 1; }},
    {"Zoom", [](PlayArea_1& r) { r.Zoom_Open = 1; }},
    {"Toys", [](PlayArea_1& r) { r.Toy_Flag = 10; }},
    {"Oxygen", [](PlayArea_1& r) { r.Oxygen_Flag = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, PlayAreaSprayGuardTest, ::testing::ValuesIn(kGuardCases),
                         gametest::CaseName());

TEST_F(PlayAreaSprayTest, OneStrokeOverTheTenSpotsRewardsAtTheTenthWhileStillSpraying) {
    PlayArea_1* room = enterTreatment();
    press(*room);
    for (std::size_t spot = 0; spot < room->Pimple.size(); ++spot) {
        SCOPED_TRACE("spot " + std::to_string(spot));
        touchAt(TouchPhase::Moved, fingerOnSpot(*room, spot));
        if (sprayedSpots(*room) < 10) {
            EXPECT_NE(room->Allergy_Sprayed[spot], 0);
            EXPECT_FALSE(Injury_Complete[3]);
            EXPECT_EQ(played("partical.m4a"), 0);
            continue;
        }
        // The tenth: rewarded in the same move, the finger still down.
        EXPECT_TRUE(Injury_Complete[3]);
        EXPECT_EQ(played("partical.m4a"), 1);
        EXPECT_EQ(room->Spray_Flag, 1);
        for (int32_t sprayed : room->Allergy_Sprayed)
            EXPECT_EQ(sprayed, 10);
    }
    ASSERT_TRUE(Injury_Complete[3]);
    touchAt(TouchPhase::Moved, fingerOnSpot(*room, 0));
    EXPECT_EQ(played("partical.m4a"), 1) << "rewarded once";
    frames(20);
    for (const ORPImage* spot : room->Pimple)
        EXPECT_EQ(spot->scale(), 0.0f);
    touchAt(TouchPhase::Ended, fingerOnSpot(*room, 0));
    EXPECT_EQ(room->Spray_Flag, 0);
    EXPECT_FALSE(room->Spray_Particle->isActive());
}

// The second stroke's press shows the arrow again (the first spot is still to do); passing
// over a spot already sprayed must neither shrink it anew nor put the arrow away.
TEST_F(PlayAreaSprayTest, PassingOverASprayedSpotDoesNothing) {
    PlayArea_1* room = enterTreatment();
    const engine::Point first = room->Pimple[0]->position();
    std::size_t far = 1;
    for (std::size_t spot = 1; spot < room->Pimple.size(); ++spot)
        if (room->Pimple[spot]->position().distanceTo(first) >
            room->Pimple[far]->position().distanceTo(first))
            far = spot;
    press(*room);
    touchAt(TouchPhase::Moved, fingerOnSpot(*room, far));
    touchAt(TouchPhase::Ended, fingerOnSpot(*room, far));
    frames(30);
    ASSERT_EQ(room->Allergy_Sprayed[far], 1);
    ASSERT_EQ(room->Allergy_Sprayed[0], 0);
    const std::array<int32_t, 10> afterFirst = room->Allergy_Sprayed;

    press(*room);
    ASSERT_GT(room->Hint_Arrow_2->runningActionCount(), 0u);
    touchAt(TouchPhase::Moved, fingerOnSpot(*room, far));
    EXPECT_EQ(room->Allergy_Sprayed, afterFirst);
    EXPECT_EQ(room->Pimple[far]->runningActionCount(), 0u) << "not shrunk again";
    EXPECT_GT(room->Hint_Arrow_2->runningActionCount(), 0u) << "the arrow still shows";
}

TEST_F(PlayAreaSprayTest, LiftingAndPressingAgainRestartsTheLoopingSound) {
    PlayArea_1* room = enterTreatment();
    const engine::Point aside{150, 300};  // over the room, clear of every spot
    press(*room);
    touchAt(TouchPhase::Moved, aside);
    touchAt(TouchPhase::Moved, {aside.x + 10, aside.y});
    ASSERT_EQ(spraySoundIds().size(), 1u) << "one loop for the whole stroke";
    touchAt(TouchPhase::Ended, aside);
    frames(30);  // the bottle back on the panel
    press(*room);
    touchAt(TouchPhase::Moved, aside);

    const std::vector<std::string> ids = spraySoundIds();
    ASSERT_EQ(ids.size(), 2u);
    const std::vector<SoundEvent> events = spraySoundEvents(ids);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].play);
    EXPECT_FALSE(events[1].play);
    EXPECT_EQ(events[1].id, events[0].id) << "the first loop stopped at the lifting";
    EXPECT_TRUE(events[2].play);
    EXPECT_NE(events[2].id, events[0].id) << "a new loop for the new press";
}

TEST_F(PlayAreaSprayTest, SprayingLeavesTheRoomFreeAndTheFaceFollowingTheFinger) {
    PlayArea_1* room = enterTreatment();
    press(*room);
    const engine::Point home = room->Face_Layer_Home;
    touchAt(TouchPhase::Moved, fingerOnSpot(*room, 0));
    EXPECT_FALSE(room->Tool_In_Use);
    EXPECT_TRUE(room->isTouchEnabled());
    EXPECT_NE(room->Face_Layer->position(), home) << "the face leans to the finger";
    EXPECT_NE(room->Allergy_Sprayed[0], 0);
}

TEST_F(PlayAreaSprayTest, TheParticlesAreSizedForTheWindowAndWaitOnPageOne) {
    PlayArea_1* room = enterTreatment();
    const std::optional<engine::ParticleDescription> authored =
        engine::ParticleDescription::load("spray_particle.plist");
    ASSERT_TRUE(authored.has_value());
    const float w = PlayArea_1::fitX();
    const ORPParticle* spray = room->Spray_Particle;
    EXPECT_FLOAT_EQ(spray->startSize(), authored->startSize * w);
    EXPECT_FLOAT_EQ(spray->startSizeVariance(), authored->startSizeVariance * w);
    EXPECT_FLOAT_EQ(spray->endSize(), authored->finishSize * w);
    EXPECT_FLOAT_EQ(spray->endSizeVariance(), authored->finishSizeVariance * w);
    EXPECT_EQ(spray->parent(), room->Tool_Page[0].get());
    EXPECT_EQ(spray->zOrder(), 500);
    EXPECT_FALSE(spray->isActive());
    EXPECT_FLOAT_EQ(spray->position().x, 100000.0f);
}

}  // namespace
