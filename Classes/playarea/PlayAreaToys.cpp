// The toy strip, built with the room: the toy box on panel page 4 swaps the tool panel for a strip of nine toy
// thumbnails on three pages. The strip follows a swipe in its first direction only and
// settles on a page when the finger lifts; a tap that did not drag puts its toy beside the
// patient with a wobble and the toy's sound. The close button brings the panel back.

#include <array>

#include "GameState.h"
#include "engine/action/Rotate.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "kit/ORPActions.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPSound.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kToyPage = 4;  // of the tool panel
constexpr int kToyStripOpen = 10;
constexpr const char* kSelectionSound = "all selection tool sound.m4a";
constexpr const char* kButtonSound = "Button.m4a";

constexpr float kDesignWidth = 768;
constexpr float kStripPageWidth = 768;
constexpr float kStripParkedX = -2376;
constexpr int kStripPages = 3;
constexpr int kToysPerPage = 3;
constexpr int kStripZ = 100;
// The strip as the room builds it: three pages of three toys, parked to the left until
// opened.
constexpr float kToyPanelWidth = 8464;
constexpr float kToyStripHeight = 300;
constexpr engine::Point kToyThumbAt[9] = {{100, 100}, {384, 114}, {647, 107},
                                          {100, 100}, {384, 114}, {647, 109},
                                          {100, 116}, {384, 100}, {647, 109}};
constexpr engine::Point kToyBigAt{347, 322};
constexpr int kToyThumbZ = 102;
constexpr engine::Point kToyCloseAt{600, 260};
constexpr float kStripArrivalSeconds = 1.5f;
constexpr float kArrivalLockSeconds = 1.5f;
constexpr float kSnapSeconds = 0.2f;

// Toy_Drag_State: a drag may follow the finger, a drag was cancelled or snapped, or the
// strip rests after a release that did not drag.
constexpr int kDragArmed = 10;
constexpr int kDragCancelled = 1;
constexpr int kDragIdle = 100;

// A drag of this many design units turns the page forward (left) or back (right).
constexpr float kTurnForwardUnits = 200;
constexpr float kTurnBackUnits = 250;
// The strip follows a finger below kDragTop; from kCancelFrom up a drag is cancelled.
constexpr float kDragTop = 300;
constexpr float kCancelFrom = 120;

// The chosen toy grows in and wobbles; the room's touches wait a little longer.
constexpr float kWobbleStepSeconds = 0.2f;
constexpr float kWobbleRight = 10, kWobbleLeft = -20, kUpright = 0;
constexpr float kWobbleLockSeconds = 0.9f;
constexpr int kBigToyZ = 5, kFrontPartZ = 6, kPanelBgZ = 7;

// The Toy_Drag_Delta of a finger units design units right of the touch-down (negative:
// left). The finger's x is rounded once from design units; rounding the threshold's x the
// same way lets a swipe of exactly 200 or 250 units meet it, where the width design(200, 0).x
// alone misses it by a float step at many whole-point touch-downs.
float deltaAt(int32_t touchX, float units) {
    const double width = engine::Director::instance().winSize().width;
    const auto touchDown = static_cast<float>(static_cast<double>(touchX) * kDesignWidth / width);
    return static_cast<float>(touchX) - PlayArea_1::design(touchDown + units, 0).x;
}
}  // namespace

void PlayArea_1::buildToyStrip() {
    Toy_Page_Width = kStripPageWidth;
    Toy_Panel_Width = kToyPanelWidth;
    const engine::Point panel = design(kToyPanelWidth, kToyStripHeight);
    Toy_Panel = ORPLayer::layerAdd(this, 100, 100, 100, 0, panel.x, panel.y);
    const engine::Point page = design(kStripPageWidth, kToyStripHeight);
    const int pageColour[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (size_t i = 0; i < Toy_Page.size(); ++i) {
        Toy_Page[i] = ORPLayer::layerAdd(Toy_Panel, pageColour[i][0], pageColour[i][1],
                                         pageColour[i][2], 0, page.x, page.y);
        Toy_Page[i]->applyPosition(design(kStripPageWidth * static_cast<float>(i), 0).x, 0);
    }
    const engine::Point parked = design(kStripParkedX, 0);
    Toy_Panel->applyPosition(parked.x, parked.y);

    const engine::Point bigAt = design(kToyBigAt.x, kToyBigAt.y);
    for (size_t i = 0; i < Toy_Thumb.size(); ++i) {
        const int toy = static_cast<int>(i) + 1;
        const engine::Point at = design(kToyThumbAt[i].x, kToyThumbAt[i].y);
        Toy_Thumb[i] = ORPImage::imageAdd(Toy_Page[i / kToysPerPage],
                                          engine::formatText("Toys_Thumb_%d.png", toy), at.x, at.y);
        applyFit(Toy_Thumb[i]);
        Toy_Big[i] = ORPImage::imageAdd(this, engine::formatText("Toys_%d.png", toy), at.x, at.y);
        applyFit(Toy_Big[i]);
        Toy_Thumb[i]->applyTag(toy);
        Toy_Big[i]->applyTag(toy);
        Toy_Big[i]->applyHidden(true);
        Toy_Big[i]->applyPosition(bigAt.x, bigAt.y);
        reorderChild(Toy_Big[i], kBigToyZ);
        Toy_Page[i / kToysPerPage]->reorderChild(Toy_Thumb[i], kToyThumbZ);
    }
    Toy_Dragged_Left = false;
    Toy_Dragged_Right = false;
    Toy_Drag_State = 1;
    Toy_Page_Index = 1;
    Toy_Moved_Right = 0;
    Toy_Moved_Left = 0;
    Toy_Flag = 0;

    Toy_Close_Button = ORPButtonImage::imageAdd("toy_close_button.png", "toy_close_button.png",
                                                this, &PlayArea_1::Toy_Close);
    applyFit(Toy_Close_Button);
    const engine::Point closeAt = design(kToyCloseAt.x, kToyCloseAt.y);
    Toy_Close_Menu = ORPButton::btnAdd(Toy_Close_Button, this, closeAt.x, closeAt.y);
    Toy_Close_Menu->applyHidden(true);
    Toy_Close_Button->applyEnabled(false);
    Toy_Close_Menu->setTouchEnabled(false);
}

void PlayArea_1::Toy_Action(engine::Ref*) {
    if (Which_Page != kToyPage || Toy_Flag != 0) return;
    Music_Animation_Stop();
    Hold_Faces();
    HappyExpression();
    Back_To_Normal();
    ORPSound::playEffect(kSelectionSound);
    engine::log("Toy detected");
    Toy_Close_Menu->applyHidden(false);
    Toy_Close_Button->applyEnabled(true);
    Toy_Close_Menu->setTouchEnabled(true);
    Scrolling_View->SetTouchOff(true);
    Scrolling_View->setVisible(false);
    Toy_Flag = kToyStripOpen;
    engine::log("Toy Flag = %d ", Toy_Flag);
    Toy_Panel->setVisible(true);
    Toy_Panel->applyAction(ORPMoveTo::applyMove(kStripArrivalSeconds, 0, 0));
    reorderChild(Toy_Panel, kStripZ);
    Toy_Tap = 0;
    Toy_Page_Index = 1;
    // The strip slides in untouched.
    setTouchEnabled(false);
    scheduleOnce(&PlayArea_1::Toy_Touch_Enable, kArrivalLockSeconds);
}

void PlayArea_1::Toy_Touch_Enable(float) {
    setTouchEnabled(true);
    Release_Held_Tools();
}

void PlayArea_1::Toy_Touch_Down() {
    Toy_Tap = 1;
    if (!Toy_Panel->boundingBox().contains(Touch_Location)) return;
    Toy_Drag_State = kDragArmed;
    Toy_Moved_Right = 0;
    Toy_Moved_Left = 0;
    Toy_Touch_X = static_cast<int32_t>(Touch_Location.x);
}

void PlayArea_1::Toy_Drag() {
    const float x = Touch_Location.x;
    const float y = Touch_Location.y;
    const auto x0 = static_cast<float>(Toy_Touch_X);
    if (y >= design(0, kCancelFrom).y) Toy_Drag_State = kDragCancelled;
    if (x == x0 || y > design(0, kDragTop).y || Toy_Drag_State != kDragArmed) return;
    const bool left = x0 > x;
    // Once the strip has followed to one side, it ignores the finger on the other.
    if (left ? Toy_Moved_Right != 0 : Toy_Moved_Left != 0) return;
    Toy_Drag_Delta = x0 - x;
    // Past page 1 the finger's travel is scaled by the window factor as well, so there the
    // strip lags the finger; the snap at the release puts it on its page all the same.
    const float travel = x - x0;
    const float pageX = kStripPageWidth * static_cast<float>(Toy_Page_Index - 1);
    Toy_Panel->setPosition(Toy_Page_Index == 1 ? travel : fitX() * (travel - pageX), 0);
    Toy_Tap = 0;
    if (left) {
        Toy_Dragged_Left = true;
        Toy_Moved_Left = 1;
    } else {
        Toy_Dragged_Right = true;
        Toy_Moved_Right = 1;
    }
}

void PlayArea_1::Toy_Release() {
    bool snapped = false;
    if (Toy_Dragged_Left) {
        const bool turns = Toy_Page_Index < kStripPages &&
                           Toy_Drag_Delta >= deltaAt(Toy_Touch_X, -kTurnForwardUnits);
        Toy_Snap(turns ? Toy_Page_Index + 1 : Toy_Page_Index);
        Toy_Dragged_Left = false;
        snapped = true;
    }
    if (Toy_Dragged_Right) {
        const bool turns =
            Toy_Page_Index > 1 && Toy_Drag_Delta <= deltaAt(Toy_Touch_X, kTurnBackUnits);
        Toy_Snap(turns ? Toy_Page_Index - 1 : Toy_Page_Index);
        Toy_Dragged_Right = false;
        snapped = true;
    }
    Toy_Drag_State = snapped ? kDragCancelled : kDragIdle;
    Toy_Tap_Thumbnail();
}

void PlayArea_1::Toy_Snap(int page) {
    Toy_Page_Index = page;
    const engine::Point at = design(-kStripPageWidth * static_cast<float>(page - 1), 0);
    Toy_Panel->applyAction(ORPMoveTo::applyMove(kSnapSeconds, at.x, at.y));
    Toy_Tap = 0;
}

void PlayArea_1::Toy_Tap_Thumbnail() {
    if (Toy_Tap != 1) return;
    const std::array<engine::Point, kStripPages> touch = {Toy_Page1_Touch, Toy_Page2_Touch,
                                                          Toy_Page3_Touch};
    for (std::size_t i = 0; i < Toy_Thumb.size(); ++i) {
        const std::size_t page = i / kToysPerPage;
        if (static_cast<int32_t>(page) + 1 != Toy_Page_Index) continue;
        if (!Toy_Thumb[i]->boundingBox().contains(touch[page])) continue;
        Toy_Select(Toy_Thumb[i]);
        Toy_Tap = 0;
        return;
    }
}

void PlayArea_1::Toy_Select(engine::Node* thumbnail) {
    if (Toy_Flag != kToyStripOpen) return;
    const int toy = thumbnail->tag();
    engine::log("Toy Selected %d", toy);
    Hold_Faces();
    HappyExpression();
    Back_To_Normal();
    if (toy < 1 || toy > static_cast<int>(Toy_Big.size())) return;
    // The wobble plays out untouched.
    setTouchEnabled(false);
    ORPSound::playEffect(engine::formatText("toy_%d.m4a", toy));
    for (ORPImage* big : Toy_Big)
        big->applyHidden(true);
    ORPImage* big = Toy_Big[static_cast<std::size_t>(toy - 1)];
    big->applyScale(0);
    big->applyHidden(false);
    big->stopAllActions();
    big->applyAction(
        ORPSequence::applySequence(ORPScaleTo::applyScale(kWobbleStepSeconds, fitAverage()),
                                   engine::RotateTo::create(kWobbleStepSeconds, kWobbleRight),
                                   engine::RotateTo::create(kWobbleStepSeconds, kWobbleLeft),
                                   engine::RotateTo::create(kWobbleStepSeconds, kUpright)));
    reorderTools({big}, kBigToyZ);
    reorderTools({Front_Part}, kFrontPartZ);
    reorderTools({Panel_Bg}, kPanelBgZ);
    scheduleOnce(&PlayArea_1::Enable_Toy, kWobbleLockSeconds);
}

void PlayArea_1::Enable_Toy(float) {
    setTouchEnabled(true);
    Release_Held_Tools();
}

// The chosen toy stays beside the patient.
void PlayArea_1::Toy_Close(engine::Ref*) {
    if (Toy_Flag != kToyStripOpen) return;
    ORPSound::playEffect(kButtonSound);
    Toy_Flag = 0;
    Toy_Close_Menu->applyHidden(true);
    Toy_Close_Button->applyEnabled(false);
    Toy_Close_Menu->setTouchEnabled(false);
    Scrolling_View->SetTouchOff(false);
    Scrolling_View->setVisible(true);
    Toy_Panel->setVisible(false);
    Toy_Panel->setPosition(design(kStripParkedX, 0));
}
