// The injection: a syringe of five overlaid parts, dragged from panel page 3 to a pulsing
// mark on the arm, where the patient protests. A touch on the push area readies the
// plunger, and wiping the finger down and to the left pushes it in while the liquid shrinks;
// a red puncture mark fades out and the first one counts as treatment 9.

#include <algorithm>
#include <array>

#include "GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "kit/ORPActions.h"
#include "kit/ORPImage.h"
#include "kit/ORPSound.h"
#include "kit/ORPTimer.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kInjectionTreatment = 9;
constexpr int kDragging = 1, kPlaced = 2, kPushing = 3, kPushedIn = 4;
constexpr float kOffScreen = 10000;
constexpr std::array<const char*, 5> kPartFiles = {"injection-part01.png", "injection-part02.png",
                                                   "injection-part03.png", "injection-part04.png",
                                                   "injection-part05.png"};
constexpr std::size_t kLiquid = 1, kPlunger = 2;
// Where the syringe waits before it is dragged; the plunger sits lower.
constexpr float kSyringeX = 296, kSyringeY = 105, kPlungerRestY = 45;
constexpr std::array<int, 5> kPartZ = {100, 99, 101, 100, 102};
constexpr int kNailcutterBack = 1;
constexpr float kMarkX = 477, kMarkY = 363;
constexpr float kPushAreaX = 634, kPushAreaY = 453;
constexpr float kPulseScale = 1.1f, kPulseSeconds = 0.5f;
// Offsets from the finger while dragging, in design units.
constexpr float kPlungerBelowFinger = 60, kNeedleAboveFinger = 70;
// On the arm: the body and the plunger, turned to the needle's angle.
constexpr float kPlacedX = 530, kPlacedY = 392;
constexpr float kPlungerPlacedX = 580, kPlungerPlacedY = 422;
constexpr float kPlacedAngle = -120, kPlaceSeconds = 0.5f;
constexpr float kLiquidPushX = 501, kLiquidPushY = 376;
constexpr float kLiquidPushAnchorY = 0.75f;
// One qualifying move: the plunger's step in design units and the liquid's shrink factors.
constexpr float kPushStepX = -5, kPushStepY = -3;
constexpr float kPlungerInY = 392;
constexpr float kLiquidShrinkY = 0.09f, kLiquidShrinkX = 0.02f;
constexpr float kParkDelay = 0.1f;
constexpr float kMarkFadeSeconds = 10.0f;
constexpr float kMenuBackDelay = 0.2f;
// The hint arrow: above the syringe, then beside the mark, in design units.
constexpr float kArrowAbove = 80, kArrowBeside = 80;

// The touch's previous location converted as touchInWindow converts the current one.
engine::Point previousInWindow(const engine::Touch* touch) {
    engine::Point view = touch->previousLocationInView();
    view.y += static_cast<float>(I5_Height);
    return engine::Director::instance().convertToEngine(view);
}
}  // namespace

void PlayArea_1::Injection_Create() {
    for (std::size_t i = 0; i < Injection_Part.size(); ++i) {
        Injection_Part[i] = ORPImage::imageAdd(this, kPartFiles[i]);
        applyFit(Injection_Part[i]);
        Injection_Part[i]->setPosition(
            design(kSyringeX, i == kPlunger ? kPlungerRestY : kSyringeY));
        Injection_Part[i]->applyHidden(true);
    }
    Injection_Probe = ORPImage::imageAdd(this, "red part.png");
    applyFit(Injection_Probe);
    Injection_Probe->setPosition(design(kOffScreen, kOffScreen));

    // Authored for the 320 x 480 point window, so it is not fitted.
    Injection_Push_Area = ORPImage::imageAdd(this, "injection_indication_iphone.png");
    Injection_Push_Area->setPosition(design(kPushAreaX, kPushAreaY));
    Injection_Push_Area->applyHidden(true);

    Injection_Mark = ORPImage::imageAdd(this, "red part.png");
    Injection_Mark->setPosition(design(kMarkX, kMarkY));
    applyFit(Injection_Mark);
    Injection_Mark->applyHidden(true);

    Injection_Indication = ORPImage::imageAdd(this, "injection_indication.png");
    Injection_Indication->setPosition(design(kMarkX, kMarkY));
    applyFit(Injection_Indication);
    Injection_Indication->applyHidden(true);
    const float k = fitAverage();
    Injection_Indication->applyAction(ORPRepeatForever::applyRepeatForever(
        ORPSequence::applySequence(ORPScaleTo::applyScale(kPulseSeconds, kPulseScale * k),
                                   ORPScaleTo::applyScale(kPulseSeconds, k))));
}

void PlayArea_1::Injection_Action(engine::Ref*) {
    if (Which_Page != 3 || Zoom_Open != 0 || Shake_Flag != 0 || Design_Menu_Open != 0 ||
        Toy_Flag != 0 || Plaster_Flag != 0 || Oxygen_Flag != 0)
        return;
    ORPSound::playEffect("all selection tool sound.m4a");
    engine::log("Injection detected");
    Scrolling_View->SetTouchOff(true);
    SettingHide();
    Injection_Flag = kDragging;
    applyFit(Injection_Part[kLiquid]);
    for (ORPImage* part : Injection_Part)
        part->applyRotation(0);
    reorderTools({Nailcutter_Icon}, kNailcutterBack);
    for (std::size_t i = 0; i < Injection_Part.size(); ++i)
        reorderChild(Injection_Part[i], kPartZ[i]);
    Injection_Indication->applyHidden(false);
    for (ORPImage* part : Injection_Part)
        part->applyHidden(false);
    Injection_Part[kLiquid]->applyAnchorPoint(0.5f, 0.5f);
    for (std::size_t i = 0; i < Injection_Part.size(); ++i)
        Injection_Part[i]->setPosition(
            design(kSyringeX, i == kPlunger ? kPlungerRestY : kSyringeY));
    Injection_Icon->applyHidden(true);

    const engine::Point body = Injection_Part[0]->position();
    const engine::Point mark = Injection_Indication->position();
    pointToolArrow({body.x, body.y + kArrowAbove * fitY()},
                   {mark.x - kArrowBeside * fitX(), mark.y});
}

void PlayArea_1::Injection_Drag() {
    const engine::Point at = Touch_Location;
    for (std::size_t i = 0; i < Injection_Part.size(); ++i)
        if (i != kPlunger) Injection_Part[i]->setPosition(at);
    Injection_Part[kPlunger]->setPosition(at.x, at.y - kPlungerBelowFinger * fitY());
    Injection_Probe->setPosition(at.x, at.y + kNeedleAboveFinger * fitY());
    if (!Injection_Probe->boundingBox().intersects(Injection_Mark->boundingBox())) return;

    Indication_Hide();
    Tool_In_Use = true;
    Injection_Flag = kPlaced;
    ORPSound::playEffect("no i don't want it.m4a");
    for (std::size_t i = 0; i < Injection_Part.size(); ++i) {
        const engine::Point to =
            i == kPlunger ? design(kPlungerPlacedX, kPlungerPlacedY) : design(kPlacedX, kPlacedY);
        Injection_Part[i]->applyAction(
            ORPSpawn::applySpawn(ORPMoveTo::applyMove(kPlaceSeconds, to.x, to.y),
                                 engine::RotateTo::create(kPlaceSeconds, kPlacedAngle)));
    }
    Injection_Indication->applyHidden(true);
    Tool_Face(&PlayArea_1::ConfusedExpression);
}

void PlayArea_1::Injection_Ready_Push() {
    Injection_Flag = kPushing;
    Injection_Part[kLiquid]->applyAnchorPoint(0.5f, kLiquidPushAnchorY);
    Injection_Part[kLiquid]->setPosition(design(kLiquidPushX, kLiquidPushY));
}

void PlayArea_1::Injection_Push(const engine::Touch* touch) {
    const engine::Point now = touchInWindow(touch);
    const engine::Point before = previousInWindow(touch);
    if (!(before.x > now.x && before.y > now.y)) return;
    ORPImage* plunger = Injection_Part[kPlunger];
    ORPImage* liquid = Injection_Part[kLiquid];
    if (plunger->position().y <= design(0, kPlungerInY).y) {
        ORPSound::playEffect("Injection.m4a");
        liquid->applyHidden(true);
        Injection_Flag = kPushedIn;
        Injection_Hide();
        Tool_In_Use = false;
    }
    const engine::Point at = plunger->position();
    plunger->setPosition(at.x + kPushStepX * fitX(), at.y + kPushStepY * fitY());
    // Pushes while the syringe still settles on the arm do not move the plunger, whose move
    // wins, but they shrink the liquid: it stops at nothing rather than turning inside out.
    liquid->setScaleY(std::max(0.0f, liquid->scaleY() - kLiquidShrinkY * fitX()));
    liquid->setScaleX(std::max(0.0f, liquid->scaleX() - kLiquidShrinkX * fitY()));
}

void PlayArea_1::Injection_Hide() {
    Injection_Indication->applyHidden(true);
    const engine::Point parked = design(kOffScreen, kOffScreen);
    for (ORPImage* part : Injection_Part) {
        part->stopAllActions();
        part->applyAction(ORPSequence::applySequence(ORPDelayTime::applyDelayTime(kParkDelay),
                                                     ORPMoveTo::applyMove(0, parked.x, parked.y)));
    }
    if (Injection_Flag == kPushedIn) {
        // The fade starts from the mark's level, which the last injection left at nothing.
        Injection_Mark->stopAllActions();
        Injection_Mark->applyAlpha(255);
        Injection_Mark->applyHidden(false);
        Injection_Mark->applyAction(ORPFadeOut::applyFadeOut(kMarkFadeSeconds));
        if (!Injection_Done) {
            Reward_Celebrate();
            Injection_Done = true;
            Reward_Mark(kInjectionTreatment);
        }
    }
    scheduleOnce(&PlayArea_1::Injection_MenuHide, kMenuBackDelay);
    Injection_Flag = 0;
}

void PlayArea_1::Injection_MenuHide(float) {
    Injection_Icon->applyHidden(false);
    SettingShow();
    Scrolling_View->SetTouchOff(false);
    Back_To_Normal();
}

void PlayArea_1::Injection_Release() {
    Indication_Hide();
    Tool_In_Use = false;
    Injection_Flag = 0;
    Release_Panel();
    Random_Faces();
    Injection_Hide();
}
