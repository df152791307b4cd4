// The toothbrush: the press refuses while any flag of its guard list is raised or another
// page shows; the brush on the lips opens the view of the teeth without brushing yet; each
// move over the teeth fills the bar by half a percent and lowers the dirt's 8-bit opacity by
// one, the 200th filling it and closing the view with the reward; the looping sound stops
// off the teeth and with the finger and starts again over them; a later use closes by itself
// 2 s after its first move, without a reward.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "GameState.h"
#include "engine/render/ParticleDescription.h"
#include "engine/scene/ProgressTimer.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPParticle.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/RoomTest.h"

namespace {

using gametest::GuardCase;

using engine::TouchPhase;

// One hundred percent at half a percent a move makes 200; the opacity loses one in each of the
// same moves, so it ends at 255 - 200 = 55.
constexpr int kMovesToFill = 200;
// At 60 frames a second, 20 frames are 0.33 s, a little more than the scaling needs.
constexpr int kOpenFrames = 20;          // the view scales up in 0.3 s
constexpr int kFinishedCloseFrames = 30; // the full bar closes the view 0.5 s later
constexpr int kRepeatCloseFrames = 120;  // a later use closes 2 s after its first move
// The icon's resting place in design units, before the room's Y_Offset is added to the height.
constexpr float kIconX = 627, kIconY = 97;
constexpr const char* kBrushSound = "tooth brush.m4a";

// Drives the brush by touches and reads the result from the room's fields and the effect trace.
// Toothpaste_Flag tells the stage: 0 at rest, 1 brush held, 3 view open, 4 bar full and the view
// about to close.
class PlayAreaToothbrushTest : public gametest::RoomTest {
protected:
    // Over the teeth, two points a little apart so that every move goes somewhere.
    static engine::Point onTeeth(int move) {
        // Even moves land at 360 and odd ones at 400, so consecutive numbers are 40 design units
        // apart.
        return PlayArea_1::design(move % 2 == 0 ? 360.0f : 400.0f, 531);
    }
    // Far below the teeth, where the big brush misses them.
    static engine::Point offTeeth() { return PlayArea_1::design(382, 150); }

    // Pressed on page 2 and dragged onto the lips: the view opens.
    void openView(PlayArea_1& room) {
        touchAt(TouchPhase::Began, room.Brush_Icon);
        frames(1);
        // A failed ASSERT leaves only this helper, not the test that called it, so the first
        // failure reported is the one to look at.
        ASSERT_EQ(room.Toothpaste_Flag, 1);
        touchAt(TouchPhase::Moved, room.Lips);
        ASSERT_EQ(room.Toothpaste_Flag, 3);
        // Waits until the view has its full size, so that the moves that follow meet the teeth
        // where they will stay.
        frames(kOpenFrames);
    }

    // Pass from to carry the alternation on from an earlier stroke; with the default, the stroke
    // begins at the left point.
    void brush(int moves, int from = 0) {
        for (int i = 0; i < moves; ++i)
            touchAt(TouchPhase::Moved, onTeeth(from + i));
    }

    bool stopped(unsigned int id) const {
        // The whole line is compared, so looking for id 1 is not satisfied by a trace line for id
        // 12.
        const std::string line = "stop " + std::to_string(id);
        const auto lines = traced("effect");
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

class PlayAreaToothbrushGuardTest : public PlayAreaToothbrushTest,
                                    public ::testing::WithParamInterface<GuardCase> {};

TEST_P(PlayAreaToothbrushGuardTest, ThePressStartsOnlyWhenNoGuardFlagIsRaised) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    const GuardCase& c = GetParam();
    // Raised only after the room has come to rest on page 2, so entering cannot reset the flag
    // under test.
    if (c.raise) c.raise(*room);
    // Called directly instead of through a touch, so a refusal can come only from the action
    // itself and not from a touch that missed the icon.
    room->Toothpaste_Action();
    if (c.raise) {
        EXPECT_EQ(room->Toothpaste_Flag, 0);
        EXPECT_FALSE(logged("Toothpaste detected"));
        EXPECT_EQ(played("all selection tool sound.m4a"), 0);
        EXPECT_TRUE(room->Scrolling_View->isDragEnabled()) << "the panel stays free";
    } else {
        EXPECT_EQ(room->Toothpaste_Flag, 1);
        EXPECT_TRUE(logged("Toothpaste detected"));
        EXPECT_EQ(played("all selection tool sound.m4a"), 1);
        EXPECT_FALSE(room->Scrolling_View->isDragEnabled()) << "the panel locked";
    }
}

// Each row raises a single condition, so a failure names the guard that let the press through. A
// null raise marks the accepted start and selects the other branch of the test.
const GuardCase kGuardCases[] = {
    {"Free", nullptr},
    {"OtherPage", [](PlayArea_1&) { Which_Page = 3; }},
    {"Zoom", [](PlayArea_1& r) { r.Zoom_Open = 1; }},
    {"Dropper", [](PlayArea_1& r) { r.Dropper_Flag = 1; }},
    {"Cream", [](PlayArea_1& r) { r.Cream_Flag = 1; }},
    {"Toys", [](PlayArea_1& r) { r.Toy_Flag = 10; }},
    {"Oxygen", [](PlayArea_1& r) { r.Oxygen_Flag = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, PlayAreaToothbrushGuardTest, ::testing::ValuesIn(kGuardCases),
                         gametest::CaseName());

// Spells out the steps of openView, because the bar and the sound have to be checked right after
// the opening move, before any frames pass for the scaling.
TEST_F(PlayAreaToothbrushTest, TheMoveOntoTheLipsOpensTheViewWithoutBrushing) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    touchAt(TouchPhase::Began, room->Brush_Icon);
    frames(1);
    touchAt(TouchPhase::Moved, room->Lips);
    EXPECT_EQ(room->Toothpaste_Flag, 3);
    EXPECT_EQ(room->Zoom_Open, 1);
    EXPECT_FLOAT_EQ(room->Brush_Progress->percentage(), 0);
    EXPECT_EQ(played(kBrushSound), 0);
    frames(kOpenFrames);
    EXPECT_FLOAT_EQ(room->Toothpaste_Zoom->scale(), 1.0f);
    touchAt(TouchPhase::Moved, onTeeth(0));
    EXPECT_FLOAT_EQ(room->Brush_Progress->percentage(), 0.5f);
}

TEST_F(PlayAreaToothbrushTest, TheBubblesAreSizedForTheWindowAndFoamAtTheBrushHeadWhileTheViewIsOpen) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    // The expected sizes come from the plist itself, so editing the effect does not break the
    // test; only the scaling by the window's width is fixed here.
    const std::optional<engine::ParticleDescription> authored =
        engine::ParticleDescription::load("spongeBubbles.plist");
    ASSERT_TRUE(authored.has_value());
    const float w = PlayArea_1::fitX();
    const ORPParticle* bubbles = room->Brush_Bubbles;
    EXPECT_FLOAT_EQ(bubbles->startSize(), authored->startSize * w);
    EXPECT_FLOAT_EQ(bubbles->startSizeVariance(), authored->startSizeVariance * w);
    EXPECT_FLOAT_EQ(bubbles->endSize(), authored->finishSize * w);
    EXPECT_FLOAT_EQ(bubbles->endSizeVariance(), authored->finishSizeVariance * w);
    EXPECT_FALSE(bubbles->isActive()) << "no foam in the closed view";

    openView(*room);
    EXPECT_TRUE(bubbles->isActive());
    const engine::Point at = onTeeth(0);
    touchAt(TouchPhase::Moved, at);
    EXPECT_EQ(room->Big_Brush->position(), at);
    // The foam sits 150 to the right of the brush's position and 30 above it, in design units,
    // each scaled by its own axis.
    EXPECT_FLOAT_EQ(bubbles->position().x, at.x + 150 * w);
    EXPECT_FLOAT_EQ(bubbles->position().y, at.y + 30 * PlayArea_1::fitY());
}

TEST_F(PlayAreaToothbrushTest, TwoHundredMovesFillTheBarInHalfStepsAndWearTheDirtAway) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    openView(*room);
    ASSERT_EQ(room->Teeth_Dirty->opacity(), 255);
    // Stops one move short: after move 199 the bar is at 99.5 and the opacity at 56, with the dirt
    // still visible. ASSERT ends the loop at the first wrong step instead of reporting every later
    // one.
    for (int n = 1; n < kMovesToFill; ++n) {
        touchAt(TouchPhase::Moved, onTeeth(n));
        ASSERT_FLOAT_EQ(room->Brush_Progress->percentage(), 0.5f * static_cast<float>(n))
            << "after move " << n;
        ASSERT_EQ(room->Teeth_Dirty->opacity(), 255 - n) << "after move " << n;
        ASSERT_TRUE(room->Teeth_Dirty->isVisible());
    }
    EXPECT_FALSE(logged("Brush compelted"));
    EXPECT_EQ(played(kBrushSound), 1) << "one loop for the whole stroke";

    touchAt(TouchPhase::Moved, onTeeth(kMovesToFill));
    EXPECT_FLOAT_EQ(room->Brush_Progress->percentage(), 100);
    EXPECT_EQ(room->Teeth_Dirty->opacity(), 55);
    // At opacity 55 the dirt would still show faintly, so the last move must hide it outright.
    EXPECT_FALSE(room->Teeth_Dirty->isVisible());
    EXPECT_TRUE(logged("Brush compelted"));
    EXPECT_EQ(room->Toothpaste_Flag, 4);
    EXPECT_FALSE(Injury_Complete[7]) << "the reward waits for the view to close";

    touchAt(TouchPhase::Moved, onTeeth(1));
    EXPECT_FLOAT_EQ(room->Brush_Progress->percentage(), 100) << "finished: no more brushing";
    frames(kFinishedCloseFrames);
    EXPECT_EQ(room->Toothpaste_Flag, 0);
    EXPECT_EQ(room->Zoom_Open, 0);
    EXPECT_TRUE(Injury_Complete[7]);
    EXPECT_EQ(played("partical.m4a"), 1);
    // The room keeps the id after stopping the loop, which is why it can still be looked up here.
    EXPECT_TRUE(stopped(room->Brush_Sound_Id));
    EXPECT_FALSE(room->Brush_Sound_On);
    EXPECT_EQ(room->Brush_Icon->position(),
              PlayArea_1::design(kIconX, kIconY + static_cast<float>(room->Y_Offset)));
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    frames(kOpenFrames);
    EXPECT_FLOAT_EQ(room->Toothpaste_Zoom->scale(), 0);
}

TEST_F(PlayAreaToothbrushTest, TheSoundStopsOffTheTeethAndStartsAgainOverThem) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    openView(*room);
    brush(3);
    ASSERT_TRUE(room->Brush_Sound_On);
    // Kept aside because the next start overwrites Brush_Sound_Id.
    const unsigned int first = room->Brush_Sound_Id;
    EXPECT_FALSE(stopped(first));

    touchAt(TouchPhase::Moved, offTeeth());
    EXPECT_TRUE(stopped(first));
    EXPECT_FALSE(room->Brush_Sound_On);
    // Three moves give 3 x 0.5 = 1.5 and an opacity of 255 - 3 = 252; the move off the teeth
    // changes neither.
    EXPECT_FLOAT_EQ(room->Brush_Progress->percentage(), 1.5f) << "off the teeth counts nothing";
    EXPECT_EQ(room->Teeth_Dirty->opacity(), 252);

    brush(2);
    EXPECT_EQ(played(kBrushSound), 2);
    EXPECT_NE(room->Brush_Sound_Id, first);
    EXPECT_TRUE(room->Brush_Sound_On);
    EXPECT_FLOAT_EQ(room->Brush_Progress->percentage(), 2.5f);
}

TEST_F(PlayAreaToothbrushTest, LiftingTheFingerInTheViewStopsOnlyTheSound) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    openView(*room);
    brush(4);
    const unsigned int loop = room->Brush_Sound_Id;
    touchAt(TouchPhase::Ended, onTeeth(0));
    EXPECT_TRUE(stopped(loop));
    EXPECT_FALSE(room->Brush_Sound_On);
    EXPECT_EQ(room->Toothpaste_Flag, 3) << "no way out before the bar is full";
    EXPECT_EQ(room->Zoom_Open, 1);

    touchAt(TouchPhase::Began, onTeeth(0));
    brush(2);
    // Four moves before the lifting and two after it make 6 x 0.5 = 3.0, so the lifting and the
    // new touch count nothing themselves.
    EXPECT_FLOAT_EQ(room->Brush_Progress->percentage(), 3.0f) << "brushing goes on";
    EXPECT_EQ(played(kBrushSound), 2);
}

TEST_F(PlayAreaToothbrushTest, ABrushDroppedShortOfTheLipsGoesHome) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    touchAt(TouchPhase::Began, room->Brush_Icon);
    frames(1);
    touchAt(TouchPhase::Moved, PlayArea_1::design(384, 300));
    touchAt(TouchPhase::Ended, PlayArea_1::design(384, 300));
    // The flag and the panel are free at once, while the icon gets some frames to travel home
    // before its position is compared.
    EXPECT_EQ(room->Toothpaste_Flag, 0);
    EXPECT_EQ(room->Zoom_Open, 0);
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    frames(kOpenFrames);
    EXPECT_EQ(room->Brush_Icon->position(),
              PlayArea_1::design(kIconX, kIconY + static_cast<float>(room->Y_Offset)));
}

TEST_F(PlayAreaToothbrushTest, ALaterUseClosesTwoSecondsAfterItsFirstMoveWithoutReward) {
    PlayArea_1* room = enterTreatmentOnPage(2);
    openView(*room);
    // A complete first use, reward included, is what turns the next opening into a later use.
    brush(kMovesToFill);
    touchAt(TouchPhase::Ended, onTeeth(0));
    frames(kFinishedCloseFrames + kOpenFrames);
    ASSERT_EQ(room->Toothpaste_Flag, 0);
    ASSERT_EQ(played("partical.m4a"), 1);

    openView(*room);
    EXPECT_EQ(room->Zoom_Open, 1);
    // Brushing on and on does not put the closing off.
    brush(kRepeatCloseFrames - 2);
    // Every move takes a frame, so 118 moves stay just under the 2 s. The 20 frames spent in
    // openView do not count: with them the total would be 138 and the view already closed.
    EXPECT_EQ(room->Toothpaste_Flag, 3);
    // Plays are counted over the whole test, so this one is the first use's loop, and likewise the
    // single reward sound below.
    EXPECT_EQ(played(kBrushSound), 1) << "the finished teeth are not brushed again";
    // These bring the moves to 121, just past the 120 frames.
    brush(3);
    EXPECT_EQ(room->Toothpaste_Flag, 0);
    EXPECT_EQ(room->Zoom_Open, 0);
    EXPECT_EQ(played("partical.m4a"), 1) << "no second reward";
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
}

}  // namespace
