// The thermometer: dragged from panel page 1 into the mouth, it fills a gauge with eight red
// lines, one a second, swings the gauge round, lets the red bulb throb twice while the
// patient says he has a fever, and then counts as treatment 0.

#include <string>

#include "GameState.h"
#include "engine/action/Rotate.h"
#include "engine/base/Log.h"
#include "kit/ORPActionEffects.h"
#include "kit/ORPActions.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPSound.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kThermometerTreatment = 0;
constexpr float kGaugeX = 101, kGaugeY = 623;
constexpr float kIconX = 136, kIconY = 74;  // plus the panel offset
constexpr float kMouthX = 475, kMouthY = 489;
constexpr float kSwungX = 233, kSwungY = 493;
constexpr float kSwungAngle = -90;
// Far enough out to park the mouth thermometer out of sight while it is not in use.
constexpr float kOffScreen = 10000;
constexpr int kRedLines = 8;
// Heights of the red lines as divisors of the gauge's height, line 0 lowest.
constexpr float kLineDivisor[kRedLines] = {2.8f, 2.3f, 1.95f, 1.7f, 1.5f, 1.32f, 1.19f, 1.09f};
constexpr float kLineXDivisor = 1.8f;
constexpr int kIconFront = 100, kToolBack = 1;
constexpr float kThrobScale = 0.95f;
constexpr int kLipsOpen = 13, kLipsNormal = 14;
}  // namespace

// Panel page 1, or the room itself should the pages be missing: an unattached node would be
// freed with the frame's pool and leave its member dangling.
engine::Node* PlayArea_1::panelPageOne() {
    if (Tool_Page[0]) return Tool_Page[0].get();
    return this;
}

// Null nodes and nodes without a parent are skipped, so a caller may list tools that were never
// attached. The z order counts only among children of the same parent.
void PlayArea_1::reorderTools(std::initializer_list<engine::Node*> tools, int z) {
    for (engine::Node* tool : tools)
        if (tool && tool->parent()) tool->parent()->reorderChild(tool, z);
}

void PlayArea_1::showLipsFrame(const char* part, int frame) {
    Lips->imageChange(partPicture(part, frame));
}

void PlayArea_1::Thermometer_Create() {
    Thermometer_Use = ORPImage::imageAdd(this, "Thermometer-Use.png");
    applyFit(Thermometer_Use);
    Thermometer_Use->setPosition(design(kOffScreen, kOffScreen));

    Thermometer_Target = ORPImage::imageAdd(this, "Thermometer_Hidden.png");
    Thermometer_Target->setPosition(design(kMouthX, kMouthY));
    Thermometer_Target->applyScale(fitAverage());
    Thermometer_Target->applyHidden(true);

    Thermometer_Probe = ORPImage::imageAdd("Thermometer_Hidden.png");
    Thermometer_Probe->applyScale(fitAverage());
    Thermometer_Probe->applyHidden(true);
    // The probe hangs in the same page as the icon, so Thermometer_Drag can give both the same
    // Page1_Touch.
    panelPageOne()->addChild(Thermometer_Probe);

    Thermometer_Measure = ORPImage::imageAdd(this, "Thermometer_Measure.png");
    Thermometer_Measure->setPosition(design(kGaugeX, kGaugeY));
    Thermometer_Measure->applyScale(0);
    // The lines are children of the gauge, so they grow, swing and shrink with it. Their own scale
    // of 0 keeps each one unseen until its tick.
    for (auto*& line : Thermometer_Red_Line) {
        line = ORPImage::imageAdd(Thermometer_Measure, "Thermometer_Red_Line.png");
        line->applyScale(0);
    }
    Thermometer_Red_Part = ORPImage::imageAdd(this, "Thermometer_Red_Part.png");
    Thermometer_Red_Part->setPosition(design(kGaugeX, kGaugeY));
    Thermometer_Red_Part->applyScale(0);
}

// Starts a run by moving the flag from 0 to 1, after which the touch handlers call
// Thermometer_Drag on a move and Thermometer_Release on a lift. A flag of 2 means a measurement is
// under way and is turned away here too.
void PlayArea_1::Thermometer_Action(engine::Ref*) {
    // Held at 1 by the help, so the thermometer cannot start before the help is skipped.
    if (Which_Page != 1 || Syrup_Flag != 0 || Zoom_Open != 0 || Toy_Flag != 0 ||
        Stethoscope_Flag != 0 || Thermometer_Flag != 0 || Oxygen_Flag != 0)
        return;
    // While this is set, the touch handlers leave the face turning alone.
    Tool_In_Use = true;
    ORPSound::stopEffect(Tool_Sound_Id);
    ORPSound::stopEffect(Tool_Voice_Id);
    Tool_Sound_Id = ORPSound::playEffect("all selection tool sound.m4a");
    Tool_Voice_Id = ORPSound::playEffect("I am feeling Sick.m4a");
    unschedule(&PlayArea_1::Khasi_Expression);
    engine::log("thermometer detected");

    if (Scrolling_View) Scrolling_View->SetTouchOff(true);
    SettingHide();

    reorderTools({Thermometer_Icon}, kIconFront);
    reorderTools({Stethoscope_Stand, Spray_Icon, Syrup_Spoon_Icon, Syrup_Spoon}, kToolBack);

    showLipsFrame("lips", kLipsOpen);
    Thermometer_Flag = 1;
    // A finished run leaves the index at 7; without this the next one would grow only the top line
    // and stop.
    Thermometer_Line_Index = 0;

    // A finished run also leaves both parts turned by -90 degrees at the swung place, so angle,
    // position and scale all go back to the start.
    for (ORPImage* gauge : {Thermometer_Measure, Thermometer_Red_Part}) {
        gauge->applyRotation(0);
        gauge->setPosition(design(kGaugeX, kGaugeY));
        gauge->applyScale(0);
    }
    const float w = Thermometer_Measure->fetchWidth();
    const float h = Thermometer_Measure->fetchHeight();
    for (int i = 0; i < kRedLines; ++i) {
        Thermometer_Red_Line[i]->applyScale(0);
        Thermometer_Red_Line[i]->applyPosition(w / kLineXDivisor, h / kLineDivisor[i]);
    }
    // Cancels the timed faces, which could otherwise replace the open lips during the measurement.
    // Back_To_Normal starts them again on both ways out.
    Hold_Faces();
}

void PlayArea_1::Thermometer_Drag() {
    Thermometer_Icon->setPosition(Page1_Touch);
    Thermometer_Probe->setPosition(Page1_Touch);
    // The hidden probe and target decide when the mouth is reached, not the visible icon. Until
    // they overlap, a move does nothing but carry the icon along.
    if (!Thermometer_Probe->boundingBox().intersects(Thermometer_Target->boundingBox())) return;
    fun_eyeRotateStop();
    // At 2 the move handler no longer drags, and Release_Held_Tools no longer takes a lift for a
    // drop short of the mouth.
    Thermometer_Flag = 2;
    const engine::Point mouth = design(kMouthX, kMouthY);
    Thermometer_Use->applyHidden(false);
    Thermometer_Use->setPosition(mouth);
    // The icon is left hidden at the mouth, so that it slides home from there once the measurement
    // is over.
    Thermometer_Icon->setPosition(mouth);
    Thermometer_Icon->applyHidden(true);
    // Nothing may interrupt the timed measurement.
    setTouchEnabled(false);
    // The gauge is full size after 0.3 + 0.6 = 0.9 s, just before the first tick at 1 s.
    for (ORPImage* gauge : {Thermometer_Measure, Thermometer_Red_Part}) {
        gauge->stopAllActions();
        gauge->applyAction(ORPSequence::applySequence(
            ORPDelayTime::applyDelayTime(0.3f), ORPScaleTo::applyScale(0.6f, fitX(), fitY())));
    }
    schedule(&PlayArea_1::Thermometer_Animation, 1.0f);
    if (Scrolling_View) Scrolling_View->SetTouchOff(true);
    SettingHide();
}

// Short of the mouth: the icon goes home a little slower than the other tools' 0.3 s.
void PlayArea_1::Thermometer_Release() {
    Tool_In_Use = false;
    Back_To_Normal();
    SettingShow();
    if (Scrolling_View) Scrolling_View->SetTouchOff(false);
    // Back at 0, the thermometer can be picked up again by Thermometer_Action.
    Thermometer_Flag = 0;
    const engine::Point home = design(kIconX, kIconY + static_cast<float>(Y_Offset));
    Thermometer_Icon->stopAllActions();
    Thermometer_Icon->applyAction(ORPMoveTo::applyMove(0.5f, home.x, home.y));
    showLipsFrame("lips", kLipsNormal);
}

// Each tick grows one line. Ticks one to seven move the index on and return; the eighth finds it
// at 7, ends the timer and passes on to the swing.
void PlayArea_1::Thermometer_Animation(float) {
    ORPSound::playEffect("Thermometer.m4a");
    ORPImage* line = Thermometer_Red_Line[Thermometer_Line_Index];
    line->stopAllActions();
    line->applyAction(ORPScaleTo::applyScale(0.4f, 1.0f));
    if (Thermometer_Line_Index < kRedLines - 1) {
        ++Thermometer_Line_Index;
        return;
    }
    // The eighth tick leaves the index at 7: the next start resets it.
    unschedule(&PlayArea_1::Thermometer_Animation);
    // The last line needs 0.4 s to grow, so half a second lets it finish before the gauge moves.
    scheduleOnce(&PlayArea_1::Thermometer_Animation_Stop, 0.5f);
}

void PlayArea_1::Thermometer_Animation_Stop(float) {
    const engine::Point swung = design(kSwungX, kSwungY);
    // Both parts get the same turn and move over the same time, which keeps the red bulb in place
    // on the gauge.
    for (ORPImage* gauge : {Thermometer_Measure, Thermometer_Red_Part})
        gauge->applyAction(ORPSpawn::applySpawn(engine::RotateTo::create(0.5f, kSwungAngle),
                                                ORPMoveTo::applyMove(0.5f, swung.x, swung.y)));
    // The swing takes 0.5 s, so the throbbing starts 0.1 s after it has ended.
    scheduleOnce(&PlayArea_1::Thermometer_Heartbeat_Animation, 0.6f);
}

void PlayArea_1::Thermometer_Heartbeat_Animation(float) {
    ORPSound::playEffect("i think i have fever.m4a");
    const float fit = fitAverage();
    // One throb lasts 0.5 + 0.3 + 0.3 = 1.1 s, so the two take 2.2 s before the closing call.
    auto* throb = ORPSequence::applySequence(ORPDelayTime::applyDelayTime(0.5f),
                                             ORPScaleTo::applyScale(0.3f, kThrobScale * fit),
                                             ORPScaleTo::applyScale(0.3f, fit));
    Thermometer_Red_Part->applyAction(ORPSequence::applySequence(
        ORPRepeat::applyRepeat(throb, 2),
        ORPCallFunc::create(this, &PlayArea_1::Thermometer_Heartbeat_Animation_Complete)));
}

// Undoes what the drag and the start changed, then gives the reward. Touches stay off until this
// runs, so the chain of timers and actions must always reach it.
void PlayArea_1::Thermometer_Heartbeat_Animation_Complete() {
    for (ORPImage* gauge : {Thermometer_Red_Part, Thermometer_Measure}) {
        gauge->stopAllActions();
        gauge->applyAction(ORPScaleTo::applyScale(0.5f, 0));
    }
    Thermometer_Use->applyHidden(true);
    Thermometer_Use->setPosition(design(kOffScreen, kOffScreen));
    const engine::Point home = design(kIconX, kIconY + static_cast<float>(Y_Offset));
    Thermometer_Icon->applyHidden(false);
    Thermometer_Icon->applyAction(ORPMoveTo::applyMove(0.5f, home.x, home.y));
    showLipsFrame("lips", kLipsNormal);
    // Cleared before Release_Held_Tools below, which must not find the thermometer still held.
    Thermometer_Flag = 0;

    // The two halves of Reward are called apart here, so that the panel and the touches are back
    // before the celebration starts.
    Reward_Mark(kThermometerTreatment);
    SettingShow();
    if (Scrolling_View) Scrolling_View->SetTouchOff(false);
    setTouchEnabled(true);
    Reward_Celebrate();
    Back_To_Normal();
    Tool_In_Use = false;
    // A finger lifted while touches were off may not have reached xtTouchesEnded, so any other
    // tool still marked as held is let go now.
    Release_Held_Tools();
}

void PlayArea_1::Thermometer_Hide() {}

void PlayArea_1::Help_Hide_Themometer() {
    Thermometer_Icon->applyHidden(false);
    Thermometer_Help->applyHidden(true);
    ORPActionEffects::ORPEntryAction(Skip_Button, 0.3f, Wobble);
}
