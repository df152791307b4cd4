// The stethoscope: picked up from its stand, put on the chest, it fills a heart-shaped gauge
// in five steps, the two hearts throb three times, and it counts as treatment 2. It never
// sets Tool_In_Use, so the face keeps following the finger while it is held.

#include "engine/action/ProgressTo.h"
#include "engine/action/Rotate.h"
#include "engine/scene/ProgressTimer.h"
#include "kit/ORPActions.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPSound.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kStethoscopeTreatment = 2;
constexpr float kOffScreen = 10000;
constexpr float kChestX = 284, kChestY = 348;
constexpr float kHeartX = 611, kHeartY = 597;
// Read in pairs by index, giving (106, 334) and (29, 331). stethoscope_Create walks them by the
// size of Stethoscope_Hit_Area, so a longer member array needs more entries here too.
constexpr float kHitAreaX[2] = {106, 29};
constexpr float kHitAreaY[2] = {334, 331};
constexpr float kProgressStep = 20;  // five steps fill the heart
constexpr float kThrobScale = 1.12f;
constexpr float kArrowX = 82, kArrowY = 348;
constexpr float kArrowBodyDx = 100;
constexpr float kListenStep = 2.0f;  // five runs, at 2, 4, 6, 8 and 10 s
// Repeats come on top of the first run: 1 + 4 = 5 runs, and 5 x 20 brings the gauge to 100.
constexpr uint32_t kListenRepeats = 4;
constexpr int kThrobRounds = 3;
constexpr int kToolBack = 1, kUseFront = 200;
constexpr float kJumpHeight = 30;
constexpr int kJumps = 2;

// Scale each axis of node to its window factor times s.
engine::ScaleTo* fitScaleTo(float d, float s) {
    // The target is an absolute scale, so the window factors must be multiplied in; with s = 1 the
    // node returns to its fitted size, not to its picture's raw size.
    return ORPScaleTo::applyScale(d, PlayArea_1::fitX() * s, PlayArea_1::fitY() * s);
}

// Two throbs and a pause, as one round of the heartbeat.
engine::Sequence* heartRound() {
    // One round lasts 4 x 0.2 + 0.6 = 1.4 s. The delay before stethoscope_Complete depends on this
    // sum. Every call builds a new sequence, so the two hearts do not share one action.
    return ORPSequence::applySequence(fitScaleTo(0.2f, kThrobScale), fitScaleTo(0.2f, 1),
                                      fitScaleTo(0.2f, kThrobScale), fitScaleTo(0.2f, 1),
                                      ORPDelayTime::applyDelayTime(0.6f));
}
}  // namespace

void PlayArea_1::stethoscope_Create() {
    Stethoscope_Use = ORPImage::imageAdd(this, "Thethoscop_Use.png");
    applyFit(Stethoscope_Use);
    // A low anchor puts the finger a quarter of the way up the picture, and the same point lands
    // on the chest when the tool snaps there.
    Stethoscope_Use->applyAnchorPoint(0.5f, 0.25f);
    Stethoscope_Use->setPosition(design(kOffScreen, kOffScreen));

    Stethoscope_Target = ORPImage::imageAdd(this, "Thermometer_Hidden.png");
    Stethoscope_Target->setPosition(design(kChestX, kChestY));
    Stethoscope_Target->applyScale(fitAverage());
    Stethoscope_Target->applyHidden(true);

    Stethoscope_Probe = ORPImage::imageAdd("Thermometer_Hidden.png");
    Stethoscope_Probe->applyScale(fitAverage());
    Stethoscope_Probe->applyHidden(true);
    panelPageOne()->addChild(Stethoscope_Probe);

    Heart_Blue = ORPImage::imageAdd(this, "Heart_Blue.png");
    Heart_Blue->setPosition(design(kHeartX, kHeartY));
    applyFit(Heart_Blue);
    // Transparent rather than hidden, because stethoscope_Drag brings it in with a fade.
    Heart_Blue->applyAlpha(0);

    for (size_t i = 0; i < Stethoscope_Hit_Area.size(); ++i) {
        Stethoscope_Hit_Area[i] = ORPImage::imageAdd(this, "bus_hidden.png");
        Stethoscope_Hit_Area[i]->setPosition(design(kHitAreaX[i], kHitAreaY[i]));
        applyFit(Stethoscope_Hit_Area[i]);
        Stethoscope_Hit_Area[i]->applyHidden(true);
    }

    Heart_Progress = engine::ProgressTimer::create(ORPImage::imageAdd("Heart_Red.png"));
    Heart_Progress->setType(engine::ProgressTimer::Type::Bar);
    // With the midpoint at the bottom and no change rate across, the bar keeps its full width and
    // grows in height alone.
    Heart_Progress->setMidpoint({0, 0});
    Heart_Progress->setBarChangeRate({0, 1});  // fills from the bottom up
    Heart_Progress->setPercentage(0);
    Heart_Progress->setPosition(design(kHeartX, kHeartY));
    applyFit(Heart_Progress);
    addChild(Heart_Progress);
}

// Stethoscope_Flag is 1 while the tool is held, 2 while it listens on the chest and 0 once it is
// put back. A refused pick returns before the flag, the stand or the gauge is touched.
void PlayArea_1::stethoscope_Action() {
    if (Toy_Flag != 0 || Oxygen_Flag != 0 || Music_Flag != 0) return;
    ORPSound::playEffect("all selection tool sound.m4a");
    Stethoscope_Flag = 1;

    reorderTools({Thermometer_Icon}, kToolBack);
    reorderTools({Stethoscope_Use}, kUseFront);
    reorderTools({Spray_Icon, Syrup_Spoon_Icon, Syrup_Spoon}, kToolBack);

    Stethoscope_Stand->applyHidden(true);
    Stethoscope_Use->applyHidden(false);
    // stethoscope_Complete leaves both hearts at scale 0 and the gauge full. Size, percentage and
    // alpha are all reset here, or a second use would show no hearts.
    applyFit(Heart_Blue);
    applyFit(Heart_Progress);
    Heart_Progress->setPercentage(0);
    Heart_Blue->applyAlpha(0);

    SettingHide();
    Tool_Face(&PlayArea_1::tiredExpression);
}

void PlayArea_1::stethoscope_Pick() {
    // Runs whatever stethoscope_Action decided: a refused pick still shows the way.
    Stethoscope_Use->setPosition(Touch_Location);
    Indication_Hide();
    const engine::Point stand = design(kArrowX, kArrowY);
    const engine::Point body = Body->fetchPosition();
    const engine::Point chest{body.x - kArrowBodyDx * fitX(), body.y};
    Hint_Arrow_2->applyRotation(180);
    Hint_Arrow_2->stopAllActions();
    Hint_Arrow_2->setPosition(stand);
    // One lap takes 1.1 s: a 0.1 s jump back to the stand, a 0.5 s glide to the chest while
    // turning from 180 to 270 degrees, and a 0.5 s rest. The short first step also undoes the turn
    // of the lap before.
    Hint_Arrow_2->applyAction(ORPRepeatForever::applyRepeatForever(ORPSequence::applySequence(
        ORPSpawn::applySpawn(engine::RotateTo::create(0.1f, 180),
                             ORPMoveTo::applyMove(0.1f, stand.x, stand.y)),
        ORPSpawn::applySpawn(engine::RotateTo::create(0.5f, 270),
                             ORPMoveTo::applyMove(0.5f, chest.x, chest.y)),
        ORPDelayTime::applyDelayTime(0.5f))));
}

// Until the hidden probe overlaps the hidden chest target, a move just carries the tool along. The
// first overlap takes it from the finger, fixes it on the chest and starts the timed chain:
// stethoscope_Animation, stethoscope_Animation_stop, stethoscope_Complete.
void PlayArea_1::stethoscope_Drag() {
    Stethoscope_Use->setPosition(Touch_Location);
    Stethoscope_Probe->setPosition(Touch_Location);
    if (!Stethoscope_Probe->boundingBox().intersects(Stethoscope_Target->boundingBox())) return;
    Stethoscope_Use->setPosition(design(kChestX, kChestY));
    Stethoscope_Flag = 2;
    Heart_Blue->applyAction(ORPFadeIn::applyFadeIn(1.0f));
    // The last fill starts at 10 s and runs 0.5 s, so the gauge is full at 10.5 s, one second
    // before the stop call at 11.5 s.
    schedule(&PlayArea_1::stethoscope_Animation, kListenStep, kListenRepeats, kListenStep);
    scheduleOnce(&PlayArea_1::stethoscope_Animation_stop, 11.5f);
    Indication_Hide();
    if (Scrolling_View) Scrolling_View->SetTouchOff(true);
    SettingHide();
    // Nothing may interrupt the timed listening.
    setTouchEnabled(false);
}

// Puts the tool back without counting the treatment: the stand shows again, the held picture is
// parked off screen and the panel may scroll.
void PlayArea_1::stethoscope_Release() {
    Tool_In_Use = false;
    Indication_Hide();
    Back_To_Normal();
    SettingShow();
    if (Scrolling_View) Scrolling_View->SetTouchOff(false);
    Stethoscope_Flag = 0;
    Stethoscope_Use->setPosition(design(kOffScreen, kOffScreen));
    Stethoscope_Stand->applyHidden(false);
}

// The goal is read from the gauge itself, so the fill before must have ended. It has: 0.5 s of
// filling fits within the 2 s step, and the goals run 20, 40, 60, 80, 100.
void PlayArea_1::stethoscope_Animation(float) {
    Heart_Progress->runAction(
        engine::ProgressTo::create(0.5f, Heart_Progress->percentage() + kProgressStep));
}

void PlayArea_1::stethoscope_Animation_stop(float) {
    unschedule(&PlayArea_1::stethoscope_Animation);
    Heart_Progress->stopAllActions();
    Heart_Blue->stopAllActions();
    // Three rounds of 1.4 s make 4.2 s; stethoscope_Complete follows at 4.3 s, just after the last
    // pause. Change the rounds or the round's length and that delay must follow.
    Heart_Progress->runAction(ORPRepeat::applyRepeat(heartRound(), kThrobRounds));
    Heart_Blue->applyAction(ORPRepeat::applyRepeat(heartRound(), kThrobRounds));
    scheduleOnce(&PlayArea_1::stethoscope_Complete, 4.3f);
}

void PlayArea_1::stethoscope_Complete(float) {
    for (engine::Node* heart :
         {static_cast<engine::Node*>(Heart_Blue), static_cast<engine::Node*>(Heart_Progress)}) {
        heart->stopAllActions();
        // The hearts are shrunk away, not removed, so the same nodes serve the next use after
        // stethoscope_Action refits them.
        heart->runAction(ORPScaleTo::applyScale(0.2f, 0));
    }
    Stethoscope_Use->setPosition(design(kOffScreen, kOffScreen));
    Stethoscope_Stand->applyHidden(false);
    // Running actions are stopped first so they do not pull against the jump. The jumps aim at the
    // stored home points, so a node caught in mid-move still ends at its proper place.
    Frog->stopAllActions();
    Stethoscope_Stand->stopAllActions();
    Frog->applyAction(ORPJumpTo::applyJump(0.5f, Frog_Home.x, Frog_Home.y, kJumpHeight, kJumps));
    Stethoscope_Stand->applyAction(ORPJumpTo::applyJump(
        0.5f, Stethoscope_Stand_Home.x, Stethoscope_Stand_Home.y, kJumpHeight, kJumps));
    Frog_Eyebrow->applyAction(
        ORPJumpTo::applyJump(0.5f, Frog_Eyebrow_Home.x, Frog_Eyebrow_Home.y, kJumpHeight, kJumps));
    setTouchEnabled(true);
    if (Scrolling_View) Scrolling_View->SetTouchOff(false);
    SettingShow();
    Reward_Mark(kStethoscopeTreatment);
    Random_Faces();
    Reward_Celebrate();
    Stethoscope_Flag = 0;
    Release_Held_Tools();
}
