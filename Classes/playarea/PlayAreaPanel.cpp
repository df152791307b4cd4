// The treatment room's tool panel: four pages of tool icons in the page scroll layer, each
// icon carrying a press recognizer that starts its tool, the help demonstration's props
// (its thermometer copy and the two hint arrows), the skip button that ends the help, and
// the plaster design menu's way in and out.

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "GameState.h"
#include "engine/platform/Language.h"
#include "engine/scene/Label.h"
#include "kit/LongPressGestureRecognizer.h"
#include "kit/ORPActionEffects.h"
#include "kit/ORPActions.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPTimer.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kPanelZ = 20;
constexpr int kToolArrowZ = 500;
constexpr int kSkipLabelZ = 20;
constexpr float kOffScreen = 10000;
constexpr float kSkipLabelScale = 0.8f;
constexpr float kSkipLabelHeightDivisor = 1.8f;
constexpr float kSkipEntrySeconds = 0.3f;
constexpr float kHelpStartDelay = 0.7f;
// The last bottle starts to leave at 0.7 s, so by 0.9 s the board is already emptying when its
// backdrop goes.
constexpr float kBoardLeaveDelay = 0.9f;
constexpr float kPressDuration = 0;  // a still touch starts the tool on the next frame
constexpr std::string_view kSkipFont = "impact_3.ttf";

// The pager's touch rectangle, in design units.
constexpr float kPanelTouchX = 10, kPanelTouchY = 10, kPanelTouchWidth = 768,
                kPanelTouchHeight = 120;

// Word and size belong together: the Russian word is the longest and gets size 20, while the short
// default gets 40.
struct SkipText {
    const char* text;
    float fontSize;
};

SkipText skipTextFor(int language) {
    switch (language) {
        case engine::Language::kRussian:
            return {"пропускать", 20};
        case engine::Language::kJapanese:
            return {"スキップ", 30};
        case engine::Language::kSpanish:
            return {"omitir", 30};
        default:
            return {"Skip", 40};
    }
}
}  // namespace

// The order of the steps counts. Tool_Page must already hold its layers, the icons need
// Page_Array, and the recognizers need the icon members. The room then starts in the help state,
// with the pager's touches off and the settings hidden.
void PlayArea_1::Panel_Create() {
    // Emptied first, so a repeated call cannot list a page twice. The array holds plain pointers,
    // while Tool_Page keeps the references.
    Page_Array.clear();
    for (const engine::RefPtr<ORPLayer>& page : Tool_Page)
        Page_Array.push_back(page.get());
    const engine::Point touchCorner = design(kPanelTouchX, kPanelTouchY);
    const engine::Point touchSize = design(kPanelTouchWidth, kPanelTouchHeight);
    Scrolling_View = PageScrollLayer::create(
        Page_Array, 0, engine::Rect(touchCorner.x, touchCorner.y, touchSize.x, touchSize.y));
    addChild(Scrolling_View, kPanelZ);
    Panel_Icons_Create();
    Panel_Recognizers_Create();
    Panel_Help_Props_Create();
    Panel_Skip_Create();
    Scrolling_View->SetTouchOff(true);
    SettingHide();
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::Indication_Show, kHelpStartDelay);
    // Marks the thermometer as in use from the start; while this is set, Oxygen_Machine_Action
    // refuses to run.
    Thermometer_Flag = 1;
}

namespace {
// The fourteen icons in creation order: page, image and position (y before Y_Offset).
struct IconSpec {
    // Pointer to the room's member that receives the finished image, so one loop can fill fourteen
    // different members.
    ORPImage* PlayArea_1::*member;
    // Counts from 1, so page 4 is Page_Array[3].
    int page;
    const char* file;
    float x, y;
};
// A row's index is also its index in Tool_Button: Spray_Icon in the fourth row becomes
// Tool_Button[3]. Moving a row therefore moves the entry that users of that array find.
constexpr std::array<IconSpec, 14> kIcons = {{
    {&PlayArea_1::Thermometer_Icon, 1, "Thermometer-Use1.png", 136, 74},
    {&PlayArea_1::Syrup_Bottle, 1, "Syrup_Botel-Opean.png", 384, 137},
    {&PlayArea_1::Syrup_Cap, 1, "Syrup_Botel-Top-Part.png", 384, 207},
    {&PlayArea_1::Spray_Icon, 1, "Spray_Botel-2.png", 670, 142},
    {&PlayArea_1::Cream_Icon, 2, "Tube-Use.png", 125, 78},
    {&PlayArea_1::Dropper_Icon, 2, "Droper_button.png", 384, 142},
    {&PlayArea_1::Brush_Icon, 2, "Brush With Shadow.png", 627, 97},
    {&PlayArea_1::Nailcutter_Icon, 3, "Nail-Cutter-With-Shadow.png", 106, 83},
    {&PlayArea_1::Injection_Icon, 3, "Injection-With-Shadow .png", 300, 105},
    {&PlayArea_1::Icebag_Icon, 3, "Tempchar-On-Head-With-Shadow.png", 485, 90},
    {&PlayArea_1::Xray_Icon, 3, "X-Ray With Shadow .png", 675, 104},
    {&PlayArea_1::Radio_Icon, 4, "radio.png", 117, 145},
    {&PlayArea_1::Toys_Icon, 4, "toys.png", 384, 147},
    {&PlayArea_1::Paint_Icon, 4, "paint-view.png", 642, 173},
}};

// The icons whose press starts something, in the table's order. The bottle and its cap are
// handled by the touch-began dispatch instead.
struct PressSpec {
    ORPImage* PlayArea_1::*member;
    // Has the signature the recognizer calls back with, so a new tool's method must take an
    // engine::Ref pointer as well.
    void (PlayArea_1::*operation)(engine::Ref*);
};
// Each member named here must also have a row in kIcons, because the recognizer is attached to the
// image created from that row.
constexpr std::array<PressSpec, 12> kPresses = {{
    {&PlayArea_1::Thermometer_Icon, &PlayArea_1::Thermometer_Action},
    {&PlayArea_1::Spray_Icon, &PlayArea_1::Spray_Action},
    {&PlayArea_1::Cream_Icon, &PlayArea_1::Cream_Action},
    {&PlayArea_1::Dropper_Icon, &PlayArea_1::Dropper_Action},
    {&PlayArea_1::Brush_Icon, &PlayArea_1::Toothpaste_Action},
    {&PlayArea_1::Nailcutter_Icon, &PlayArea_1::Nailcutter_Action},
    {&PlayArea_1::Injection_Icon, &PlayArea_1::Injection_Action},
    {&PlayArea_1::Icebag_Icon, &PlayArea_1::Shake_Action},
    {&PlayArea_1::Xray_Icon, &PlayArea_1::Xray_Action},
    {&PlayArea_1::Radio_Icon, &PlayArea_1::Music_Action},
    {&PlayArea_1::Toys_Icon, &PlayArea_1::Toy_Action},
    {&PlayArea_1::Paint_Icon, &PlayArea_1::PanitView},
}};
}  // namespace

// Each image becomes a child of its page, so it travels with that page when the pager moves it.
// Y_Offset is added in design units, before the conversion to window points.
void PlayArea_1::Panel_Icons_Create() {
    for (std::size_t i = 0; i < kIcons.size(); ++i) {
        const IconSpec& icon = kIcons[i];
        const engine::Point at = design(icon.x, icon.y + static_cast<float>(Y_Offset));
        ORPImage* image = ORPImage::imageAdd(Page_Array[static_cast<std::size_t>(icon.page - 1)],
                                             icon.file, at.x, at.y);
        applyFit(image);
        this->*icon.member = image;
        Tool_Button[i] = image;
    }
}

// Runs after Panel_Icons_Create, since it adds a child to every pressed icon. As a child, the
// recognizer lives as long as its icon and moves with it.
void PlayArea_1::Panel_Recognizers_Create() {
    for (const PressSpec& press : kPresses) {
        LongPressGestureRecognizer* recognizer = LongPressGestureRecognizer::create();
        recognizer->setTarget(this, press.operation);
        recognizer->setMinimumPressDuration(kPressDuration);
        (this->*press.member)->addChild(recognizer);
    }
}

// The arrows wait off-screen and the thermometer copy waits hidden, so the help only has to move
// or show them.
void PlayArea_1::Panel_Help_Props_Create() {
    const engine::Point parked = design(kOffScreen, kOffScreen);
    Hint_Arrow_2 = ORPImage::imageAdd("Arrow.png");
    Hint_Arrow_2->applyPosition(parked.x, parked.y);
    applyFit(Hint_Arrow_2);
    addChild(Hint_Arrow_2, kToolArrowZ);
    Hint_Arrow = ORPImage::imageAdd(this, "Arrow.png", parked.x, parked.y);
    applyFit(Hint_Arrow);
    // The same point as the thermometer's row in kIcons, so the copy starts exactly where the icon
    // sits on its page. Change both together.
    const engine::Point thermometerHome = design(136, 74 + static_cast<float>(Y_Offset));
    Thermometer_Help =
        ORPImage::imageAdd(this, "Thermometer-Use1.png", thermometerHome.x, thermometerHome.y);
    applyFit(Thermometer_Help);
    Thermometer_Help->applyHidden(true);
}

void PlayArea_1::Panel_Skip_Create() {
    Skip_Button = ORPButtonImage::imageAdd("SKIP.png", "SKIP.png", this, &PlayArea_1::SkipAction);
    applyFit(Skip_Button);
    const engine::Point at = design(640, 850);
    Skip_Menu = ORPButton::btnAdd(Skip_Button, this, at.x, at.y);
    const SkipText text = skipTextFor(engine::Language::currentCode());
    Skip_Label = engine::LabelTTF::create(text.text, kSkipFont, text.fontSize);
    Skip_Label->setScale(kSkipLabelScale);
    // Measured in the button's own space, as the label is its child. Dividing by 1.8 puts the
    // label slightly above the middle: a height of 90 gives 50 instead of 45.
    Skip_Label->setPosition(Skip_Button->fetchWidth() * 0.5f,
                            Skip_Button->fetchHeight() / kSkipLabelHeightDivisor);
    Skip_Label->setOpacity(255);
    Skip_Button->addChild(Skip_Label, kSkipLabelZ);
    ORPActionEffects::ORPEntryAction(Skip_Button, kSkipEntrySeconds, Wobble);
}

// The help has no flag of its own here; the skip menu's visibility is the state. Hiding that menu
// therefore ends the help for every caller, and a null menu counts as no help.
bool PlayArea_1::helpRunning() const {
    return Skip_Menu && Skip_Menu->isVisible();
}

// True when the icon's own tool is in use. Two pairs are easy to miss: the cap, not the bottle,
// goes with Syrup_Flag, and Brush_Icon goes with Toothpaste_Flag. An icon without a pair, such as
// Radio_Icon, gives false whatever the flags say.
bool PlayArea_1::iconWaitsWithItsTool(const ORPImage* icon) const {
    return (icon == Syrup_Cap && Syrup_Flag != 0) ||
           (icon == Injection_Icon && Injection_Flag != 0) ||
           (icon == Cream_Icon && Cream_Flag != 0) || (icon == Dropper_Icon && Dropper_Flag != 0) ||
           (icon == Brush_Icon && Toothpaste_Flag != 0) ||
           (icon == Nailcutter_Icon && Nailcutter_Flag != 0) ||
           (icon == Xray_Icon && Xray_Flag != 0);
}

namespace {
// The bottles' waits and slots on the design board, bottle 1 first.
struct BottleSlot {
    float wait, x, y;
};
// The waits grow by 0.1 s, so the bottles follow one another. The last one starts at 0.7 s and,
// with a move of 0.5 s, arrives at 1.2 s, together with the design buttons.
constexpr std::array<BottleSlot, 8> kBottleSlots = {{
    {0.0f, 177, 788},
    {0.1f, 593, 788},
    {0.2f, 172, 651},
    {0.3f, 590, 645},
    {0.4f, 176, 519},
    {0.5f, 588, 515},
    {0.6f, 180, 373},
    {0.7f, 593, 373},
}};
constexpr float kBottleMoveSeconds = 0.5f;
constexpr float kBottleLeftX = -300;  // odd bottles leave to the left, even ones to the right
constexpr float kBottleRightX = 1000;
constexpr float kDesignButtonWait = 0.7f;
constexpr float kDesignButtonScaleSeconds = 0.5f;
constexpr float kBoardBgX = 384, kBoardBgY = 512;
constexpr float kBoardBgLeaveSeconds = 0.1f;
// Must stay unlike the tags of other actions on these nodes, as runMenuMove stops whatever carries
// it.
constexpr int kDesignMenuMoveTag = 5501;

// The menu's own move of a node gives way to the next one, so a hide right after a show
// turns the node back from wherever it is; the node's other actions keep running.
void runMenuMove(engine::Node* node, float wait, engine::FiniteTimeAction* move) {
    if (!node) return;
    node->stopActionByTag(kDesignMenuMoveTag);
    engine::Sequence* sequence =
        ORPSequence::applySequence(ORPDelayTime::applyDelayTime(wait), move);
    // The tag goes on the whole sequence, because that is what the node runs; stopping it during
    // the wait also cancels the move behind it.
    sequence->setTag(kDesignMenuMoveTag);
    node->runAction(sequence);
}

void moveBottles(const std::array<ORPButton*, 8>& bottles, bool in) {
    for (std::size_t i = 0; i < bottles.size(); ++i) {
        if (!bottles[i]) continue;
        const BottleSlot& slot = kBottleSlots[i];
        // The index counts from 0 while the bottles count from 1: i = 0 is bottle 1 and leaves to
        // -300, i = 1 is bottle 2 and leaves to 1000. The height stays that of the slot, so the
        // path is level.
        const float x = in ? slot.x : (i % 2 == 0 ? kBottleLeftX : kBottleRightX);
        const engine::Point to = PlayArea_1::design(x, slot.y);
        runMenuMove(
            bottles[i], slot.wait,
            ORPEaseBackOut::applyAction(ORPMoveTo::applyMove(kBottleMoveSeconds, to.x, to.y)));
    }
}

// The scale is an absolute target, not a factor, so repeated calls end at the same size. The show
// passes the fitted scale and the hide passes 0, which makes the buttons vanish where they stand.
void scaleButtons(std::initializer_list<ORPButtonImage*> buttons, float scale) {
    for (ORPButtonImage* button : buttons) {
        if (button)
            runMenuMove(button, kDesignButtonWait,
                        ORPScaleTo::applyScale(kDesignButtonScaleSeconds, scale));
    }
}
}  // namespace

// A hide just before leaves the backdrop and the board background a delayed leave; the
// menu now opening stops it, or both would go while the menu is open.
void PlayArea_1::func_Show_Menu() {
    Scrolling_View->SetTouchOff(true);
    SettingHide();
    if (Plaster_Dim) {
        Plaster_Dim->stopAllActions();
        Plaster_Dim->applyHidden(false);
    }
    // While this is set, Oxygen_Machine_Action refuses to start.
    Design_Menu_Open = 1;
    for (ORPImage* belt : {Belt_Design, Plaster_Belt})
        if (belt) belt->applyAlpha(255);
    moveBottles(Color_Menu, true);
    scaleButtons({Eraser_Button, Scissor_Button, Correct_Button}, fitAverage());
    if (Plaster_Board_Bg) {
        Plaster_Board_Bg->stopAllActions();
        // Set directly, without an action, so the background is in place before the first bottle
        // arrives.
        Plaster_Board_Bg->setPosition(design(kBoardBgX, kBoardBgY));
    }
}

// The room's state returns at once, while the nodes are still on their way out: the bottles and
// buttons take up to 1.2 s, the background until 1.0 s.
void PlayArea_1::func_Hide_Menu() {
    Scrolling_View->SetTouchOff(false);
    SettingShow();
    Design_Menu_Open = 0;
    if (Plaster_Belt) Plaster_Belt->applyAlpha(255);
    moveBottles(Color_Menu, false);
    scaleButtons({Eraser_Button, Scissor_Button, Correct_Button}, 0);
    if (Plaster_Board_Bg) {
        const engine::Point parked = design(kOffScreen, kOffScreen);
        Plaster_Board_Bg->stopAllActions();
        Plaster_Board_Bg->runAction(ORPSequence::applySequence(
            ORPDelayTime::applyDelayTime(kBoardLeaveDelay),
            ORPMoveTo::applyMove(kBoardBgLeaveSeconds, parked.x, parked.y)));
    }
    if (Plaster_Dim) {
        Plaster_Dim->stopAllActions();
        // Hides at 0.9 s, the moment the background starts its short move away.
        Plaster_Dim->runAction(ORPSequence::applySequence(
            ORPDelayTime::applyDelayTime(kBoardLeaveDelay), ORPHide::create()));
    }
}
