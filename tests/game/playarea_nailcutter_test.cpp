// The nail cutter: its selection sound plays on every press, but the start refuses while any
// flag of its guard list is raised or another page shows; the cutter on the hand opens the
// view, and that very move already cuts; the blade clips every uncut nail under it, two in
// one move when it covers two; the fifth closes the view 1.5 s later with the reward; once
// all are cut a later use cannot open the view.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "GameState.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/RoomTest.h"

namespace {

using gametest::GuardCase;

using engine::TouchPhase;

// The blade sits this far from the finger, in design units.
constexpr float kBladeDx = -40, kBladeDy = 100;
constexpr int kOpenFrames = 20;   // the view scales up in 0.3 s
constexpr int kClipFrames = 32;   // cutting goes on 0.5 s after a clip
constexpr int kCloseFrames = 62;  // the view closes 1 s after the last clip is over
constexpr float kIconX = 106, kIconY = 83;
constexpr const char* kSnapSound = "nail cutter.m4a";

class PlayAreaNailcutterTest : public gametest::RoomTest {
protected:
    // Where the finger puts the blade onto a nail, in the nails' layer's space, which the
    // room's hit check compares with the blade's.
    static engine::Point fingerOnNail(const PlayArea_1& room, std::size_t nail) {
        const engine::Point at = room.Nail_Hit_Area[nail]->position();
        return {at.x - kBladeDx * PlayArea_1::fitX(), at.y - kBladeDy * PlayArea_1::fitY()};
    }

    // A point on the hand's target where the blade misses every nail.
    static engine::Point handClearOfNails(PlayArea_1& room) {
        const engine::Point target = PlayArea_1::design(300, 800);
        room.Nail_Target->setPosition(target);
        return target;
    }

    void press(PlayArea_1& room) {
        touchAt(TouchPhase::Began, room.Nailcutter_Icon);
        frames(1);
        ASSERT_EQ(room.Nailcutter_Flag, 1);
    }

    // Pressed and dragged onto the hand, clear of the nails: the view opens.
    void openView(PlayArea_1& room) {
        const engine::Point hand = handClearOfNails(room);
        press(room);
        touchAt(TouchPhase::Moved, hand);
        ASSERT_EQ(room.Nailcutter_Flag, 3);
        frames(kOpenFrames);
    }

    static std::array<int32_t, 5> cut(const PlayArea_1& room) { return room.Nail_Cut; }
};

class PlayAreaNailcutterGuardTest : public PlayAreaNailcutterTest,
                                    public ::testing::WithParamInterface<GuardCase> {};

TEST_P(PlayAreaNailcutterGuardTest, ThePressSoundsAlwaysAndStartsOnlyWhenNoGuardFlagIsRaised) {
    PlayArea_1* room = enterTreatmentOnPage(3);
    const GuardCase& c = GetParam();
    if (c.raise) c.raise(*room);
    room->Nailcutter_Action();
    EXPECT_EQ(played("all selection tool sound.m4a"), 1);
    if (c.raise) {
        EXPECT_EQ(room->Nailcutter_Flag, 0);
        EXPECT_FALSE(logged("Nailcutter detected"));
        EXPECT_TRUE(room->Scrolling_View->isDragEnabled()) << "the panel stays free";
    } else {
        EXPECT_EQ(room->Nailcutter_Flag, 1);
        EXPECT_TRUE(logged("Nailcutter detected"));
        EXPECT_FALSE(room->Scrolling_View->isDragEnabled()) << "the panel locked";
    }
}

const GuardCase kGuardCases[] = {
    {"Free", nullptr},
    {"OtherPage", [](PlayArea_1&) { Which_Page = 2; }},
    {"Zoom", [](PlayArea_1& r) { r.Zoom_Open = 1; }},
    {"DesignMenu", [](PlayArea_1& r) { r.Design_Menu_Open = 1; }},
    {"Toys", [](PlayArea_1& r) { r.Toy_Flag = 10; }},
    {"Plaster", [](PlayArea_1& r) { r.Plaster_Flag = 1; }},
    {"Injection", [](PlayArea_1& r) { r.Injection_Flag = 1; }},
    {"IceBag", [](PlayArea_1& r) { r.Shake_Flag = 1; }},
    {"Oxygen", [](PlayArea_1& r) { r.Oxygen_Flag = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, PlayAreaNailcutterGuardTest, ::testing::ValuesIn(kGuardCases),
                         gametest::CaseName());

TEST_F(PlayAreaNailcutterTest, ThePressPointsTheArrowAtTheHand) {
    PlayArea_1* room = enterTreatmentOnPage(3);
    press(*room);
    frames(40);
    const engine::Point hand = room->Nail_Target->position();
    EXPECT_NEAR(room->Hint_Arrow_2->position().x, hand.x - 100 * PlayArea_1::fitX(), 0.5f);
    EXPECT_NEAR(room->Hint_Arrow_2->position().y, hand.y, 0.5f);
}

TEST_F(PlayAreaNailcutterTest, TheMoveThatReachesTheHandAlreadyCuts) {
    PlayArea_1* room = enterTreatmentOnPage(3);
    // The hand's target put where the finger on it holds the blade over nail 1.
    const engine::Point finger = fingerOnNail(*room, 0);
    room->Nail_Target->setPosition(finger);
    press(*room);
    touchAt(TouchPhase::Moved, finger);
    EXPECT_EQ(room->Zoom_Open, 1);
    EXPECT_EQ(room->Nailcutter_Flag, 4) << "clipping";
    EXPECT_EQ(cut(*room), (std::array<int32_t, 5>{1, 0, 0, 0, 0}));
    EXPECT_EQ(played(kSnapSound), 1);
    EXPECT_GT(room->Hint_Arrow_2->position().x, 1000.0f) << "the arrow parked";
    frames(kClipFrames);
    EXPECT_EQ(room->Nailcutter_Flag, 3) << "cutting goes on";
    EXPECT_TRUE(showsPicture(room->Nailcutter_Use, "Nailcutter-Use-2.png"));
}

TEST_F(PlayAreaNailcutterTest, OneMoveOverTwoNailsClipsBoth) {
    PlayArea_1* room = enterTreatmentOnPage(3);
    openView(*room);
    // Nail 2's hit area moved beside nail 3's, under the same blade.
    const engine::Point third = room->Nail_Hit_Area[2]->position();
    room->Nail_Hit_Area[1]->setPosition(third.x + 10 * PlayArea_1::fitX(), third.y);
    touchAt(TouchPhase::Moved, fingerOnNail(*room, 2));
    EXPECT_EQ(cut(*room), (std::array<int32_t, 5>{0, 1, 1, 0, 0}));
    EXPECT_EQ(played(kSnapSound), 2);
    frames(70);
    EXPECT_FALSE(room->Cut_Nail[1]->isVisible()) << "both tips have fallen";
    EXPECT_FALSE(room->Cut_Nail[2]->isVisible());
    EXPECT_TRUE(room->Cut_Nail[0]->isVisible());
    EXPECT_EQ(room->Nailcutter_Flag, 3);
}

TEST_F(PlayAreaNailcutterTest, NoNailIsCutWhileTheLastClipPlays) {
    PlayArea_1* room = enterTreatmentOnPage(3);
    openView(*room);
    touchAt(TouchPhase::Moved, fingerOnNail(*room, 0));
    touchAt(TouchPhase::Moved, fingerOnNail(*room, 4));
    EXPECT_EQ(cut(*room), (std::array<int32_t, 5>{1, 0, 0, 0, 0}));
    frames(kClipFrames);
    touchAt(TouchPhase::Moved, fingerOnNail(*room, 4));
    EXPECT_EQ(cut(*room), (std::array<int32_t, 5>{1, 0, 0, 0, 1}));
}

TEST_F(PlayAreaNailcutterTest, TheFifthNailClosesTheViewWithTheReward) {
    PlayArea_1* room = enterTreatmentOnPage(3);
    openView(*room);
    for (std::size_t nail = 0; nail < 5; ++nail) {
        touchAt(TouchPhase::Moved, fingerOnNail(*room, nail));
        if (nail < 4) frames(kClipFrames);
    }
    EXPECT_EQ(played(kSnapSound), 5);
    EXPECT_FALSE(room->Nails_Done);
    frames(kClipFrames);
    EXPECT_TRUE(room->Nails_Done);
    EXPECT_EQ(cut(*room), (std::array<int32_t, 5>{10, 10, 10, 10, 10}));
    EXPECT_EQ(room->Nailcutter_Flag, 4);
    EXPECT_FALSE(Injury_Complete[8]);

    frames(kCloseFrames);
    EXPECT_TRUE(Injury_Complete[8]);
    EXPECT_EQ(played("partical.m4a"), 1);
    EXPECT_EQ(room->Nailcutter_Flag, 0);
    EXPECT_EQ(room->Zoom_Open, 0);
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    EXPECT_EQ(room->Nailcutter_Icon->position(),
              PlayArea_1::design(kIconX, kIconY + static_cast<float>(room->Y_Offset)));
    frames(kOpenFrames);
    EXPECT_FLOAT_EQ(room->Nail_Zoom->scale(), 0);
}

TEST_F(PlayAreaNailcutterTest, ALaterUseCannotOpenTheView) {
    PlayArea_1* room = enterTreatmentOnPage(3);
    room->Nails_Done = true;
    const engine::Point hand = handClearOfNails(*room);
    press(*room);
    frames(40);
    EXPECT_GT(room->Hint_Arrow_2->position().x, 1000.0f) << "no arrow once all are cut";
    touchAt(TouchPhase::Moved, hand);
    EXPECT_EQ(room->Nailcutter_Flag, 1);
    EXPECT_EQ(room->Zoom_Open, 0);
    touchAt(TouchPhase::Ended, hand);
    EXPECT_EQ(room->Nailcutter_Flag, 0);
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    frames(kOpenFrames);
    EXPECT_EQ(room->Nailcutter_Icon->position(),
              PlayArea_1::design(kIconX, kIconY + static_cast<float>(room->Y_Offset)));
    EXPECT_FALSE(Injury_Complete[8]);
}

}  // namespace
