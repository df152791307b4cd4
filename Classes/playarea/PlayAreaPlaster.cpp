// The plaster belt: after a successful X-ray a panel with a belt slides in from the right;
// dragged onto the fracture, the belt stays on the patient's arm and the panel leaves.
// Touching the placed belt opens its design board (PlayAreaPlasterDesign.cpp), where the
// scissor can also cut the belt away for good.

#include <array>
#include <string>

#include "GameState.h"
#include "engine/base/Trace.h"
#include "engine/render/Blend.h"
#include "kit/ORPActions.h"
#include "kit/ORPBeganMenu.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
// Values of Plaster_Flag; 0 means no panel. The placed state is brief, because PlasterMenu_Hide
// resets the flag to 0 within the same call; Belt_Placed is what remembers the placing.
constexpr int kPanelShown = 1, kBeltDragged = 2, kBeltPlaced = 3;
constexpr float kOffScreen = 10000;
// The design's centre is at x = 384, so 1200 lies well beyond the right edge.
constexpr float kPanelOutX = 1200;
constexpr float kPanelBackY = 318, kPanelBeltY = 288;
constexpr float kPanelBackInX = 619, kPanelBeltInX = 564;
constexpr float kPanelSlideSeconds = 0.3f;
// The belt sits one step above its panel, so it is drawn in front of it.
constexpr int kPanelBackZ = 200, kPanelBeltZ = 201;
constexpr int kBeltOnArmZ = 500;
// The belt on the arm, in the hand layer's window points; patient 2's arm sits a little off.
constexpr engine::Point kBeltOnArm{115, 161}, kBeltOnArmPatient2{120, 162};
constexpr float kBeltOnArmAngle = 90, kBeltOnArmScale = 0.3f;

// The design board's waiting nodes.
constexpr engine::Color3B kBrushStartColor{206, 4, 12};
constexpr float kBrushScale = 0.6f;
constexpr int kBrushZ = -1;
constexpr int kBottleCount = 8;
constexpr int kBottleMenuZ = 210;
constexpr float kRightBottleAngle = 145;
// The heights match kBottleSlots in the panel code and the x values match its leaving points, so a
// bottle's first entry runs level, just like every later one. Change the tables together.
constexpr std::array<engine::Point, kBottleCount> kBottleStart = {{{-300, 788},
                                                                   {1000, 788},
                                                                   {-300, 651},
                                                                   {1000, 645},
                                                                   {-300, 519},
                                                                   {1000, 515},
                                                                   {-300, 373},
                                                                   {1000, 373}}};
constexpr float kButtonsY = 260;
constexpr float kEraserX = 190, kCorrectX = 389, kScissorX = 588;
constexpr int kButtonZ = 500;
constexpr int kScissorZ = 700, kStarZ = 700;
constexpr int kBoardBgZ = 200;

constexpr const char* kSelectionSound = "all selection tool sound.m4a";
constexpr const char* kScissorButtonImage = "BTN_Scissor.png";
constexpr const char* kScissorOpen = "scissor_Knife1.png";

// A design button waits at scale 0 in its own menu until the board's menu grows it.
template <class Menu>
void placeDesignButton(PlayArea_1* room, ORPButtonImage* button, Menu* menu, float x) {
    button->applyScale(0);
    // The menu carries the position, while the button stays at the menu's origin and only changes
    // its scale. That lets the board grow and shrink the button without touching its place.
    menu->setPosition(PlayArea_1::design(x, kButtonsY));
    menu->setAnchorPoint({0, 0});
    room->addChild(menu, kButtonZ);
}

// Switches the item and the menu around it together. A null item is skipped, and so is a parent
// that is not a menu.
void enableInMenu(engine::MenuItem* item, bool enabled) {
    if (!item) return;
    item->setEnabled(enabled);
    if (auto* menu = dynamic_cast<engine::Menu*>(item->parent())) menu->setEnabled(enabled);
}
}  // namespace

// Both parts wait at the same x outside the room but at their own heights, 318 and 288, so
// PlasterMenu_Action only has to slide them sideways.
void PlayArea_1::PlasterMenu_Create() {
    const engine::Point back = design(kPanelOutX, kPanelBackY);
    Belt_Panel_Back = ORPImage::imageAdd("belt-plater.png");
    applyFit(Belt_Panel_Back);
    Belt_Panel_Back->setPosition(back);
    addChild(Belt_Panel_Back, kPanelBackZ);

    const engine::Point belt = design(kPanelOutX, kPanelBeltY);
    Belt_Panel = ORPImage::imageAdd("Bealt Penal .png");
    applyFit(Belt_Panel);
    Belt_Panel->setPosition(belt);
    addChild(Belt_Panel, kPanelBeltZ);

    Plaster_Design_Create();
}

// Creates everything the design board needs in its waiting state, parked off-screen, scaled to 0
// or stopped, so that opening the board later only moves, scales or starts nodes.
void PlayArea_1::Plaster_Design_Create() {
    const engine::Point parked = design(kOffScreen, kOffScreen);
    Design_Brush = ORPImage::imageAdd("Design_Brush.png");
    Design_Brush->setScaleX(kBrushScale * fitX());
    Design_Brush->setScaleY(kBrushScale * fitY());
    Design_Brush->setColor(kBrushStartColor);
    Design_Brush->applyAlpha(255);
    Design_Brush->setBlendFunc(engine::kBlendErase);
    Design_Brush->setPosition(parked);
    addChild(Design_Brush, kBrushZ);

    for (int i = 0; i < kBottleCount; ++i) {
        const std::string file = engine::formatText("Color%d_Bottle.png", i + 1);
        ORPButtonImage* bottle =
            ORPButtonImage::imageAdd(file, file, this, &PlayArea_1::func_PencilThumbAction);
        applyFit(bottle);
        // All eight bottles share one callback, and the tag, 0 to 7, tells them apart.
        bottle->applyTag(i);
        // Odd indexes are bottles 2, 4, 6 and 8, the right-hand column.
        if (i % 2 == 1) bottle->applyRotation(kRightBottleAngle);
        const engine::Point at = design(kBottleStart[i].x, kBottleStart[i].y);
        // Created without a parent, so that the addChild below can attach it with its z order.
        ORPButton* menu = ORPButton::btnAdd(bottle, nullptr, at.x, at.y);
        addChild(menu, kBottleMenuZ);
        // Both are kept: the bottle is what Plaster_Design_Enable switches, the menu is what
        // moveBottles moves.
        Color_Bottle[i] = bottle;
        Color_Menu[i] = menu;
    }

    Scissor_Button = ORPButtonImage::imageAdd(kScissorButtonImage, kScissorButtonImage, this,
                                              &PlayArea_1::scissorbtn_Action);
    placeDesignButton(this, Scissor_Button, ORPBeganMenu::create(Scissor_Button), kScissorX);
    Eraser_Button = ORPButtonImage::imageAdd("BTN_Eraser.png", "BTN_Eraser.png", this,
                                             &PlayArea_1::eraserbtn_Action);
    placeDesignButton(this, Eraser_Button, ORPButton::btnAdd(Eraser_Button, nullptr, 0, 0),
                      kEraserX);
    Correct_Button = ORPButtonImage::imageAdd("BTN_Right.png", "BTN_Right.png", this,
                                              &PlayArea_1::correctbtn_Action);
    placeDesignButton(this, Correct_Button, ORPButton::btnAdd(Correct_Button, nullptr, 0, 0),
                      kCorrectX);
    // Off-screen and at scale 0 they cannot be touched; they stay off until the board opens.
    Plaster_Design_Enable(false);

    Scissor = ORPImage::imageAdd(kScissorOpen);
    applyFit(Scissor);
    Scissor->setPosition(parked);
    addChild(Scissor, kScissorZ);

    const engine::Point centre = design(384, 512);
    Star_Particle = ORPParticle::particleAdd(nullptr, "star_particle.plist", centre.x, centre.y);
    applyFit(Star_Particle);
    // Stopped straight after creation, so no stars show before something restarts the system.
    Star_Particle->stopSystem();
    addChild(Star_Particle, kStarZ);

    // Authored for the 320 x 480 point window, so it is not fitted.
    ORPImage* boardBg = ORPImage::imageAdd("BG_Plaster_Board-copy_Iphone5.png");
    boardBg->setPosition(parked);
    addChild(boardBg, kBoardBgZ);
    Rename_Member(Plaster_Board_Bg, boardBg, "Plaster_Board_Bg");
}

void PlayArea_1::Plaster_Create() {
    // Scaled by itself, not fitted: the belt picture is authored for the 320 x 480 window.
    Plaster_Belt = ORPImage::imageAdd(Hand_Layer, "belt_iphone.png");
    // These points go in as they are, without design(), because they belong to the hand layer.
    // Patient 2's belt sits 5 points further right and 1 higher.
    const engine::Point at = Character_Selected == 2 ? kBeltOnArmPatient2 : kBeltOnArm;
    Plaster_Belt->setPosition(at);
    Plaster_Belt->applyRotation(kBeltOnArmAngle);
    Plaster_Belt->applyScale(kBeltOnArmScale);
    // The belt exists from the start but stays invisible until Plaster_Drag finds the fracture.
    Plaster_Belt->applyHidden(true);
}

// Finds each menu through its item's parent, so the buttons and bottles must already be inside
// their menus when this runs.
void PlayArea_1::Plaster_Design_Enable(bool enabled) {
    for (ORPButtonImage* button : {Scissor_Button, Eraser_Button, Correct_Button})
        enableInMenu(button, enabled);
    for (ORPButtonImage* bottle : Color_Bottle)
        enableInMenu(bottle, enabled);
}

void PlayArea_1::PlasterMenu_Action() {
    // Once the belt is on the arm, the panel does not come back.
    if (Belt_Placed) return;
    const engine::Point back = design(kPanelBackInX, kPanelBackY);
    const engine::Point belt = design(kPanelBeltInX, kPanelBeltY);
    Belt_Panel_Back->applyAction(ORPMoveTo::applyMove(kPanelSlideSeconds, back.x, back.y));
    Belt_Panel->applyAction(ORPMoveTo::applyMove(kPanelSlideSeconds, belt.x, belt.y));
    // Set at once, while the slide still takes 0.3 s.
    Plaster_Flag = kPanelShown;
}

// Plaster_Drag calls this after hiding Belt_Panel, so only the back is seen leaving, though both
// slide. It also gives back the pager and settings that Plaster_Take_Panel took away.
void PlayArea_1::PlasterMenu_Hide() {
    Appreciation_Sound();
    const engine::Point back = design(kPanelOutX, kPanelBackY);
    const engine::Point belt = design(kPanelOutX, kPanelBeltY);
    Belt_Panel_Back->applyAction(ORPMoveTo::applyMove(kPanelSlideSeconds, back.x, back.y));
    Belt_Panel->applyAction(ORPMoveTo::applyMove(kPanelSlideSeconds, belt.x, belt.y));
    Scrolling_View->SetTouchOff(false);
    SettingShow();
    Plaster_Flag = 0;
}

void PlayArea_1::Plaster_Take_Panel() {
    Plaster_Flag = kBeltDragged;
    ORPSound::playEffect(kSelectionSound);
    // With the pager off, dragging the belt cannot turn the tool pages.
    Scrolling_View->SetTouchOff(true);
    SettingHide();
}

// Called for a dragged belt: it follows the touch, then its box is tested against the fracture's.
// Any overlap of the two boxes is enough; the belt need not be centred.
void PlayArea_1::Plaster_Drag() {
    Belt_Panel->setPosition(Touch_Location);
    if (Belt_Placed || !Belt_Panel->boundingBox().intersects(Fracture_Target->boundingBox()))
        return;
    Plaster_Flag = kBeltPlaced;
    Plaster_Belt->applyHidden(false);
    Hand_Layer->reorderChild(Plaster_Belt, kBeltOnArmZ);
    Belt_Panel->applyHidden(true);
    // Set before the panel leaves, so a later PlasterMenu_Action returns at its first line and a
    // further drag stops at the test above.
    Belt_Placed = true;
    PlasterMenu_Hide();
}

// Handles a belt let go away from the fracture. It slides back to its place on the panel, and the
// flag returns to the shown state, so it can be picked up again.
void PlayArea_1::Plaster_Release() {
    Tool_In_Use = false;
    const engine::Point belt = design(kPanelBeltInX, kPanelBeltY);
    // Ends any slide still running, which would otherwise pull the belt along with the new one.
    Belt_Panel->stopAllActions();
    Belt_Panel->applyAction(ORPMoveTo::applyMove(kPanelSlideSeconds, belt.x, belt.y));
    Plaster_Flag = kPanelShown;
}

// Switches on the buttons and bottles that have been disabled since their creation, then creates
// the paint view before the menu moves in around it. Design_View_Open is set last, when all of
// this has been started.
void PlayArea_1::Plaster_Open_Design() {
    Plaster_Design_Enable(true);
    ORPSound::playEffect(kSelectionSound);
    Create_Plaster_View_Paint();
    func_Show_Menu();
    Design_View_Open = true;
}
