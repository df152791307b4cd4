// Choosing a patient on the level screen: a short still tap strictly inside a patient's
// area on the shown page chooses it (burst, voice, Character_Selected, the story 1 s
// later); borders, the other page, long touches and the first half second choose nothing.
// While a finger is down every pupil leans towards it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameState.h"
#include "engine/base/Random.h"
#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "screens/LevelScreen.h"
#include "support/GameTest.h"

namespace {

// Drives the level screen with scripted touches and checks which patient is chosen and what
// follows. The fixture starts a new screen for each test, its helpers deliver touches frame by
// frame, and the results are read from the globals, the screen's parts and the traced effect and
// log lines. Choice areas are checked in window points with y up, while touches go in as view
// points with y down, so window() and view() convert both from design units. Tests that need
// choosing to be open first run to 1.2 s, when page 1 is shown.
constexpr double kWindowWidth = 320, kWindowHeight = 480;

// A design point in window points, y up, rounded once as the script runner rounds it.
engine::Point window(double designX, double designY) {
    return {static_cast<float>(designX * kWindowWidth / 768),
            static_cast<float>(designY * kWindowHeight / 1024)};
}

engine::Point view(double designX, double designY) {
    // Touches count y down from the top: design y 400 is 187.5 points up, so it goes in as 480 -
    // 187.5 = 292.5.
    const engine::Point at = window(designX, designY);
    return {at.x, static_cast<float>(kWindowHeight) - at.y};
}

// The choice areas as the game's design gives them, in design units.
struct Area {
    int patient, page;
    double minX, maxX, minY, maxY;
};
// Both pages use the same two slots, so patients 1 and 3 share one rectangle and 2 and 4 the
// other; only the page tells them apart.
constexpr Area kAreas[] = {
    {1, 1, 100, 321, 100, 700},
    {2, 1, 488, 686, 100, 675},
    {3, 2, 100, 321, 100, 700},
    {4, 2, 488, 686, 100, 675},
};

struct Probe {
    double x, y;
    const char* where;
    bool inside;
};

// Points on, just inside and just outside each border, and the corners.
std::vector<Probe> probesAround(const Area& a) {
    // About 0.21 points across and 0.23 up, far more than float rounding, so a near probe falls
    // clearly on its side of the border.
    constexpr double kNear = 0.5;  // design units
    const double midX = (a.minX + a.maxX) / 2, midY = (a.minY + a.maxY) / 2;
    return {
        {midX, midY, "centre", true},
        {a.minX, midY, "on the left border", false},
        {a.minX + kNear, midY, "inside the left border", true},
        {a.minX - kNear, midY, "outside the left border", false},
        {a.maxX, midY, "on the right border", false},
        {a.maxX - kNear, midY, "inside the right border", true},
        {a.maxX + kNear, midY, "outside the right border", false},
        {midX, a.minY, "on the bottom border", false},
        {midX, a.minY + kNear, "inside the bottom border", true},
        {midX, a.minY - kNear, "outside the bottom border", false},
        {midX, a.maxY, "on the top border", false},
        {midX, a.maxY - kNear, "inside the top border", true},
        {midX, a.maxY + kNear, "outside the top border", false},
        {a.minX, a.minY, "on the bottom-left corner", false},
        {a.maxX - kNear, a.maxY - kNear, "inside the top-right corner", true},
    };
}

class LevelChoiceTest : public gametest::GameTest {
protected:
    // GoogleTest skips the test body after a fatal failure in SetUp, so the tests can use screen
    // without checking it.
    void SetUp() override {
        GameTest::SetUp();
        screen = runScreen<LevelScreen>();
        ASSERT_NE(screen, nullptr);
    }

    void touch(engine::TouchPhase phase, engine::Point viewPoint) {
        // The touch is only queued here; the frame that follows delivers it, so callers can check
        // its effect at once.
        director().queueTouch(phase, 1, viewPoint);
        frames(1);
    }
    void tapAt(double designX, double designY) {
        touch(engine::TouchPhase::Began, view(designX, designY));
        frames(1);
        touch(engine::TouchPhase::Ended, view(designX, designY));
    }
    // The finger covers 450 design units, or 187.5 points, to the left, far beyond the 15 points
    // at which a touch stops being a tap.
    void swipeLeft() {
        touch(engine::TouchPhase::Began, view(600, 500));
        frames(2);
        touch(engine::TouchPhase::Ended, view(150, 500));
    }
    std::vector<std::string> voices() const {
        std::vector<std::string> played;
        for (const std::string& line : traced("effect")) {
            if (line.find("character ") != std::string::npos) played.push_back(line);
        }
        return played;
    }
    int hideMoreCalls() const {
        int count = 0;
        for (const std::string& line : traced("log"))
            count += line == "SD Hide More called";
        return count;
    }

    LevelScreen* screen = nullptr;
};

// Later tests lean on this starting value: Character_Selected still at 3 together with an empty
// voices() means that nothing was chosen.
TEST_F(LevelChoiceTest, TheScreenStartsWithPatientThreeAndNoInjuryHealed) {
    EXPECT_EQ(Character_Selected, 3);
    for (const bool healed : Injury_Complete)
        EXPECT_FALSE(healed);
    EXPECT_EQ(I5_Height, 0);
    EXPECT_FALSE(screen->selectParticle()->isActive());
}

TEST_F(LevelChoiceTest, AnAreaChoosesOnlyStrictlyInsideAndOnlyOnItsPage) {
    for (const Area& area : kAreas) {
        for (const Probe& probe : probesAround(area)) {
            const engine::Point at = window(probe.x, probe.y);
            // The same point is tried on both pages. Inside patient 1's area page 2 must give 1 +
            // 2 = 3, and inside patient 4's area page 1 must give 4 - 2 = 2.
            const int other = area.page == 1 ? 2 : 1;
            EXPECT_EQ(LevelScreen::patientAt(at, area.page), probe.inside ? area.patient : 0)
                << "patient " << area.patient << ", " << probe.where;
            // The other page's patient in the same slot has the same area; no other one.
            const int sameSlot = area.patient + (other == 2 ? 2 : -2);
            EXPECT_EQ(LevelScreen::patientAt(at, other), probe.inside ? sameSlot : 0)
                << "patient " << area.patient << " on page " << other << ", " << probe.where;
            // A choice leaves shownPage() at 0, and for that page no point may yield a patient.
            EXPECT_EQ(LevelScreen::patientAt(at, 0), 0) << "no page shown, " << probe.where;
        }
    }
    // Between the two slots, and below and above both.
    for (const int page : {1, 2}) {
        EXPECT_EQ(LevelScreen::patientAt(window(400, 400), page), 0);
        EXPECT_EQ(LevelScreen::patientAt(window(200, 50), page), 0);
        // Height 690 is above the right slot's top of 675 but below the left slot's 700, so this
        // fails if the two slots are given one common height.
        EXPECT_EQ(LevelScreen::patientAt(window(600, 690), page), 0);
    }
}

struct ChoiceCase {
    int page;
    double x, y;
    int patient;
    const char* voice;
};

class LevelChoicePerPatient : public LevelChoiceTest,
                              public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LevelChoicePerPatient, ATapChoosesBurstsSpeaksAndLeadsToTheStoryASecondLater) {
    const ChoiceCase c = GetParam();
    runUntil(1.2);
    if (c.page == 2) {
        swipeLeft();
        frames(40);
    }
    // On the wrong page the tap would choose the other patient of the same slot, so the test stops
    // here instead of failing confusingly later.
    ASSERT_EQ(screen->shownPage(), c.page);
    tapAt(c.x, c.y);
    const double chosenAt = director().now();

    EXPECT_EQ(Character_Selected, c.patient);
    EXPECT_EQ(screen->shownPage(), 0);
    // For patient 3 the number equals the starting value, so the single voice line is what proves
    // that a choice was made.
    ASSERT_EQ(voices().size(), 1u);
    EXPECT_NE(voices()[0].find(c.voice), std::string::npos) << voices()[0];
    ORPParticle* burst = screen->selectParticle();
    EXPECT_TRUE(burst->isActive());
    // Patients count from 1 but partsOf() counts from 0. The burst belongs 120 design units, or
    // 56.25 points, above the body's position.
    const engine::Point body = screen->partsOf(c.patient - 1).body->fetchPosition();
    EXPECT_FLOAT_EQ(burst->fetchPositionX(), body.x);
    EXPECT_FLOAT_EQ(burst->fetchPositionY(), body.y + 120 * 480 / 1024.0f);

    // Brackets the delay from both sides: two frames before the full second the story step has not
    // run, one frame after it has run once.
    runUntil(chosenAt + 1.0 - 2.0 / 60);
    EXPECT_EQ(hideMoreCalls(), 0);
    runUntil(chosenAt + 1.0 + 1.0 / 60);
    EXPECT_EQ(hideMoreCalls(), 1);
}

INSTANTIATE_TEST_SUITE_P(EachPatient, LevelChoicePerPatient,
                         ::testing::Values(ChoiceCase{1, 210, 400, 1, "\"character 1.m4a\""},
                                           ChoiceCase{1, 587, 400, 2, "\"character 2.m4a\""},
                                           ChoiceCase{2, 210, 400, 3, "\"character 3.m4a\""},
                                           ChoiceCase{2, 587, 400, 4, "\"character 4.m4a\""}));

TEST_F(LevelChoiceTest, NothingIsChosenBeforeTheFirstPageArrives) {
    tapAt(210, 400);
    // Guards the test itself: the tap takes three frames, about 0.05 s, and must be over before
    // choosing opens.
    EXPECT_LT(director().now(), 0.5);
    EXPECT_EQ(Character_Selected, 3);
    EXPECT_TRUE(voices().empty());
}

TEST_F(LevelChoiceTest, TheLeftSlotOnPageOneIsPatientOneNeverPatientThree) {
    runUntil(1.2);
    tapAt(210, 400);
    EXPECT_EQ(Character_Selected, 1);
}

TEST_F(LevelChoiceTest, ATouchThatTravelsFifteenPointsOrMoreChoosesNothing) {
    runUntil(1.2);
    const engine::Point down = view(210, 400);
    touch(engine::TouchPhase::Began, down);
    // Design y 400 maps to exactly 292.5, so lifting at 277.5 gives a travel of exactly 15, the
    // shortest one refused here; the 14.9 below still counts as a tap.
    touch(engine::TouchPhase::Ended, {down.x, down.y - 15});
    EXPECT_EQ(Character_Selected, 3);
    EXPECT_TRUE(voices().empty());
    EXPECT_EQ(traced("log").end()[-2], "15.000000");

    touch(engine::TouchPhase::Began, down);
    touch(engine::TouchPhase::Ended, {down.x, down.y - 14.9f});
    EXPECT_EQ(Character_Selected, 1);
}

TEST_F(LevelChoiceTest, TheTouchIsLoggedWhereItWentDownAndWhereItLifted) {
    runUntil(1.2);
    touch(engine::TouchPhase::Began, view(400, 900));
    touch(engine::TouchPhase::Ended, view(400, 880));
    const std::vector<std::string> logs = traced("log");
    ASSERT_GE(logs.size(), 3u);
    // Positions are logged with y up and in whole points: 421.875 shows as 422 and 412.5 as 412.
    // The travel, 20 * 480 / 1024 = 9.375, stands between them.
    EXPECT_EQ(logs.end()[-3], "POSX*167, POSY*422");
    EXPECT_EQ(logs.end()[-2], "9.375000");
    EXPECT_EQ(logs.end()[-1], "POSX*167, POSY*412");
}

TEST_F(LevelChoiceTest, AfterAChoiceATapOnlyMovesThePupilsUntilAPageArrivesAgain) {
    runUntil(1.2);
    tapAt(210, 400);
    ASSERT_EQ(Character_Selected, 1);
    tapAt(587, 400);  // patient 2, same page
    EXPECT_EQ(Character_Selected, 1);
    EXPECT_EQ(voices().size(), 1u);

    // A swipe in the second before the story brings page 2 in and opens choosing there.
    swipeLeft();
    EXPECT_EQ(screen->shownPage(), 2);
    tapAt(587, 400);
    EXPECT_EQ(Character_Selected, 4);
    EXPECT_EQ(voices().size(), 2u);
    // Long enough for the one-second delay of both choices to run out, so a second move to the
    // story would be counted.
    runUntil(director().now() + 1.5);
    EXPECT_EQ(hideMoreCalls(), 1);  // one way to the story
}

TEST_F(LevelChoiceTest, PupilsLeanTwoPercentTowardsTheFingerAndGoHomeWhenItLifts) {
    runUntil(1.2);
    const auto expectLean = [&](engine::Point finger, float share) {
        for (int p = 0; p < LevelScreen::kPatientCount; ++p) {
            const LevelScreen::Face& f = screen->partsOf(p);
            const LevelScreen::FaceHome& home = screen->homeOf(p);
            // Patient 1's left pupil rests at x 65, so a finger at x 300 moves it to 65 + 235 *
            // 0.02 = 69.7. With a share of 0 the finger drops out and the home position is left.
            const engine::Point left = home.eyeball_L + (finger - home.eyeball_L) * share;
            const engine::Point right = home.eyeball_R + (finger - home.eyeball_R) * share;
            EXPECT_NEAR(f.eyeball_L->fetchPositionX(), left.x, 1e-3f) << "patient " << p + 1;
            EXPECT_NEAR(f.eyeball_L->fetchPositionY(), left.y, 1e-3f) << "patient " << p + 1;
            EXPECT_NEAR(f.eyeball_R->fetchPositionX(), right.x, 1e-3f) << "patient " << p + 1;
            EXPECT_NEAR(f.eyeball_R->fetchPositionY(), right.y, 1e-3f) << "patient " << p + 1;
        }
    };
    touch(engine::TouchPhase::Began, {300, 20});
    expectLean({300, 460}, 0.02f);
    touch(engine::TouchPhase::Moved, {10, 400});
    expectLean({10, 80}, 0.02f);
    touch(engine::TouchPhase::Ended, {10, 400});
    // Gives the pupils time to return, yet ends before 2 s, when the first regular expression
    // could move them.
    runUntil(director().now() + 0.25);
    expectLean({0, 0}, 0);
}

TEST_F(LevelChoiceTest, AFingerDownCutsEveryEyelidAnimationShort) {
    for (int p = 0; p < LevelScreen::kPatientCount; ++p)
        screen->playBlink(p);
    frames(2);
    // Without running blinks the zero counts after the touch would prove nothing.
    for (int p = 0; p < LevelScreen::kPatientCount; ++p)
        ASSERT_GT(screen->partsOf(p).eye_ani_L->fetchRunAction(), 0);
    touch(engine::TouchPhase::Began, {100, 100});
    for (int p = 0; p < LevelScreen::kPatientCount; ++p) {
        EXPECT_EQ(screen->partsOf(p).eye_ani_L->fetchRunAction(), 0) << "patient " << p + 1;
        EXPECT_EQ(screen->partsOf(p).eye_ani_R->fetchRunAction(), 0) << "patient " << p + 1;
    }
}

}  // namespace
