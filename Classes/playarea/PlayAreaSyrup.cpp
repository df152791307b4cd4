// The cough syrup: a first touch opens the bottle, a second tips it and pours a spoonful,
// the spoon is dragged to the mouth and drunk, which counts as treatment 1. The same objects
// play the syrup part of the help demonstration, which ends the help.

#include "GameState.h"
#include "engine/action/Rotate.h"
#include "engine/base/Log.h"
#include "kit/ORPActionEffects.h"
#include "kit/ORPActions.h"
#include "kit/ORPFrameAnimation.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPSound.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kSyrupTreatment = 1;
constexpr float kOffScreen = 10000;
constexpr float kSpoonX = 530, kSpoonY = 82;  // the panel ones plus the panel offset
constexpr float kPourX = 467, kPourY = 142;
constexpr float kBottleX = 384, kBottleY = 137;
constexpr float kCapX = 384, kCapY = 207;
constexpr float kCapAsideX = 299, kCapAsideY = 82;
constexpr float kMouthTargetX = 458, kMouthTargetY = 488;
constexpr float kTipAngle = 110;
// A full spoon at rest carries its syrup 10 units above itself: 82 + 10 = 92. During the pour the
// spoon is lifted by 50, which gives 132 + 10 = 142, the height in kPourY. Move one of these
// values and the others must follow.
constexpr float kPourRestY = 92;  // where a dropped spoon's syrup lies, plus the offset
// The syrup's place on the spoon while dragged and at the mouth, in design units.
constexpr float kPourOnSpoonDx = 62, kPourOnSpoonDy = 10;
constexpr float kPourAtMouthDx = 76, kPourAtMouthDy = 10;
constexpr float kTipLift = 50;
// Four frames at this delay last 1.2 s, and the timers that follow the pour are set to outlast or
// match it.
constexpr float kPourFrameDelay = 0.3f;
constexpr int kToolBack = 1, kSpoonFront = 100, kSyrupZ = 10, kPourZ = 101;
// The help's arrow, in design units from the spoon icon and the lips; it is parked in
// window points.
constexpr float kArrowAboveSpoon = 100, kArrowBesideLips = 100;
constexpr float kArrowParkX = 100000, kArrowParkY = 110000;
// The help's spoon and syrup beside the lips: offsets in window points, those of the
// 320 x 480 window, the only one there is.
constexpr float kPourAtLipsDx = 65, kPourAtLipsDy = 10;
constexpr float kSpoonAtLipsDx = 130;
constexpr float kPourBackX = 470, kPourBackY = 95;
constexpr int kCoughLips = 1, kNormalLips = 14;
}  // namespace

// There are two spoons at the same design point: one on the play area, which can travel to the
// mouth, and one in the panel page. They are shown by turns, so the swap should look like a single
// spoon.
void PlayArea_1::Syrup_Create() {
    const float offset = static_cast<float>(Y_Offset);
    Syrup_Spoon = ORPImage::imageAdd(this, "Syrup_Spoon.png");
    Syrup_Spoon->setPosition(design(kSpoonX, kSpoonY + offset));
    applyFit(Syrup_Spoon);
    reorderChild(Syrup_Spoon, kSyrupZ);
    Syrup_Spoon->applyHidden(true);

    Syrup_Spoon_Icon = ORPImage::imageAdd("Syrup_Spoon.png");
    Syrup_Spoon_Icon->setPosition(design(kSpoonX, kSpoonY + offset));
    applyFit(Syrup_Spoon_Icon);
    panelPageOne()->addChild(Syrup_Spoon_Icon, kSyrupZ);

    Syrup_Pour = ORPImage::imageAdd(this, "Syrup_1.png");
    Syrup_Pour->setPosition(design(kPourX, kPourY + offset));
    applyFit(Syrup_Pour);
    reorderChild(Syrup_Pour, kPourZ);
    Syrup_Pour->applyHidden(true);

    Syrup_Mouth_Drop = ORPImage::imageAdd(this, "Syrup_Mouth Drop.png");
    Syrup_Mouth_Drop->setPosition(design(kOffScreen, kOffScreen));
    applyFit(Syrup_Mouth_Drop);
    // Scaling works about the anchor, so the drop shrinks towards its lower left corner when
    // Syrup_Drinking scales it to 0.
    Syrup_Mouth_Drop->applyAnchorPoint(0.1f, 0.1f);
    reorderChild(Syrup_Mouth_Drop, kPourZ);
    Syrup_Mouth_Drop->applyHidden(true);

    // Kept hidden, it serves by its bounding box alone, which Syrup_Drag tests the spoon against.
    Syrup_Mouth_Target = ORPImage::imageAdd(this, "Thermometer_Hidden.png");
    Syrup_Mouth_Target->setPosition(design(kMouthTargetX, kMouthTargetY));
    applyFit(Syrup_Mouth_Target);
    Syrup_Mouth_Target->applyHidden(true);
}

// The cap laid aside and the syrup objects made ready: shared by the treatment and the help.
void PlayArea_1::Syrup_Open_Bottle() {
    const engine::Point aside = design(kCapAsideX, kCapAsideY + static_cast<float>(Y_Offset));
    Syrup_Cap->setPosition(aside);
    // A previous drink left the drop at scale 0; without this refit it would stay invisible the
    // next time.
    applyFit(Syrup_Mouth_Drop);
    Syrup_Mouth_Drop->applyHidden(true);
    Syrup_Pour->setPosition(design(kPourX, kPourY + static_cast<float>(Y_Offset)));
    // Syrup_Drag leaves the syrup turned by -20 degrees and anchored near its bottom. Both are
    // undone here so that the new pour lies level and centred on its point.
    Syrup_Pour->applyRotation(0);
    Syrup_Pour->applyAnchorPoint(0.5f, 0.5f);
}

// Syrup_Flag holds the stage of the treatment: 1 cap off, 2 bottle tipping, 3 pouring, 4 spoon
// full and free to be taken, 6 at the mouth, 7 drinking, then 0 again. The guard stands before
// Tool_In_Use is set, so a refused touch does not leave the tool marked as held.
void PlayArea_1::Syrup_Action() {
    if (Which_Page != 1 || Zoom_Open != 0 || Toy_Flag != 0 || Oxygen_Flag != 0) return;
    Tool_In_Use = true;
    ORPSound::stopEffect(Tool_Voice_Id);
    Tool_Voice_Id = ORPSound::playEffect("Syrup bottle_Cap.m4a");
    engine::log("Syrup detected");
    if (Scrolling_View) Scrolling_View->SetTouchOff(true);
    SettingHide();
    Syrup_Flag = 1;
    Hold_Faces();

    reorderTools({Thermometer_Icon, Stethoscope_Stand, Spray_Icon}, kToolBack);
    reorderTools({Syrup_Spoon_Icon, Syrup_Spoon}, kSpoonFront);
    Syrup_Open_Bottle();
}

// The bottle tips over the spoon, which rises to meet it.
void PlayArea_1::Syrup_Tip_Bottle() {
    Syrup_Spoon->applyHidden(false);
    Syrup_Spoon_Icon->applyHidden(true);
    const float lift = kTipLift * fitY();
    const engine::Point bottle = Syrup_Bottle->fetchPosition();
    // The panel offset is taken out of the bottle's height, while the spoon keeps its own. From
    // rest at 137 plus the offset, the bottle ends at 137 + 50 = 187 design units.
    Syrup_Bottle->applyAction(ORPSpawn::applySpawn(
        engine::RotateTo::create(0.5f, kTipAngle),
        ORPMoveTo::applyMove(0.5f, bottle.x,
                             bottle.y + lift - static_cast<float>(Y_Offset) * fitY())));
    const engine::Point spoon = Syrup_Spoon->fetchPosition();
    // The goal is measured from where the spoon is now. It must be at rest at its home point, or
    // the lift adds to whatever height it already has.
    Syrup_Spoon->applyAction(ORPMoveTo::applyMove(0.5f, spoon.x, spoon.y + lift));
}

void PlayArea_1::Syrup_Pour_Frames() {
    Syrup_Frames = {"Syrup_1.png", "Syrup_2.png", "Syrup_3.png", "Syrup_4.png"};
    Syrup_Pour->applyHidden(false);
    // The last pour left the fourth picture showing, so the first is put back before the frames
    // start.
    Syrup_Pour->imageChange("Syrup_1.png");
    // If no animation can be made, the first picture simply stays. The callers move on by timers
    // and not by the animation's end, so the treatment still goes forward.
    if (auto* pour = ORPFrameAnimation::applyFrame(kPourFrameDelay, frameNames(Syrup_Frames)))
        Syrup_Pour->applyAction(pour);
}

// The bottle stands up again and the cap goes back on.
void PlayArea_1::Syrup_Close_Bottle() {
    const float offset = static_cast<float>(Y_Offset);
    const engine::Point bottle = design(kBottleX, kBottleY + offset);
    const engine::Point cap = design(kCapX, kCapY + offset);
    // The tipping action must go first, or two moves and two turns could steer the bottle at once.
    Syrup_Bottle->stopAllActions();
    Syrup_Bottle->applyAction(ORPSpawn::applySpawn(engine::RotateTo::create(0.3f, 0),
                                                   ORPMoveTo::applyMove(0.3f, bottle.x, bottle.y)));
    // The cap waits the 0.3 s the bottle needs to stand up, then is placed in a move of no length,
    // so it appears on the neck instead of sliding there.
    Syrup_Cap->applyAction(ORPSequence::applySequence(ORPDelayTime::applyDelayTime(0.3f),
                                                      ORPMoveTo::applyMove(0, cap.x, cap.y)));
}

void PlayArea_1::Syrup_Tip() {
    Syrup_Flag = 2;
    Syrup_Tip_Bottle();
    // Tipping takes 0.5 s; the extra 0.1 s lets the bottle come to rest before syrup shows.
    scheduleOnce(&PlayArea_1::Syrup_animation, 0.6f);
}

void PlayArea_1::Syrup_animation(float) {
    ORPSound::playEffect("syrup bottle - syrup in spoon.m4a");
    Syrup_Pour_Frames();
    Syrup_Flag = 3;
    // The frames need 4 x 0.3 = 1.2 s, which leaves the full spoon 0.4 s on view before the bottle
    // goes back.
    scheduleOnce(&PlayArea_1::Syrup_Animation_Complete, 1.6f);
}

void PlayArea_1::Syrup_Animation_Complete(float) {
    Syrup_Close_Bottle();
    Syrup_Flag = 4;
    showLipsFrame("cough_lips", kCoughLips);
    unschedule(&PlayArea_1::Syrup_animation);
    unschedule(&PlayArea_1::Syrup_Animation_Complete);
}

void PlayArea_1::Syrup_Drag() {
    // Repeated on every move because Syrup_Release restores the normal lips, and a spoon taken up
    // again needs the cough lips back.
    showLipsFrame("cough_lips", kCoughLips);
    Syrup_Pour->setPosition(
        {Touch_Location.x - kPourOnSpoonDx * fitX(), Touch_Location.y + kPourOnSpoonDy * fitY()});
    Syrup_Spoon->setPosition(Touch_Location);
    if (!Syrup_Spoon->boundingBox().intersects(Syrup_Mouth_Target->boundingBox())) return;
    // On contact the finger loses the spoon: spoon, syrup and drop take fixed places at the mouth,
    // so the drinking looks the same from whichever side the spoon came.
    Syrup_Pour->setPosition(design(393, 497));
    Syrup_Pour->applyAnchorPoint(0.5f, 0.1f);
    Syrup_Spoon->setPosition(design(456, 502));
    Syrup_Mouth_Drop->setPosition(design(354, 483));
    const engine::Point spoon = Syrup_Spoon->fetchPosition();
    Syrup_Spoon->applyAction(engine::RotateTo::create(0.5f, -10));
    // The goal is taken from the spoon's new place. In design units the syrup slides from (393,
    // 497) to (456 - 76, 502 - 10) = (380, 492) while it tilts.
    Syrup_Pour->applyAction(
        ORPSpawn::applySpawn(ORPMoveTo::applyMove(0.5f, spoon.x - kPourAtMouthDx * fitX(),
                                                  spoon.y - kPourAtMouthDy * fitY()),
                             engine::RotateTo::create(0.5f, -20)));
    Syrup_Flag = 6;
    // This runs beside the slide above. The syrup hides at 0.5 s, as the slide ends and the drop
    // appears, so one seems to turn into the other.
    Syrup_Pour->applyAction(
        ORPSequence::applySequence(ORPDelayTime::applyDelayTime(0.5f), ORPHide::create()));
    Syrup_Mouth_Drop->applyAction(
        ORPSequence::applySequence(ORPDelayTime::applyDelayTime(0.5f), ORPShow::create(),
                                   ORPCallFunc::create(this, &PlayArea_1::Syrup_Drinking)));
    // Nothing may interrupt the drinking.
    setTouchEnabled(false);
    if (Scrolling_View) Scrolling_View->SetTouchOff(true);
    SettingHide();
}

// Dropped short of the mouth: the spoon keeps its syrup and can be taken again.
void PlayArea_1::Syrup_Release() {
    Tool_In_Use = false;
    Back_To_Normal();
    SettingShow();
    // Back to the full-spoon stage, so neither the bottle nor the pour has to be gone through
    // again.
    Syrup_Flag = 4;
    showLipsFrame("lips", kNormalLips);
    const float offset = static_cast<float>(Y_Offset);
    const engine::Point spoon = design(kSpoonX, kSpoonY + offset);
    Syrup_Spoon->applyAction(ORPMoveTo::applyMove(0.3f, spoon.x, spoon.y));
    const engine::Point pour = design(kPourX, kPourRestY + offset);
    // Whatever still runs on the syrup is stopped, so it travels home with the spoon in the same
    // 0.3 s.
    Syrup_Pour->stopAllActions();
    Syrup_Pour->applyAnchorPoint(0.5f, 0.5f);
    Syrup_Pour->applyAction(ORPMoveTo::applyMove(0.3f, pour.x, pour.y));
}

// Called by the drop's own sequence once it is shown. The drop shrinks for 1.0 s; the spoon waits
// that long at the mouth, goes home in 0.2 s and then calls Syrup_Tool_Completed, which finishes
// the treatment.
void PlayArea_1::Syrup_Drinking() {
    ORPSound::playEffect("syrup slurp.m4a");
    ORPSound::playEffect("Uaahh.m4a");
    Syrup_Mouth_Drop->stopAllActions();
    Syrup_Mouth_Drop->applyAction(ORPSequence::applySequence(
        ORPScaleTo::applyScale(1.0f, 0), ORPCallFunc::create(this, &PlayArea_1::Syrup_NotTasty)));
    const engine::Point home = design(kSpoonX, kSpoonY + static_cast<float>(Y_Offset));
    // Ends the tilt begun in Syrup_Drag, so the turn back to 0 has the spoon to itself.
    Syrup_Spoon->stopAllActions();
    Syrup_Spoon->applyAction(
        ORPSequence::applySequence(ORPDelayTime::applyDelayTime(1.0f),
                                   ORPSpawn::applySpawn(engine::RotateTo::create(0.2f, 0),
                                                        ORPMoveTo::applyMove(0.2f, home.x, home.y)),
                                   ORPCallFunc::create(this, &PlayArea_1::Syrup_Tool_Completed)));
    Syrup_Flag = 7;
}

void PlayArea_1::Syrup_Tool_Completed() {
    showLipsFrame("lips", kNormalLips);
    // The spoon has just reached home, where the panel's copy stands, so the two can change places
    // here. Both must be switched together, or two spoons or none would show.
    Syrup_Spoon_Icon->applyHidden(false);
    Syrup_Spoon->applyHidden(true);
    Syrup_Flag = 0;
    setTouchEnabled(true);
    if (Scrolling_View) Scrolling_View->SetTouchOff(false);
    SettingShow();
    Reward_Mark(kSyrupTreatment);
    Back_To_Normal();
    Reward_Celebrate();
    Release_Held_Tools();
}

void PlayArea_1::Syrup_NotTasty() {}

// The help is a chain of timers: cap aside, tip after 0.1 s, pour 0.6 s later, then the trip to
// the lips 1.2 s after that. It uses the treatment's drawing steps but neither sets Syrup_Flag nor
// counts a treatment.
void PlayArea_1::Help_Syrup(float) {
    Syrup_Open_Bottle();
    scheduleOnce(&PlayArea_1::Help_Syrup_bottle, 0.1f);
}

void PlayArea_1::Help_Syrup_bottle(float) {
    ORPActionEffects::ORPEntryAction(Skip_Button, 0.3f, Wobble);
    Syrup_Tip_Bottle();  // Syrup_Flag stays 0: the help only shows the pour
    scheduleOnce(&PlayArea_1::Help_Syrup_animation, 0.6f);
}

void PlayArea_1::Help_Syrup_animation(float) {
    Syrup_Pour_Frames();
    Hint_Arrow->stopAllActions();
    Hint_Arrow->setPosition(design(kOffScreen, kOffScreen));
    // Exactly the length of the four pour frames, where the treatment allows 1.6 s.
    scheduleOnce(&PlayArea_1::Help_Syrup_Bottle_Position, 1.2f);
}

void PlayArea_1::Help_Syrup_Bottle_Position(float) {
    const float offset = static_cast<float>(Y_Offset);
    ORPActionEffects::ORPEntryAction(Skip_Button, 0.3f, Wobble);
    const engine::Point icon = Syrup_Spoon_Icon->fetchPosition();
    const engine::Point lips = Lips->fetchPosition();
    const engine::Point aboveSpoon{icon.x, icon.y + (kArrowAboveSpoon + offset) * fitY()};
    const engine::Point besideLips{lips.x - kArrowBesideLips * fitX(), lips.y};
    Hint_Arrow->applyHidden(false);
    // The arrow reaches the spoon at 1.0 s and the lips at 2.0 s, the moment spoon and syrup set
    // off along the way it showed. It is hidden before being parked, so the jump is not seen.
    Hint_Arrow->applyAction(ORPSequence::applySequence(
        ORPDelayTime::applyDelayTime(0.5f),
        ORPSpawn::applySpawn(engine::RotateTo::create(0.5f, 0),
                             ORPMoveTo::applyMove(0.5f, aboveSpoon.x, aboveSpoon.y)),
        ORPSpawn::applySpawn(engine::RotateTo::create(1.0f, 270),
                             ORPMoveTo::applyMove(1.0f, besideLips.x, besideLips.y)),
        ORPHide::create(), ORPMoveTo::applyMove(0, kArrowParkX, kArrowParkY)));

    Syrup_Close_Bottle();

    const engine::Point pourBack = design(kPourBackX, kPourBackY + offset);
    // Syrup leaves at 2.0 s, arrives at 3.0 s and hides as if drunk. Its way back is made unseen
    // and leaves it near the spoon's home, ready for a later pour.
    Syrup_Pour->applyAction(ORPSequence::applySequence(
        ORPDelayTime::applyDelayTime(2.0f),
        ORPMoveTo::applyMove(1.0f, lips.x + kPourAtLipsDx, lips.y + kPourAtLipsDy),
        ORPHide::create(), ORPMoveTo::applyMove(1.0f, pourBack.x, pourBack.y)));
    const engine::Point spoonHome = design(kSpoonX, kSpoonY + offset);
    // Setting off with the syrup, the spoon is home at 2.0 + 1.0 + 1.0 = 4.0 s. SkipAction stands
    // last in the sequence so that the help ends after the spoon is home and hidden.
    Syrup_Spoon->applyAction(ORPSequence::applySequence(
        ORPDelayTime::applyDelayTime(2.0f),
        ORPMoveTo::applyMove(1.0f, lips.x + kSpoonAtLipsDx, lips.y),
        ORPMoveTo::applyMove(1.0f, spoonHome.x, spoonHome.y), ORPHide::create(),
        ORPCallFuncO::create(this, &PlayArea_1::SkipAction, nullptr)));
    // The 4.0 s must equal the spoon's whole journey above, so that the panel's spoon appears just
    // as the travelling one hides.
    Syrup_Spoon_Icon->applyAction(
        ORPSequence::applySequence(ORPDelayTime::applyDelayTime(4.0f), ORPShow::create()));
}
