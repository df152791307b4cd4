// The paint view as a screen: what it opens with, the patient's parts, the tool buttons and
// their panels, the settings fold-out, the sound button, the pupils, and the ways in and out.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "DesignSpace.h"
#include "GameState.h"
#include "engine/render/TextureCache.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPParticle.h"
#include "kit/ORPScrollview.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/PaintTest.h"

namespace {

using engine::Point;

// Expected places below are written in design units and go through the same mapping as the view,
// so they hold at whatever fit factors the screen gives.
Point design(float x, float y) {
    return DesignSpace::point(x, y);
}

// Compares texture pointers, so it relies on the cache returning one and the same texture for a
// file name. A null node, or one that is not a sprite, counts as not showing the file.
bool shows(const engine::Node* image, const std::string& file) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(image);
    return sprite && sprite->texture() == engine::TextureCache::instance().addImage(file);
}

// Joins the scene names from the front of the stack to its back, so a room with the paint view
// pushed on it reads "PlayArea_1>PaintView". An empty stack gives an empty string.
std::string stackNames() {
    std::string names;
    for (const engine::Scene* scene : engine::Director::instance().sceneStack())
        names += (names.empty() ? "" : ">") + scene->name();
    return names;
}

class PaintViewTest : public gametest::PaintTest {
protected:
    // Both conditions must hold: a panel that is visible but deaf to touches, or hidden but still
    // taking them, counts as not shown.
    static bool panelShown(const ORPScroll* panel) {
        return panel->container()->isVisible() && panel->container()->isTouchEnabled();
    }
    // The order is a contract: the expected lists in the opening test and in ToolCase::panelsShown
    // are matched by index, so reordering here means reordering those too.
    static std::vector<ORPScroll*> panels(const PaintView* view) {
        return {view->colorPanel, view->brushPanel, view->shapePanel, view->clipArt1Panel,
                view->clipArt2Panel};
    }
};

// ---- opening ----

TEST_F(PaintViewTest, OpensReadyToPaintWithTheMulticolourBrushOnItsPencilPanels) {
    PaintView* view = runScreen<PaintView>();
    EXPECT_EQ(view->paintMode, PaintView::Paint);
    EXPECT_EQ(view->multiColor, 1);
    EXPECT_EQ(view->rainbowPhase, 1);
    EXPECT_EQ(view->rainbowR, 255);
    EXPECT_EQ(view->touchCount, 1);
    // The outer parentheses keep the preprocessor from splitting the braced colour into macro
    // arguments at its commas.
    EXPECT_EQ(view->brush->color(), (engine::Color3B{255, 0, 0}));
    const std::vector<bool> shown = {true, true, false, false, false};
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(panelShown(panels(view)[i]), shown[i]) << "panel " << i;

    // The count constructor builds two equal entries, so the trace must hold exactly two calls,
    // both of them this one.
    EXPECT_EQ(traced("java"), (std::vector<std::string>(
                                  2, "org/zuvinoparlet/engine/EngineActivity.showInterstitialAd")));
    const std::vector<std::string> http = traced("http");
    // An assertion rather than an expectation, because the next line indexes the first request and
    // must not run on an empty list.
    ASSERT_EQ(http.size(), 1u);
    EXPECT_NE(http[0].find("Paint_View"), std::string::npos);
    EXPECT_FALSE(view->finishParticle->isActive());
    EXPECT_TRUE(view->isKeyEventsEnabled());
}

// Paint covers body and face, stays under eyes, lips and nose; the hair covers the paint.
TEST_F(PaintViewTest, TheCanvasLiesAboveBodyAndFaceAndUnderEverythingElse) {
    PaintView* view = runScreen<PaintView>();
    ASSERT_EQ(view->canvas->parent(), view->characterLayer);
    EXPECT_EQ(view->canvas->zOrder(), 2);
    const auto& parts = view->characterLayer->children();
    // Gives a node's index among the layer's children, which settles the drawing order where z is
    // equal. A node that is not a child gets the list's size, so a face missing from the layer
    // would fail the comparison below instead of passing.
    const auto order = [&parts](const engine::Node* node) {
        return std::find(parts.begin(), parts.end(), node) - parts.begin();
    };
    EXPECT_LT(order(view->face), order(view->canvas)) << "same z: the face is drawn first";
    // The casts give the braced list one element type, which the loop needs in order to deduce it.
    for (const engine::Node* over :
         {static_cast<engine::Node*>(view->lips), static_cast<engine::Node*>(view->nose),
          static_cast<engine::Node*>(view->white_part_L),
          static_cast<engine::Node*>(view->eyeball_R), static_cast<engine::Node*>(view->eye_ani_L)})
        EXPECT_GT(over->zOrder(), 2) << over->name();
    // The hair hangs on the view and not on the character layer, so its z is compared with that of
    // the whole layer, canvas included.
    EXPECT_EQ(view->hair->parent(), view);
    EXPECT_GT(view->hair->zOrder(), view->characterLayer->zOrder());
    EXPECT_LT(view->brush->zOrder(), 0);
}

// One row per patient. Places are in design units, while the scales are multiples, so 1 means the
// plain fit factor.
struct PatientCase {
    int patient;
    Point body, hair;
    float earScale, faceScaleX, faceScaleY;  // times the fit factors
};

// GoogleTest finds this by argument-dependent lookup and prints it with a failure. This suite is
// instantiated without a name generator, so its cases are merely numbered from 0 and this text
// tells which patient failed.
void PrintTo(const PatientCase& c, std::ostream* os) {
    *os << "patient " << c.patient;
}

class PatientParts : public PaintViewTest, public ::testing::WithParamInterface<PatientCase> {};

TEST_P(PatientParts, StandAtThePatientsPlacesWhichBecomeTheirHomes) {
    const PatientCase& c = GetParam();
    // Must be set before the screen is built, since places, scales and image names are already
    // checked right after the build.
    Character_Selected = c.patient;
    PaintView* view = runScreen<PaintView>();
    EXPECT_EQ(view->body->position(), design(c.body.x, c.body.y));
    EXPECT_EQ(view->hair->position(), design(c.hair.x, c.hair.y));
    EXPECT_EQ(view->lips->position(), design(409, 423));
    // The homes are taken from the places after the patient's own offsets are applied; the pupils
    // later return to theirs, so a home that differed from the start would make them jump.
    EXPECT_EQ(view->bodyHome, view->body->position());
    EXPECT_EQ(view->hairHome, view->hair->position());
    EXPECT_EQ(view->leftPupilHome, view->eyeball_L->position());
    EXPECT_EQ(view->rightPupilHome, view->eyeball_R->position());
    EXPECT_FLOAT_EQ(view->ear_L->scaleX(), DesignSpace::fitX() * c.earScale);
    EXPECT_FLOAT_EQ(view->ear_R->scaleY(), DesignSpace::fitY() * c.earScale);
    // The face may be stretched unevenly: patient 4 gets 1.1 times the fit across and 1.2 times
    // upwards, with ears at plain fit, while patients 1 to 3 have enlarged ears and a plain face.
    EXPECT_FLOAT_EQ(view->face->scaleX(), DesignSpace::fitX() * c.faceScaleX);
    EXPECT_FLOAT_EQ(view->face->scaleY(), DesignSpace::fitY() * c.faceScaleY);
    EXPECT_FLOAT_EQ(view->eyeball_L->scaleX(), DesignSpace::fitAverage() * 0.8f);
    EXPECT_TRUE(shows(view->face, "paint_char" + std::to_string(c.patient) + "_face.png"));
    EXPECT_TRUE(shows(view->cutOverlay, "Cut_Bg_Char_" + std::to_string(c.patient) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(EachPatient, PatientParts,
                         ::testing::Values(PatientCase{1, {389, 196}, {403, 660}, 1.1f, 1, 1},
                                           PatientCase{2, {396, 209}, {402, 627}, 1.1f, 1, 1},
                                           PatientCase{3, {397, 212}, {393, 738}, 1.1f, 1, 1},
                                           PatientCase{4, {394, 214}, {405, 621}, 1, 1.1f, 1.2f}));

TEST_F(PaintViewTest, EachEyelidBlinksFiveToTenAndBackThenRestsThreeSeconds) {
    Character_Selected = 2;
    PaintView* view = runScreen<PaintView>();
    std::vector<std::string> left;
    // Eleven entries with the closed lid, 10, in the middle at index 5. The sequence ends on the
    // open image 5, which therefore stays up during the rest.
    for (const int n : {5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5})
        left.push_back("Paint_char2_eye_ani_L_" + std::to_string(n) + ".png");
    EXPECT_EQ(view->leftBlinkFrames, left);
    EXPECT_EQ(view->rightBlinkFrames.back(), "Paint_char2_eye_ani_R_5.png");
    runFor(0.55);
    EXPECT_TRUE(shows(view->eye_ani_L, "Paint_char2_eye_ani_L_10.png")) << "closed at 0.5 s";
    // Now 2.55 s in. Index 5 at 0.5 s means about 0.1 s an image, so the eleven images end near
    // 1.1 s and the three second rest lasts until about 4.1 s.
    runFor(2.0);
    EXPECT_TRUE(shows(view->eye_ani_R, "Paint_char2_eye_ani_R_5.png")) << "open while resting";
}

// ---- tool buttons and panels ----

TEST_F(PaintViewTest, ToolButtonsSlideInFromTheLeftOneAfterAnother) {
    PaintView* view = runScreen<PaintView>();
    // No frame has run yet, so this is the starting place, left of the screen's edge.
    EXPECT_EQ(view->cleanMenu->position(), design(-200, 225));
    runFor(0.3);
    EXPECT_EQ(view->paintMenu->position(), design(50, 725));
    EXPECT_EQ(view->clipArt1Menu->position(), design(-200, 475)) << "waits 0.4 s";
    // At 1.3 s in all, even the last button to set off must have arrived.
    runFor(1.0);
    EXPECT_EQ(view->shapeMenu->position(), design(50, 600));
    EXPECT_EQ(view->cleanMenu->position(), design(50, 225));
    EXPECT_EQ(view->cleanMenu->zOrder(), 20);
}

// The button is a pointer to member because the case table is built before any view exists; the
// test applies it to the view it has just opened.
struct ToolCase {
    const char* name;
    ORPButtonImage* PaintView::*button;
    std::vector<bool> panelsShown;  // colour, pencils, shapes, clip art 1, clip art 2
    int mode;
};

void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolButtons : public PaintViewTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolButtons, ShowTheirOwnPanelsAndSetTheMode) {
    const ToolCase& c = GetParam();
    PaintView* view = enterPaintView();
    // Starting from the last tool makes each case prove that the old panel goes away as well as
    // that the new one comes. It also accounts for one of the two click sounds expected below; for
    // the ClipArt2 case the same button is pressed twice.
    press(view->clipArt2Button);  // from another tool's panel
    ORPButtonImage* button = view->*c.button;
    press(button);
    for (std::size_t i = 0; i < c.panelsShown.size(); ++i)
        EXPECT_EQ(panelShown(panels(view)[i]), c.panelsShown[i]) << "panel " << i;
    EXPECT_EQ(view->paintMode, c.mode);
    EXPECT_EQ(played("Button.m4a"), 2);
    runFor(0.15);
    EXPECT_GT(button->scaleX(), DesignSpace::fitAverage() * 1.1f) << "it grows";
    // By 0.85 s after the press the scale must be back at its resting value, so that repeated
    // presses cannot leave the button larger each time.
    runFor(0.7);
    EXPECT_FLOAT_EQ(button->scaleX(), DesignSpace::fitAverage()) << "and rests";
}

// The mode numbers follow the tools from 1 to 4. The clean button has no panel or mode of its own,
// so its row expects what the clip art 2 press left behind: the fifth panel and mode 4.
INSTANTIATE_TEST_SUITE_P(
    EachTool, ToolButtons,
    ::testing::Values(
        ToolCase{"Paint", &PaintView::paintButton, {true, true, false, false, false}, 1},
        ToolCase{"Shapes", &PaintView::shapeButton, {false, false, true, false, false}, 2},
        ToolCase{"ClipArt1", &PaintView::clipArt1Button, {false, false, false, true, false}, 3},
        ToolCase{"ClipArt2", &PaintView::clipArt2Button, {false, false, false, false, true}, 4},
        ToolCase{"CleanKeepsPanelAndMode",
                 &PaintView::cleanButton,
                 {false, false, false, false, true},
                 4}),
    gametest::CaseName());

TEST_F(PaintViewTest, PanelsCarryTheirItemsTagsAndImages) {
    PaintView* view = runScreen<PaintView>();
    EXPECT_EQ(view->brushPanel->fetchCount(), 24);
    EXPECT_EQ(view->colorPanel->fetchCount(), 24);
    // Tags are a base plus the zero-based index: pencils from 2001, shapes from 1001, clip art
    // from 3001 and 4001. Index 9 of the shapes thus carries 1010.
    EXPECT_EQ(view->brushButtons[0]->tag(), 2001);
    EXPECT_EQ(view->brushButtons[23]->tag(), 2024);
    EXPECT_EQ(view->shapeButtons[9]->tag(), 1010);
    EXPECT_EQ(view->clipArt1Buttons[0]->tag(), 3001);
    EXPECT_EQ(view->clipArt2Buttons[4]->tag(), 4005);
    EXPECT_TRUE(shows(view->brushButtons[0]->normalImage(), "eraser.png"));
    EXPECT_TRUE(shows(view->colorButtons[1]->normalImage(), "multicolor.png"));
    EXPECT_TRUE(shows(view->brushButtons[5]->normalImage(), "pencil-icon02.png"));
    EXPECT_TRUE(shows(view->colorButtons[5]->normalImage(), "pencil-icon01.png"));
    // pencilColor counts from 1 while the array counts from 0, hence 6 for index 5.
    EXPECT_EQ(view->colorButtons[5]->color(), PaintView::pencilColor(6)) << "the tip is tinted";
    EXPECT_FALSE(view->colorButtons[5]->isEnabled()) << "the pencil beneath takes the press";
    // The paint tool shows both panels at once, so the tinted tips must lie one step above the
    // pencils they belong to.
    EXPECT_EQ(view->colorPanel->zOrder(), 20);
    EXPECT_EQ(view->brushPanel->zOrder(), 19);
    EXPECT_EQ(view->clipArt2Panel->zOrder(), 24);
}

// ---- settings ----

TEST_F(PaintViewTest, SettingsFoldOutTakingTouchesAfterOneSecondAndFoldBackIn) {
    PaintView* view = runScreen<PaintView>();
    const std::vector<ORPButton*> subMenus = {view->homeMenu, view->soundMenu, view->levelMenu};
    for (ORPButton* menu : subMenus)
        EXPECT_FALSE(menu->isTouchEnabled());
    press(view->settingsButton);
    EXPECT_EQ(view->settingsOpen, 1);
    // Long enough for the slide to finish but short of the one second lock, so the buttons are in
    // place and still refuse touches.
    runFor(0.6);
    EXPECT_EQ(view->homeMenu->position(), design(245, 848));
    EXPECT_EQ(view->soundMenu->position(), design(360, 848));
    EXPECT_EQ(view->levelMenu->position(), design(470, 848));
    for (ORPButton* menu : subMenus)
        EXPECT_FALSE(menu->isTouchEnabled()) << "locked for 1 s";
    // Brings the total to 1.05 s, just past the lock.
    runFor(0.45);
    for (ORPButton* menu : subMenus)
        EXPECT_TRUE(menu->isTouchEnabled());

    press(view->settingsButton);
    EXPECT_EQ(view->settingsOpen, 0);
    // Touches must go off within two frames of the second press, not when the slide back has
    // ended.
    frames(2);
    for (ORPButton* menu : subMenus)
        EXPECT_FALSE(menu->isTouchEnabled());
    runFor(0.6);
    for (ORPButton* menu : subMenus) {
        EXPECT_EQ(menu->position(), design(263, 848));
        EXPECT_FALSE(menu->isVisible());
    }
}

// A fold-in before the lock is over must keep the buttons locked.
TEST_F(PaintViewTest, FoldingInBeforeTheLockEndsKeepsTheButtonsOff) {
    PaintView* view = runScreen<PaintView>();
    press(view->settingsButton);
    // Folding in at 0.5 s leaves the unlock of the first press still due at 1 s. The run that
    // follows reaches 1.5 s, so an unlock that was not called off would show.
    runFor(0.5);
    press(view->settingsButton);
    runFor(1.0);
    for (ORPButton* menu : {view->homeMenu, view->soundMenu, view->levelMenu})
        EXPECT_FALSE(menu->isTouchEnabled());
}

// The presses are made in the order given, and the destination is the name of the scene expected
// to run afterwards.
struct NavigationCase {
    const char* name;
    std::vector<ORPButtonImage * PaintView::*> presses;
    const char* destination;
};

void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << c.name;
}

class Navigation : public PaintViewTest, public ::testing::WithParamInterface<NavigationCase> {};

// The target is read when the half second is over: the last press decides.
TEST_P(Navigation, HomeAndLevelLeaveHalfASecondAfterTheLastPress) {
    const NavigationCase& c = GetParam();
    PaintView* view = runScreen<PaintView>();
    for (ORPButtonImage* PaintView::*button : c.presses) {
        press(view->*button);
        runFor(0.2);
    }
    // With two presses this is 0.4 s after the first and 0.2 s after the second, so nothing may
    // have left yet. The next run ends 0.7 s after the last press, past the half second in every
    // case.
    EXPECT_EQ(director().runningScene()->name(), "PaintView");
    runFor(0.5);
    EXPECT_EQ(director().runningScene()->name(), c.destination);
    // A single scene on the stack means the paint view was replaced, not covered by a pushed
    // scene.
    EXPECT_EQ(director().sceneStack().size(), 1u);
}

// The two double presses are mirror images, which shows that order decides and neither button has
// priority.
INSTANTIATE_TEST_SUITE_P(
    Presses, Navigation,
    ::testing::Values(NavigationCase{"Home", {&PaintView::homeButton}, "HelloWorld"},
                      NavigationCase{"Level", {&PaintView::levelButton}, "LevelScreen"},
                      NavigationCase{"HomeThenLevel",
                                     {&PaintView::homeButton, &PaintView::levelButton},
                                     "LevelScreen"},
                      NavigationCase{"LevelThenHome",
                                     {&PaintView::levelButton, &PaintView::homeButton},
                                     "HelloWorld"}),
    gametest::CaseName());

TEST_F(PaintViewTest, TheSoundButtonShowsTheSoundSwitchAndFlipsIt) {
    // Both starting values are tried because the press flips the switch: 0 must become 1 and 1
    // must become 0, with the image following each time.
    for (const int flag : {0, 1}) {
        sound_flag = flag;
        PaintView* view = runScreen<PaintView>();
        frames(1);  // the image is set on the first frame after the build
        const char* image = flag == 1 ? "Menu_SoundOn.png" : "Menu_SoundOff.png";
        EXPECT_TRUE(shows(view->soundButton->normalImage(), image)) << flag;
        EXPECT_TRUE(shows(view->soundButton->selectedImage(), image)) << flag;
        press(view->soundButton);
        EXPECT_EQ(sound_flag, 1 - flag);
        EXPECT_TRUE(shows(view->soundButton->normalImage(),
                          flag == 1 ? "Menu_SoundOff.png" : "Menu_SoundOn.png"));
        // Gives the second pass a fresh director, so the next view is not built on top of this
        // one's scene.
        engine::Director::reset();
    }
}

// ---- pupils ----

TEST_F(PaintViewTest, PupilsLeanTowardsTheFingerAndGoHomeWhenItLifts) {
    PaintView* view = enterPaintView();
    const Point home = view->leftPupilHome;
    const Point finger{300, 400};
    touchAt(engine::TouchPhase::Began, finger);
    // The pupil moves 4 % of the way from its home to the finger on each axis: a finger 100 units
    // to the right shifts it by 4. The tolerance absorbs float rounding.
    EXPECT_NEAR(view->eyeball_L->position().x, home.x + 0.04f * (finger.x - home.x), 1e-3);
    EXPECT_NEAR(view->eyeball_L->position().y, home.y + 0.04f * (finger.y - home.y), 1e-3);
    touchAt(engine::TouchPhase::Ended, finger);
    runFor(0.25);
    EXPECT_EQ(view->eyeball_L->position(), home);
    EXPECT_EQ(view->eyeball_R->position(), view->rightPupilHome);
}

// ---- in from the room and back ----

class PaintFromRoom : public gametest::PaintTest {
protected:
    // The room treating, its panel on page 4, and its monitor beeping.
    PlayArea_1* roomOnPage4() {
        setBackKeyScenes([] { return engine::Scene::create(); },
                         [] {
                             // The scene is named so that stackNames() can recognise it after the
                             // back key; the other factory's plain scene carries no such name.
                             engine::Scene* level = engine::Scene::create();
                             level->setName("LevelScreen");
                             return level;
                         });
        PlayArea_1* room = runScreen<PlayArea_1>();
        frames(60);
        room->SkipAction();
        // The paint icon answers on page 4 alone, so the tests that open the view need the panel
        // there. The frames after it give the scroll time to arrive.
        room->Scrolling_View->moveToPage(4);
        frames(60);
        return room;
    }
    // Expects the view to be the first child of the running scene. Any other kind of child there
    // yields null, so callers check before use.
    PaintView* runningPaintView() {
        return dynamic_cast<PaintView*>(director().runningScene()->children().front());
    }
};

TEST_F(PaintFromRoom, ThePaintIconPushesTheViewAndItsBackButtonReturnsToTheRoomAsItWas) {
    PlayArea_1* room = roomOnPage4();
    // Kept before the view opens, because the same sound id must turn up in both the pause and the
    // resume entries of the trace.
    const unsigned beep = BG_Line_Sound;
    ASSERT_NE(beep, 0u);
    room->PanitView();
    frames(1);
    EXPECT_EQ(stackNames(), "PlayArea_1>PaintView");
    EXPECT_EQ(played("all selection tool sound.m4a"), 1);
    // Searched through rather than read from the end, since other effect entries may follow the
    // pause.
    const std::vector<std::string> effects = traced("effect");
    EXPECT_NE(std::find(effects.begin(), effects.end(), "pause " + std::to_string(beep)),
              effects.end());

    PaintView* view = runningPaintView();
    ASSERT_NE(view, nullptr);
    runFor(1.0);
    press(view->backButton);
    frames(1);
    EXPECT_EQ(stackNames(), "PlayArea_1");
    EXPECT_EQ(traced("effect").back(), "resume " + std::to_string(beep));
    EXPECT_EQ(Which_Page, 4) << "the room goes on where it was";
}

TEST_F(PaintFromRoom, ThePaintIconDoesNothingOffPage4OrWhileMusicOrToysPlay) {
    PlayArea_1* room = roomOnPage4();
    // Each flag is raised alone and lowered again, so a refusal can be put down to that flag and
    // the page check afterwards starts with both at 0.
    for (int PlayArea_1::*busy : {&PlayArea_1::Toy_Flag, &PlayArea_1::Music_Flag}) {
        room->*busy = 1;
        room->PanitView();
        frames(1);
        EXPECT_EQ(stackNames(), "PlayArea_1");
        room->*busy = 0;
    }
    Which_Page = 3;
    room->PanitView();
    frames(1);
    EXPECT_EQ(stackNames(), "PlayArea_1");
}

TEST_F(PaintFromRoom, TheBackKeyLeavesTheLevelScreenAloneOnTheStack) {
    PlayArea_1* room = roomOnPage4();
    room->PanitView();
    frames(2);
    // The key is queued, not handled at once, so frames must run before the stack is looked at.
    // Unlike the back button, it discards the room too: the sounds are stopped, and the paused
    // beep is not resumed as the last step.
    director().queueBackKey();
    frames(2);
    EXPECT_EQ(stackNames(), "LevelScreen");
    EXPECT_EQ(traced("effect").back(), "stop-all");
}

}  // namespace
