// The treatment room as a whole: the order it is built in, the heart monitor, the greeting,
// the settings fold-out and its 1.3 s lock, the sound button, the ways out and the end of
// the help; and the patient rig with its per-patient layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BackKey.h"
#include "GameState.h"
#include "engine/core/Scheduler.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "playarea/PlayArea_1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "support/GameTest.h"

namespace {
using gametest::view;

// Shared fixture. A test calls open() before it touches room, then either calls the room's
// handlers directly or advances the clock with frames() and runUntil(), and reads the result from
// the room's public members, the globals and the trace.
class PlayAreaSceneTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Registers the two screens the back key can lead to. The BackKey case further down ends
        // on LevelScreen and depends on this.
        setBackKeyScenes(&HelloWorld::scene, &LevelScreen::scene);
    }
    // The patient number goes into the global before the room is created, because the room lays
    // out the rig from it while it is being built. Setting it after runScreen would leave the
    // layout of the earlier value.
    PlayArea_1* open(int patient = 1) {
        Character_Selected = patient;
        room = runScreen<PlayArea_1>();
        return room;
    }
    // A template because the callbacks are member functions whose signatures may differ. The
    // lookup uses room as the target, so it only means something after open().
    template <class F>
    bool scheduled(F callback) const {
        return engine::Director::instance().scheduler().isScheduled(room,
                                                                    engine::selector(callback));
    }
    // A window position back in design units, rounded to the unit.
    static engine::Point designOf(engine::Point windowPoint) {
        // Dividing by the fit factor can leave 119.99999 where 120 was placed. Rounding to the
        // unit lets isAt compare floats exactly.
        return {std::round(windowPoint.x / PlayArea_1::fitX()),
                std::round(windowPoint.y / PlayArea_1::fitY())};
    }
    // Because of the rounding, a node up to about half a design unit off still counts as being in
    // place.
    static bool isAt(const engine::Node* node, float x, float y) {
        const engine::Point p = designOf(node->position());
        return p.x == x && p.y == y;
    }
    std::string running() { return director().runningScene()->name(); }
    // Index among the room's direct children. A node that is not one of them yields
    // children().size(), one past the last index, so an entry expected to come after it fails.
    size_t drawIndex(const engine::Node* node) const {
        const auto& children = room->children();
        return static_cast<size_t>(std::find(children.begin(), children.end(), node) -
                                   children.begin());
    }
    // Null until open() has run; the fixture never deletes it.
    PlayArea_1* room = nullptr;
};

TEST_F(PlayAreaSceneTest, TheRoomIsBuiltInItsDrawingOrder) {
    open();
    // The monitor screen and its trace lie under the room; the patient's layers over it, in
    // rig order; the furniture front over the patient.
    const std::vector<engine::Node*> order = {
        room->Black_Part,        room->Line_Layer_1, room->Line_Layer_2,
        room->Background,        room->Body_Layer,   room->Hair_Back_Layer,
        room->Head_Layer,        room->Face_Layer,   room->Leg_Layer,
        room->Hand_Layer,        room->Sound_Menu,   room->Level_Menu,
        room->Home_Menu,         room->Frog,         room->Frog_Eyebrow,
        room->Stethoscope_Stand, room->Toy_Panel,    room->Front_Part,
        room->Panel_Bg};
    // Comparing each of the 19 entries with its predecessor proves the whole order. Only relative
    // order counts, so other children may sit between two entries without failing the test.
    for (size_t i = 1; i < order.size(); ++i) {
        ASSERT_NE(order[i], nullptr) << i;
        EXPECT_LT(drawIndex(order[i - 1]), drawIndex(order[i])) << "entry " << i;
    }
    // These two are held to a fixed z-order instead of a place in the list above.
    EXPECT_EQ(room->Setting_Menu->zOrder(), 20);
    EXPECT_EQ(room->Plaster_Dim->zOrder(), 202);
    EXPECT_FALSE(room->Plaster_Dim->isVisible());
    for (const ORPParticle* particle : room->Complete_Particle)
        ASSERT_NE(particle, nullptr);
}

TEST_F(PlayAreaSceneTest, TheTraceStripsTakeTurnsAcrossTheMonitor) {
    open();
    EXPECT_EQ(room->Line_Layer_2->position().x, 1245);  // window points, not design units
    // Strip 2 sets off from design x 750 at 7.8 s, and two frames are added so that the start has
    // happened. It covers 1230 units in 19.5 s, about 63 a second or 1 a frame, so the tolerance
    // of 3 absorbs the distance already travelled.
    runUntil(7.8 + 2.0 / 60);
    EXPECT_NEAR(designOf(room->Line_Layer_2->position()).x, 750, 3);  // a frame of travel at most
    EXPECT_LT(designOf(room->Line_Layer_1->position()).x, -400);      // still on its first run
    // Strip 2 reaches -480 after 19.5 s and strip 1 starts over at 750.
    runUntil(7.8 + 19.5 + 3.0 / 60);
    // The clock stands at about 27.35 s here: 7.8 s of waiting, 19.5 s of strip 2's run and three
    // frames of slack.
    EXPECT_NEAR(designOf(room->Line_Layer_1->position()).x, 750, 3);
}

TEST_F(PlayAreaSceneTest, TheGreetingAndTheLoopingBeepStartAfterOneSecond) {
    open();
    // runUntil takes a moment on the test's clock, not a duration: the next call goes on to 1.1 s,
    // only 0.2 s later. The two calls bracket the one-second start.
    runUntil(0.9);
    EXPECT_EQ(BG_Line_Sound, 0u);
    runUntil(1.1);
    const std::vector<std::string> effects = traced("effect");
    const auto has = [&](const std::string& text) {
        return std::any_of(effects.begin(), effects.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    // The greeting plays once and the beep repeats, which the loop value in the trace line tells
    // apart.
    EXPECT_TRUE(has("\"Doctor Kindly Treat me.m4a\" loop=0"));
    EXPECT_TRUE(has("\"ECG.m4a\" loop=1"));
    // The id of the looping beep, 0 until it has started. The room needs it later to pause just
    // this sound, as the paint view test shows.
    EXPECT_NE(BG_Line_Sound, 0u);
}

TEST_F(PlayAreaSceneTest, TheGearFoldsTheButtonsOutAndIgnoresItselfFor1_3Seconds) {
    open();
    room->SkipAction();  // the gear shows once the help is over
    frames(1);
    // Calls the handler directly instead of tapping, so this test covers the folding and the touch
    // flag. The tap test below covers the lock as a player meets it.
    room->SettingAction(room->Setting_Button);
    EXPECT_TRUE(room->Settings_Open);
    EXPECT_FALSE(room->Setting_Menu->isTouchEnabled());
    frames(90);  // 1.5 s: folded out and the gear free again
    // Folded in, all three buttons rest on the gear's own spot at (120, 850). Folded out, Sound
    // sits 100 units below it, Level 100 to the right and Home 200 to the right.
    EXPECT_TRUE(isAt(room->Sound_Menu, 120, 750));
    EXPECT_TRUE(isAt(room->Level_Menu, 220, 850));
    EXPECT_TRUE(isAt(room->Home_Menu, 320, 850));
    for (const ORPButton* menu : {room->Sound_Menu, room->Level_Menu, room->Home_Menu}) {
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(menu->isTouchEnabled());
    }
    EXPECT_TRUE(room->Setting_Menu->isTouchEnabled());

    room->SettingAction(room->Setting_Button);
    EXPECT_FALSE(room->Settings_Open);
    frames(90);
    for (const ORPButton* menu : {room->Sound_Menu, room->Level_Menu, room->Home_Menu}) {
        // The buttons end up stacked on the gear, so they must be hidden and closed to touch as
        // well; otherwise a tap meant for the gear could land on one of them.
        EXPECT_TRUE(isAt(menu, 120, 850));
        EXPECT_FALSE(menu->isVisible());
        EXPECT_FALSE(menu->isTouchEnabled());
    }
    EXPECT_TRUE(room->Setting_Menu->isTouchEnabled());
}

TEST_F(PlayAreaSceneTest, ASecondTapOnTheGearWithinTheLockIsIgnored) {
    open();
    room->SkipAction();
    frames(1);
    // A real tap at the gear's place, because the lock works by switching off touch on
    // Setting_Menu, and a direct call to SettingAction would not pass through that.
    tapAt(120, 850);
    ASSERT_TRUE(room->Settings_Open);
    // 30 frames are 0.5 s, well inside the 1.3 s lock. Had the second tap been accepted, it would
    // have folded the buttons in and cleared Settings_Open.
    frames(30);
    tapAt(120, 850);
    EXPECT_TRUE(room->Settings_Open);
}

TEST_F(PlayAreaSceneTest, TheGearDoesNothingWhileTheBoardIsOpen) {
    open();
    room->Zoom_Open = 1;
    // Capture begins after the room is open, so an empty effect list shows that the refused press
    // made no click either.
    engine::Trace::instance().startCapture();
    room->SettingAction(room->Setting_Button);
    EXPECT_FALSE(room->Settings_Open);
    EXPECT_TRUE(traced("effect").empty());
}

TEST_F(PlayAreaSceneTest, ShowingTheGearShowsTheButtonsOnlyWhenFoldedOut) {
    open();
    room->SettingHide();
    room->SettingShow();
    EXPECT_TRUE(room->Setting_Menu->isVisible());
    EXPECT_FALSE(room->Sound_Menu->isVisible());
    // The flag is set by hand, without folding anything out, to show that SettingShow decides by
    // Settings_Open alone and not by where the buttons are.
    room->Settings_Open = true;
    room->SettingHide();
    EXPECT_FALSE(room->Setting_Menu->isVisible());
    room->SettingShow();
    for (const ORPButton* menu :
         {room->Setting_Menu, room->Sound_Menu, room->Level_Menu, room->Home_Menu})
        EXPECT_TRUE(menu->isVisible());
}

TEST_F(PlayAreaSceneTest, TheSoundButtonSilencesAndRestores) {
    open();
    // Each press flips sound_flag between 1 and 0, and the effects volume follows it. The test
    // counts on the flag being 1 when the room opens.
    room->SoundAction(room->Sound_Button);
    EXPECT_EQ(sound_flag, 0);
    EXPECT_EQ(engine::AudioEngine::instance().effectsVolume(), 0.0f);
    room->SoundAction(room->Sound_Button);
    EXPECT_EQ(sound_flag, 1);
    EXPECT_EQ(engine::AudioEngine::instance().effectsVolume(), 1.0f);
}

TEST_F(PlayAreaSceneTest, ARoomOpenedSilentStaysSilent) {
    // Must come before open(): the point is that the room takes over a flag set earlier and does
    // not reset the volume to full.
    sound_flag = 0;
    open();
    EXPECT_EQ(engine::AudioEngine::instance().effectsVolume(), 0.0f);
}

// One way of leaving the room. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores; leave is a plain function pointer, so only lambdas without
// captures fit.
struct WayOut {
    const char* name;
    void (*leave)(PlayArea_1*);
    const char* destination;
    bool buttonSound;
};

class PlayAreaWayOutTest : public PlayAreaSceneTest,
                           public ::testing::WithParamInterface<WayOut> {};

TEST_P(PlayAreaWayOutTest, SilencesTheRoomAndLeaves) {
    open();
    runUntil(1.5);  // the beep is looping
    // Started once the beep is running, so the first line captured is the first sound command of
    // leaving. That has to be stop-all: coming after the click, it would cut the click off too.
    engine::Trace::instance().startCapture();
    GetParam().leave(room);
    // The back key is only queued by its case, so frames must run before it is handled and the new
    // screen is the running one.
    frames(2);
    const std::vector<std::string> effects = traced("effect");
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front(), "stop-all");
    const bool clicked = std::any_of(effects.begin(), effects.end(), [](const std::string& e) {
        return e.find("Button.m4a") != std::string::npos;
    });
    // Checked in both directions: the two buttons must click, and the back key must stay silent.
    EXPECT_EQ(clicked, GetParam().buttonSound);
    EXPECT_EQ(running(), GetParam().destination);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, PlayAreaWayOutTest,
    ::testing::Values(WayOut{"LevelButton", [](PlayArea_1* r) { r->LevelAction(r->Level_Button); },
                             "LevelScreen", true},
                      WayOut{"HomeButton", [](PlayArea_1* r) { r->HomeAction(r->Home_Button); },
                             "HelloWorld", true},
                      WayOut{"BackKey",
                             [](PlayArea_1*) { engine::Director::instance().queueBackKey(); },
                             "LevelScreen", false}),
    [](const ::testing::TestParamInfo<WayOut>& way) { return std::string(way.param.name); });

TEST_F(PlayAreaSceneTest, SkippingTheHelpFreesTheRoomForTreatment) {
    open();
    frames(60);
    room->SkipAction(room->Skip_Button);
    EXPECT_EQ(room->Thermometer_Flag, 0);
    EXPECT_TRUE(room->Setting_Menu->isVisible());
    EXPECT_TRUE(room->isTouchEnabled());
    // The help and the treatment run on different scheduled callbacks. Skipping has to start the
    // treatment pair and also stop the help pair, or hints would go on appearing during treatment.
    EXPECT_TRUE(scheduled(&PlayArea_1::RandomExpression));
    EXPECT_TRUE(scheduled(&PlayArea_1::All_Injury_Complete));
    EXPECT_FALSE(scheduled(&PlayArea_1::Indication_Show));
    EXPECT_FALSE(scheduled(&PlayArea_1::Help_Syrup));
    // Compared in raw window points, so the bound is loose: the menu is parked at design y 100000,
    // which stays above 10000 for any vertical fit factor over 0.1.
    EXPECT_GT(room->Skip_Menu->position().y, 10000);
}

// Skipped at any moment of the demonstration, its props go home and stay there: nothing of
// the demonstration goes on, and it never ends the help a second time.
class PlayAreaSkipMomentTest : public PlayAreaSceneTest,
                               public ::testing::WithParamInterface<double> {
protected:
    // Run twice per moment. Right after the skip it catches a prop that SkipAction did not put
    // back; 8 s later it catches a leftover action or callback that moved or showed one again.
    void expectPropsHome() {
        EXPECT_EQ(room->Syrup_Bottle->rotation(), 0);
        EXPECT_TRUE(isAt(room->Syrup_Bottle, 384, 137));
        EXPECT_TRUE(isAt(room->Syrup_Cap, 384, 207));
        EXPECT_TRUE(isAt(room->Syrup_Spoon_Icon, 530, 82));
        EXPECT_TRUE(room->Syrup_Spoon_Icon->isVisible());
        EXPECT_FALSE(room->Syrup_Spoon->isVisible());
        EXPECT_FALSE(room->Syrup_Pour->isVisible());
        EXPECT_TRUE(isAt(room->Thermometer_Icon, 136, 74));
        EXPECT_TRUE(room->Thermometer_Icon->isVisible());
        // These two have no place in the room outside the help, so besides being hidden they are
        // parked far outside the window.
        for (const ORPImage* prop : {room->Thermometer_Help, room->Hint_Arrow}) {
            EXPECT_FALSE(prop->isVisible());
            EXPECT_TRUE(isAt(prop, 10000, 10000));
        }
        EXPECT_FALSE(room->Skip_Menu->isVisible());
        // The parking height here is 100000, ten times that of the props above.
        EXPECT_TRUE(isAt(room->Skip_Menu, 10000, 100000));
    }
};

TEST_P(PlayAreaSkipMomentTest, PutsTheDemonstrationsPropsBackForGood) {
    open();
    const double skipAt = GetParam();
    runUntil(skipAt);
    // Capture starts just before the skip, so the count at the end covers the skip and everything
    // after it.
    engine::Trace::instance().startCapture();
    room->SkipAction(room->Skip_Button);
    expectPropsHome();
    runUntil(skipAt + 8.0);  // past where the demonstration would have ended by itself
    expectPropsHome();
    const std::vector<std::string> effects = traced("effect");
    // The single click is SkipAction's own. A second one would mean that the help had been ended
    // again by a callback that survived the skip.
    EXPECT_EQ(std::count_if(effects.begin(), effects.end(),
                            [](const std::string& e) {
                                return e.find("\"Button.m4a\"") != std::string::npos;
                            }),
              1);
}

// The thermometer on its way to the mouth; the bottle tipped and pouring; the spoon on its
// way to the patient.
INSTANTIATE_TEST_SUITE_P(DemonstrationMoments, PlayAreaSkipMomentTest,
                         ::testing::Values(3.0, 9.5, 12.0));

TEST_F(PlayAreaSceneTest, ThePaintViewWaitsForThePanelsLastPageAndAQuietRoom) {
    open();
    // The beep starts at one second, so by now BG_Line_Sound holds a real id for the pause check
    // at the end.
    runUntil(1.5);
    // Each refusal breaks just one condition and leaves the others met: first Toy_Flag, then
    // Music_Flag, then the page. That way no condition can hide behind another.
    Which_Page = 4;
    room->Toy_Flag = 10;
    // One capture spans all four calls. The final count of two effects therefore also confirms
    // that the three refused calls added nothing.
    engine::Trace::instance().startCapture();
    room->PanitView();
    EXPECT_TRUE(traced("effect").empty());
    room->Toy_Flag = 0;
    room->Music_Flag = 1;
    room->PanitView();
    EXPECT_TRUE(traced("effect").empty());
    room->Music_Flag = 0;
    Which_Page = 3;
    room->PanitView();
    EXPECT_TRUE(traced("effect").empty());

    // Allowed: the beep pauses (the paint view's back button resumes it), the click, and the
    // paint view is pushed over the room.
    Which_Page = 4;
    room->PanitView();
    const std::vector<std::string> effects = traced("effect");
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects.front(), "pause " + std::to_string(BG_Line_Sound));
    EXPECT_NE(effects.back().find("\"all selection tool sound.m4a\""), std::string::npos);
    frames(1);
    EXPECT_EQ(running(), "PaintView");
    // Two scenes on the stack show that the room is still alive underneath, ready to be returned
    // to.
    EXPECT_EQ(director().sceneStack().size(), 2u);
}

TEST_F(PlayAreaSceneTest, TheToyStripWaitsParkedWithItsToysHidden) {
    open();
    EXPECT_TRUE(isAt(room->Toy_Panel, -2376, 0));
    for (size_t i = 0; i < room->Toy_Big.size(); ++i) {
        // Toys are numbered from 1 while the arrays start at 0, so index 0 carries tag 1. The tag
        // is what links a thumbnail to its big toy.
        const int toy = static_cast<int>(i) + 1;
        const ORPImage* big = room->Toy_Big[i];
        const ORPImage* thumb = room->Toy_Thumb[i];
        EXPECT_EQ(big->parent(), room) << toy;
        EXPECT_FALSE(big->isVisible()) << toy;
        EXPECT_TRUE(isAt(big, 347, 322)) << toy;
        EXPECT_EQ(big->zOrder(), 5) << toy;
        EXPECT_EQ(big->tag(), toy);
        // Three thumbnails to a page by integer division: toys 1 to 3 are on page 0, toys 4 to 6
        // on page 1. The big toys hang on the room itself, so the z-orders 5 and 102 count under
        // different parents.
        EXPECT_EQ(thumb->parent(), room->Toy_Page[i / 3]) << toy;
        EXPECT_EQ(thumb->zOrder(), 102) << toy;
        EXPECT_EQ(thumb->tag(), toy);
    }
    EXPECT_FALSE(room->Toy_Close_Menu->isVisible());
    EXPECT_FALSE(room->Toy_Close_Menu->isTouchEnabled());
    // The close button is shut off three ways until a toy is open: its menu is hidden and takes no
    // touch, and the button itself is disabled.
    EXPECT_FALSE(room->Toy_Close_Button->isEnabled());
    EXPECT_EQ(room->Toy_Flag, 0);
}

// The patient rig.
struct Layout {
    // The patient number to open with; the points that follow are in design units, as isAt
    // expects.
    int patient;
    engine::Point body, earL, hand, hairTop;
    bool backHair;
};

class PlayAreaPatientTest : public PlayAreaSceneTest,
                            public ::testing::WithParamInterface<Layout> {};

TEST_P(PlayAreaPatientTest, ThePartsStandWhereThePatientNeedsThem) {
    const Layout& layout = GetParam();
    open(layout.patient);
    EXPECT_TRUE(isAt(room->Body, layout.body.x, layout.body.y));
    EXPECT_TRUE(isAt(room->Ear_L, layout.earL.x, layout.earL.y));
    EXPECT_TRUE(isAt(room->Hand, layout.hand.x, layout.hand.y));
    EXPECT_TRUE(isAt(room->Hair_Top, layout.hairTop.x, layout.hairTop.y));
    EXPECT_TRUE(isAt(room->Lips, 350, 492));  // shared by all
    // Comparing two booleans checks both cases: without back hair the part must be parked at x
    // 10000, and with it the part must not be. The 10000 is in raw window points, not scaled by
    // the fit factor.
    EXPECT_EQ(room->Hair_Back->position().x == 10000, !layout.backHair);
    EXPECT_EQ(room->Hair_Back_Hair->position().x == 10000, !layout.backHair);
    // The homes are where the parts were placed.
    EXPECT_EQ(room->Ear_L_Home.x, room->Ear_L->position().x);
    // Homes are stored in window points like the positions, so the two are compared directly,
    // without designOf.
    EXPECT_EQ(room->Hair_Top_Home.y, room->Hair_Top->position().y);
    EXPECT_EQ(room->Face_Layer_Home.x, room->Face_Layer->position().x);
}

// Patient 1 is the only one with back hair, and patient 2 the only one whose body and left ear are
// shifted. The others differ in hand and top hair.
INSTANTIATE_TEST_SUITE_P(
    Patients, PlayAreaPatientTest,
    ::testing::Values(Layout{1, {386, 358}, {215, 552}, {287, 358}, {343, 641}, true},
                      Layout{2, {398, 370}, {222, 552}, {298, 372}, {344, 629}, false},
                      Layout{3, {386, 358}, {215, 552}, {295, 388}, {335, 695}, false},
                      Layout{4, {386, 358}, {215, 552}, {279, 368}, {347, 614}, false},
                      // Out of range: patient 4's layout.
                      Layout{7, {386, 358}, {215, 552}, {279, 368}, {347, 614}, false}));

TEST_F(PlayAreaSceneTest, TheEyeballsKeepTheirRoundShapeAndTheRestFitsTheWindow) {
    open();
    // The window may stretch x and y by different factors, which would turn a round eyeball into
    // an oval. The eyeballs therefore take the average on both axes, while parts such as the face
    // follow each axis.
    EXPECT_FLOAT_EQ(room->Eyeball_L->scaleX(), room->Eyeball_L->scaleY());
    EXPECT_FLOAT_EQ(room->Eyeball_L->scaleX(), PlayArea_1::fitAverage());
    EXPECT_FLOAT_EQ(room->Face->scaleX(), PlayArea_1::fitX());
    EXPECT_FLOAT_EQ(room->Face->scaleY(), PlayArea_1::fitY());
}

TEST_F(PlayAreaSceneTest, TheEyelidsBlinkFromTheStart) {
    open(2);
    // The blink runs there and back: picture 5 at index 0, 10 at index 5 and 5 again at index 10,
    // which makes 11 frames. Asserting the size first keeps the index below within range.
    ASSERT_EQ(room->Blink_Frames_L.size(), 11u);
    EXPECT_EQ(room->Blink_Frames_L.front(), "char2_eye_ani_L_5.png");
    EXPECT_EQ(room->Blink_Frames_L[5], "char2_eye_ani_L_10.png");
    EXPECT_EQ(room->Blink_Frames_R.back(), "char2_eye_ani_R_5.png");
    // No frame has been run since open(), so the blink must have been started by opening the room.
    EXPECT_GT(room->Eye_Ani_L->runningActionCount(), 0u);
    EXPECT_GT(room->Eye_Ani_R->runningActionCount(), 0u);
}
}  // namespace
