// The nail cutter: taken from panel page 3 and dragged to the hand, it opens a magnified view
// of the hand with five long nails. Wherever the blade passes over an uncut nail the cutter
// snaps and the nail tip falls away; the fifth closes the view and counts as treatment 8.
// Once all are cut the view never opens again.

#include <algorithm>
#include <array>
#include <string>

#include "GameState.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "kit/ORPActions.h"
#include "kit/ORPFrameAnimation.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPSound.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kNailTreatment = 8;
constexpr int kCutterPage = 3;
// The drag sets kDragging, then kAtHand for an instant as the icon meets the hand, then kCutting
// once the view opens. Each clip moves to kClipping and back to kCutting, except after the fifth,
// which holds kClipping until the view closes to kIdle.
constexpr int kIdle = 0, kDragging = 1, kAtHand = 2, kCutting = 3, kClipping = 4;
// One entry per nail. Only kUncut can be clipped, so both other values keep a nail from being cut
// twice.
constexpr int32_t kUncut = 0, kCut = 1, kRewarded = 10;
constexpr int kZoomZ = 200, kCutterZ = 500, kIconFront = 100;
constexpr float kOffScreen = 10000;
constexpr float kIconX = 106, kIconY = 83;  // plus the panel offset
constexpr float kCentreX = 384, kCentreY = 512;
constexpr float kHandX = 372, kHandY = 630;
constexpr float kMagnifierX = 384, kMagnifierY = 434;
constexpr float kTargetX = 535, kTargetY = 380;
struct NailSpot {
    float x, y;
};
// The index here is shared by Cut_Nail, Nail_Hit_Area and Nail_Cut, so the order must match the
// numbered nail pictures.
constexpr std::array<NailSpot, 5> kNails = {
    {{160, 528}, {347, 343}, {464, 379}, {553, 433}, {589, 531}}};
// Design-unit offsets: the blade from the cutter, the arrow's start above the icon and its
// end beside the hand.
constexpr float kBladeDx = -40, kBladeDy = 100;
constexpr float kArrowAboveIcon = 150, kArrowBesideHand = 100;
constexpr float kZoomSeconds = 0.3f;
constexpr float kIconHomeSeconds = 0.3f;
constexpr float kSnapFrameSeconds = 0.1f;
constexpr float kFallSeconds = 1.0f, kFallToY = -200;
constexpr float kTurnSeconds = 0.5f, kFirstTurn = -90, kSecondTurn = -180;
constexpr float kClipSeconds = 0.5f;
constexpr float kCloseDelay = 1.0f;
constexpr const char* kCutterOpen = "Nailcutter-Use-2.png";
constexpr const char* kCutterShut = "Nailcutter-Use-1.png";
}  // namespace

// Builds the magnified view at scale 0, so it stays unseen until Nailcutter_Zoom_Show grows it.
// The target that opens it sits on the room itself, not inside the view.
void PlayArea_1::Nailcutter_Create() {
    Nail_Zoom = ORPLayer::layerAdd(nullptr);
    addChild(Nail_Zoom, kZoomZ);
    Nail_Zoom->applyScale(0);

    const auto fitted = [this](const std::string& file, float x, float y) {
        ORPImage* image = ORPImage::imageAdd(Nail_Zoom, file);
        image->setPosition(design(x, y));
        applyFit(image);
        return image;
    };
    fitted("black-background.png", kCentreX, kCentreY);
    Nail_Hand = fitted("Nail_Hand.png", kHandX, kHandY);
    ORPImage* magnifier = ORPImage::imageAdd(Nail_Zoom, "Magnifying-Glass.png");
    magnifier->setPosition(design(kMagnifierX, kMagnifierY));
    // One averaged scale for both axes keeps the glass in proportion, where applyFit may stretch
    // it.
    magnifier->applyScale(fitAverage());

    Nailcutter_Use = ORPImage::imageAdd(kCutterOpen);
    applyFit(Nailcutter_Use);
    // Parked far outside the view until the first Nailcutter_Cut moves it to the touch.
    Nailcutter_Use->setPosition(design(kOffScreen, kOffScreen));
    Nail_Zoom->addChild(Nailcutter_Use, kCutterZ);

    for (std::size_t i = 0; i < kNails.size(); ++i) {
        Cut_Nail[i] = fitted(engine::formatText("Cut_Nail_%zu.png", i + 1), kNails[i].x,
                             kNails[i].y);
        // A separate hidden area stays at the nail's place while its picture falls, so the overlap
        // test never follows a falling tip.
        Nail_Hit_Area[i] = fitted("Thermometer_Hidden.png", kNails[i].x, kNails[i].y);
        Nail_Hit_Area[i]->applyHidden(true);
    }
    Nailcutter_Probe = ORPImage::imageAdd("nail_intersect.png");
    applyFit(Nailcutter_Probe);
    Nailcutter_Probe->applyHidden(true);
    Nail_Zoom->addChild(Nailcutter_Probe, kCutterZ);

    Nail_Target = ORPImage::imageAdd(this, "bus_hidden.png");
    Nail_Target->setPosition(design(kTargetX, kTargetY));
    applyFit(Nail_Target);
    Nail_Target->applyHidden(true);
}

void PlayArea_1::Nailcutter_Action(engine::Ref*) {
    // The sound comes before the checks, so a refused tap is still heard.
    ORPSound::playEffect("all selection tool sound.m4a");
    if (Which_Page != kCutterPage || Zoom_Open != 0 || Design_Menu_Open != 0 || Toy_Flag != 0 ||
        Plaster_Flag != 0 || Injection_Flag != 0 || Shake_Flag != 0 || Oxygen_Flag != 0)
        return;
    engine::log("Nailcutter detected");
    Scrolling_View->SetTouchOff(true);
    SettingHide();
    reorderTools({Nailcutter_Icon}, kIconFront);
    Nailcutter_Flag = kDragging;
    Tool_Face(&PlayArea_1::ConfusedExpression);
    // With the nails done the icon can still be dragged, but no arrow points to the hand.
    if (Nails_Done) return;
    Indication_Hide();
    const engine::Point icon = Nailcutter_Icon->fetchPosition();
    const engine::Point hand = Nail_Target->fetchPosition();
    pointToolArrow({icon.x, icon.y + kArrowAboveIcon * fitY()},
                   {hand.x - kArrowBesideHand * fitX(), hand.y});
}

// The icon follows the finger until its box meets the hand target, which opens the view. Once the
// nails are done it only follows.
void PlayArea_1::Nailcutter_Drag() {
    Nailcutter_Icon->setPosition(Page3_Touch);
    if (Nails_Done || !Nailcutter_Icon->boundingBox().intersects(Nail_Target->boundingBox()))
        return;
    Indication_Hide();
    Nailcutter_Flag = kAtHand;
    Nailcutter_Zoom_Show();
    Scrolling_View->SetTouchOff(true);
    SettingHide();
}

void PlayArea_1::Nailcutter_Zoom_Show() {
    Zoom_Open = 1;
    Nail_Zoom->stopAllActions();
    Nail_Zoom->runAction(ORPScaleTo::applyScale(kZoomSeconds, 1.0f));
    Nailcutter_Flag = kCutting;
}

void PlayArea_1::Nailcutter_Cut() {
    const engine::Point at = Touch_Location;
    Nailcutter_Use->setPosition(at);
    // The probe stands for the blade, not the cutter's centre. With both fits at 1, a touch at
    // (500, 280) puts it at (460, 380), beside the third nail's spot (464, 379).
    Nailcutter_Probe->setPosition({at.x + kBladeDx * fitX(), at.y + kBladeDy * fitY()});
    // Every nail under the blade is clipped in this move, so one move can take two.
    for (std::size_t i = 0; i < Nail_Hit_Area.size(); ++i) {
        if (Nail_Cut[i] != kUncut) continue;
        if (!Nail_Hit_Area[i]->boundingBox().intersects(Nailcutter_Probe->boundingBox())) continue;
        ORPSound::playEffect("nail cutter.m4a");
        // Nailcutter_Animation takes its nail from Nail_Index, so this must be set before the
        // call.
        Nail_Index = static_cast<int32_t>(i);
        Nailcutter_Flag = kClipping;
        Nailcutter_Animation();
    }
    if (Nails_Done) scheduleOnce(&PlayArea_1::Nailcutter_Zoom_Hide, kCloseDelay);
}

// Snaps the cutter and drops the tip of nail Nail_Index. The two half-second turns fill the
// one-second fall, after which the tip is hidden.
void PlayArea_1::Nailcutter_Animation() {
    Nailcutter_Use->stopAllActions();
    if (engine::Action* snap = ORPFrameAnimation::applyFrame(
            kSnapFrameSeconds, frameNames({kCutterOpen, kCutterShut, kCutterOpen, kCutterShut})))
        Nailcutter_Use->applyAction(snap);

    const std::size_t nail = static_cast<std::size_t>(Nail_Index);
    ORPImage* tip = Cut_Nail[nail];
    const float fallTo = design(0, kFallToY).y;
    tip->applyAction(ORPSequence::applySequence(
        ORPSpawn::applySpawn(
            ORPMoveTo::applyMove(kFallSeconds, tip->fetchPositionX(), fallTo),
            ORPSequence::applySequence(ORPRotateTo::applyRotate(kTurnSeconds, kFirstTurn),
                                       ORPRotateTo::applyRotate(kTurnSeconds, kSecondTurn))),
        ORPHide::create()));
    // Marked at once rather than when the tip lands, so the next move of the blade skips this
    // nail.
    Nail_Cut[nail] = kCut;
    // The snap takes 4 x 0.1 = 0.4 s, so it has run out before this 0.5 s timer puts the open
    // picture back.
    scheduleOnce(&PlayArea_1::Nailcutter_Animation_Stop, kClipSeconds);
}

void PlayArea_1::Nailcutter_Animation_Stop(float) {
    Nailcutter_Use->imageChange(kCutterOpen);
    if (std::all_of(Nail_Cut.begin(), Nail_Cut.end(), [](int32_t cut) { return cut == kCut; })) {
        Nails_Done = true;
        Nailcutter_Flag = kClipping;
        scheduleOnce(&PlayArea_1::Nailcutter_Zoom_Hide, kCloseDelay);
        // Moving every entry off kCut makes the test above fail from now on, so the ending is not
        // started again from here, and the nails still count as not uncut.
        Nail_Cut.fill(kRewarded);
    } else {
        Nailcutter_Flag = kCutting;
    }
}

void PlayArea_1::Nailcutter_Zoom_Hide(float) {
    Back_To_Normal();
    Zoom_Open = 0;
    Nail_Zoom->stopAllActions();
    Nail_Zoom->runAction(ORPScaleTo::applyScale(kZoomSeconds, 0));
    Nailcutter_Flag = kIdle;
    // Set straight to its home place on the panel, since the icon was left at the hand when the
    // view opened.
    Nailcutter_Icon->setPosition(design(kIconX, kIconY + static_cast<float>(Y_Offset)));
    SettingShow();
    Scrolling_View->SetTouchOff(false);
    Reward(kNailTreatment);
}

// Ends a drag without a reward: the icon glides home and the panel is released. Stopping its
// actions first keeps an earlier move from pulling against the glide.
void PlayArea_1::Nailcutter_Release() {
    Indication_Hide();
    Tool_In_Use = false;
    Nailcutter_Flag = kIdle;
    Nailcutter_Icon->stopAllActions();
    const engine::Point home = design(kIconX, kIconY + static_cast<float>(Y_Offset));
    Nailcutter_Icon->applyAction(ORPMoveTo::applyMove(kIconHomeSeconds, home.x, home.y));
    Release_Panel();
    Random_Faces();
}
