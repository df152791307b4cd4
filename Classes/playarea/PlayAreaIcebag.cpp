// The ice bag: dragged from panel page 3 onto the patient's hot forehead, it rests there for
// 5 s with the room's touches off while the fever rises away and the fever mark fades; then
// it goes home and the patient says it is X-ray time. The first time counts as treatment 10;
// later uses can be carried about but no longer meet the forehead.

#include "GameState.h"
#include "engine/base/Log.h"
#include "kit/ORPActions.h"
#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kIcebagTreatment = 10;
constexpr int kIdle = 0, kDragging = 1, kOnForehead = 2, kReturning = 3;
constexpr float kOffScreen = 10000;
constexpr float kHomeX = 485, kHomeY = 90;  // plus the panel offset
constexpr float kForeheadX = 348, kForeheadY = 655;
constexpr float kFeverX = 350, kFeverY = 610;
constexpr float kRestBelowForehead = 30;  // design units
constexpr int kBagZ = 10;
constexpr int kNailcutterBack = 1;
constexpr float kOnForeheadSeconds = 5.0f;
constexpr float kFeverFadeSeconds = 6.0f;
constexpr float kReturnSeconds = 0.3f;
// The arrow runs from above the icon to beside the forehead, design units.
constexpr float kArrowAboveIcon = 150, kArrowBesideForehead = 100;

// The bag goes home and hides; Shake_MenuHide follows at its end.
engine::FiniteTimeAction* bagHome(PlayArea_1* room) {
    const engine::Point home =
        PlayArea_1::design(kHomeX, kHomeY + static_cast<float>(room->Y_Offset));
    return ORPSequence::applySequence(ORPMoveTo::applyMove(kReturnSeconds, home.x, home.y),
                                      ORPHide::create(),
                                      ORPCallFunc::create(room, &PlayArea_1::Shake_MenuHide));
}
}  // namespace

void PlayArea_1::Shake_Create() {
    Icebag_Use = ORPImage::imageAdd("Tempchar-On-Head.png");
    Icebag_Use->setPosition(design(kHomeX, kHomeY + static_cast<float>(Y_Offset)));
    applyFit(Icebag_Use);
    addChild(Icebag_Use, kBagZ);
    Icebag_Use->applyHidden(true);

    Icebag_Target = ORPImage::imageAdd(this, "nail_intersect.png");
    Icebag_Target->setPosition(design(kForeheadX, kForeheadY));
    applyFit(Icebag_Target);
    Icebag_Target->applyHidden(true);

    Icebag_Probe = ORPImage::imageAdd(this, "nail_intersect.png");
    applyFit(Icebag_Probe);
    Icebag_Probe->applyHidden(true);

    const engine::Point fever = design(kFeverX, kFeverY);
    Fever_Particle = ORPParticle::particleAdd(this, "temprature_particle.plist", fever.x, fever.y);
    applyFit(Fever_Particle);
    Fever_Particle->stopSystem();
}

void PlayArea_1::Shake_Action(engine::Ref*) {
    if (Which_Page != 3 || Zoom_Open != 0 || Injection_Flag != 0 || Design_Menu_Open != 0 ||
        Toy_Flag != 0 || Plaster_Flag != 0 || Oxygen_Flag != 0)
        return;
    ORPSound::playEffect("all selection tool sound.m4a");
    engine::log("Shake detected");
    Scrolling_View->SetTouchOff(true);
    SettingHide();
    Shake_Flag = kDragging;
    reorderTools({Nailcutter_Icon}, kNailcutterBack);
    Icebag_Icon->applyHidden(true);
    Icebag_Use->applyHidden(false);
    Icebag_Use->setPosition(design(kHomeX, kHomeY + static_cast<float>(Y_Offset)));
    if (Icebag_Done) return;  // the forehead is cool now: nothing to point at
    Indication_Hide();
    const engine::Point icon = Icebag_Icon->fetchPosition();
    const engine::Point forehead = Icebag_Target->fetchPosition();
    pointToolArrow({icon.x, icon.y + kArrowAboveIcon * fitY()},
                   {forehead.x - kArrowBesideForehead * fitX(), forehead.y});
}

void PlayArea_1::Shake_Drag() {
    Icebag_Probe->setPosition(Touch_Location);
    Icebag_Use->setPosition(Touch_Location);
    if (Icebag_Done || !Icebag_Probe->boundingBox().intersects(Icebag_Target->boundingBox()))
        return;
    Indication_Hide();
    Tool_In_Use = true;
    Tool_Face(&PlayArea_1::WeiredExpression);

    Icebag_Sound_Id = ORPSound::playEffect("ice bag.m4a", true);
    Shake_Flag = kOnForehead;
    Icebag_Reward_Pending = true;
    const engine::Point forehead = Icebag_Target->fetchPosition();
    Icebag_Use->setPosition(forehead.x, forehead.y - kRestBelowForehead * fitY());
    Fever_Particle->resetSystem();
    Fever_Mark->applyAction(ORPFadeOut::applyFadeOut(kFeverFadeSeconds));

    scheduleOnce(&PlayArea_1::Shake_Action_Finish, kOnForeheadSeconds);
    Icebag_Done = true;
    // Nothing may lift the bag before its time.
    setTouchEnabled(false);
}

void PlayArea_1::Shake_Action_Finish(float) {
    ORPSound::stopEffect(Icebag_Sound_Id);
    Icebag_Use->stopAllActions();
    Icebag_Use->applyAction(bagHome(this));
    Fever_Particle->stopSystem();
    Shake_Flag = kReturning;
}

void PlayArea_1::Shake_MenuHide() {
    // Only the way back from the forehead had the room's touches off.
    const bool fromForehead = Shake_Flag == kReturning;
    Tool_In_Use = false;
    Back_To_Normal();
    Icebag_Icon->setPosition(design(kHomeX, kHomeY + static_cast<float>(Y_Offset)));
    Icebag_Icon->applyHidden(false);
    Shake_Flag = kIdle;
    Icebag_Use->setPosition(design(kOffScreen, kOffScreen));
    setTouchEnabled(true);
    Scrolling_View->SetTouchOff(false);
    SettingShow();
    if (Icebag_Done && Icebag_Reward_Pending) {
        Reward_Celebrate();
        ORPSound::playEffect("x ray time.m4a");
        Icebag_Reward_Pending = false;
        Fever_Mark->applyHidden(true);
        Reward_Mark(kIcebagTreatment);
    }
    if (fromForehead) Release_Held_Tools();
}

void PlayArea_1::Shake_Release() {
    Indication_Hide();
    Tool_In_Use = false;
    Scrolling_View->SetTouchOff(false);
    SettingShow();
    Icebag_Use->stopAllActions();
    Icebag_Use->applyAction(bagHome(this));
}
