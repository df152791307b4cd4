// The eye dropper: dragged from panel page 2 to a shadow above one eye, it turns over and
// hangs there; three touches squeeze three drops while the eye's redness fades, and it flies
// home. The left eye comes first, the right one in a second use; both count as treatment 6.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/base/Log.h"
#include "kit/ORPActions.h"
#include "kit/ORPFrameAnimation.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPSound.h"
#include "kit/ORPTimer.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kDropperTreatment = 6;
constexpr int kDragging = 1;
constexpr int kFirstSqueeze = 2, kSecondSqueeze = 4, kThirdSqueeze = 6;
constexpr int kEyeUntreated = 0, kEyeUnderTreatment = 1, kEyeTreated = 2, kEyeRewarded = 10;
constexpr float kOffScreen = 10000;
constexpr float kLeftEyeX = 282, kRightEyeX = 404, kEyeShadowY = 672;
constexpr float kDropStartY = 572;
constexpr float kIconX = 384, kIconY = 142;  // plus the panel offset
constexpr int kToolBack = 1, kDropperFront = 2;
constexpr float kReleaseSeconds = 0.3f;
// Design units above the finger (dragging) and above the icon (at the start).
constexpr float kProbeAboveFinger = 60, kProbeAboveIcon = 30;
constexpr float kArrowAboveIcon = 80, kArrowBesideEye = 100;
constexpr float kNormalDelay = 1.0f, kEyeResumeDelay = 0.8f;
// The dropper turns over to drip and back upright to go home; the turns are relative.
constexpr float kTurnOver = -180, kTurnUpright = 180, kFlySeconds = 0.5f;
constexpr float kHangFrameSeconds = 0.5f, kSqueezeFrameSeconds = 0.9f;
constexpr float kNextSqueezeDelay = 1.8f, kHomeDelay = 1.8f, kHideDelay = 2.5f;
constexpr float kRednessGoneDelay = 1.8f;
constexpr int kRednessStep = 70;  // opacity each of the first two drops takes away
// The drop's fall, in design units below the dropper, and its timing.
constexpr float kDropWait = 0.9f, kDropFallSeconds = 0.3f, kDropSplashSeconds = 0.3f;
constexpr float kDropBelow = 100, kDropSplashBelow = 120;
constexpr float kDropScale = 1.2f, kDropGoneScale = 0.00000001f, kDropSnapSeconds = 0.001f;

struct SqueezeStep {
    int flag;
    std::array<const char*, 3> frames;
};
constexpr std::array<SqueezeStep, 3> kSqueezes = {{
    {kFirstSqueeze, {"Dropper_Anim_7.png", "Dropper_Anim_6.png", "Dropper_Anim_5.png"}},
    {kSecondSqueeze, {"Dropper_Anim_5.png", "Dropper_Anim_4.png", "Dropper_Anim_3.png"}},
    {kThirdSqueeze, {"Dropper_Anim_3.png", "Dropper_Anim_2.png", "Dropper_Anim_1.png"}},
}};

// The eye whose flag says it is under treatment, with its redness; none when neither is.
struct TreatedEye {
    int32_t* flag = nullptr;
    ORPImage* redness = nullptr;
};
TreatedEye eyeUnderTreatment(PlayArea_1& room) {
    if (room.Eye_Drop_Left == kEyeUnderTreatment) return {&room.Eye_Drop_Left, room.Eye_Injury_L};
    if (room.Eye_Drop_Right == kEyeUnderTreatment) return {&room.Eye_Drop_Right, room.Eye_Injury_R};
    return {};
}

engine::Action* framesOnce(const std::array<const char*, 3>& files) {
    return ORPFrameAnimation::applyFrame(
        kSqueezeFrameSeconds,
        PlayArea_1::frameNames(std::vector<std::string>(files.begin(), files.end())));
}
}  // namespace

void PlayArea_1::Dropper_Create() {
    const engine::Point parked = design(kOffScreen, kOffScreen);
    Drop = ORPImage::imageAdd(this, "Drop.png");
    applyFit(Drop);
    Drop->setPosition(parked);

    Dropper_Use = ORPImage::imageAdd(this, "Dropper_Anim_7.png");
    applyFit(Dropper_Use);
    Dropper_Use->setPosition(parked);
    Dropper_Use->applyHidden(true);

    // It follows the icon, so it is hit in page 2's space as the icon is.
    Dropper_Probe = ORPImage::imageAdd("Drop.png");
    applyFit(Dropper_Probe);
    Dropper_Probe->applyHidden(true);
    Tool_Page[1]->addChild(Dropper_Probe);

    Dropper_Shadow = ORPImage::imageAdd(this, "Dropper_Shadow.png");
    Dropper_Shadow->setPosition(design(kLeftEyeX, kEyeShadowY));
    applyFit(Dropper_Shadow);
    Dropper_Shadow->applyHidden(true);
}

// A use under way refuses a new one too: the icon's press still watches the icon's place on
// the panel, and starting over from there mid-use would leave both eyes "under treatment",
// so the treatment could never be rewarded.
void PlayArea_1::Dropper_Action(engine::Ref*) {
    if (Which_Page != 2 || Toothpaste_Flag != 0 || Zoom_Open != 0 || Cream_Flag != 0 ||
        Toy_Flag != 0 || Oxygen_Flag != 0 || Dropper_Flag != 0)
        return;
    ORPSound::playEffect("all selection tool sound.m4a");
    engine::log("Dropper detected");
    Scrolling_View->SetTouchOff(true);
    SettingHide();
    Dropper_Flag = kDragging;
    reorderTools({Cream_Icon, Brush_Icon}, kToolBack);
    reorderTools({Dropper_Icon}, kDropperFront);
    const engine::Point icon = Dropper_Icon->position();
    Dropper_Probe->setPosition(icon.x, icon.y + kProbeAboveIcon * fitY());
    if (Left_Eye_Done) Dropper_Shadow->setPosition(design(kRightEyeX, kEyeShadowY));
    if (Eye_Drop_Left != kEyeUntreated && Eye_Drop_Right != kEyeUntreated) return;

    Dropper_Shadow->applyHidden(false);
    const engine::Point eye = (Eye_Drop_Left == kEyeUntreated ? Eyeball_L : Eyeball_R)->position();
    pointToolArrow({icon.x, icon.y + kArrowAboveIcon * fitY()},
                   {eye.x - kArrowBesideEye * fitX(), eye.y});
}

void PlayArea_1::Dropper_Drag() {
    Dropper_Icon->setPosition(Page2_Touch);
    Dropper_Probe->setPosition(Page2_Touch.x, Page2_Touch.y + kProbeAboveFinger * fitY());
    Dropper_Use->setPosition(Touch_Location);
    if (!Dropper_Probe->boundingBox().intersects(Dropper_Shadow->boundingBox())) return;
    if (Eye_Drop_Left == kEyeUntreated && !Left_Eye_Done) {
        Left_Eye_Done = true;
        Eye_Drop_Left = kEyeUnderTreatment;
        Dropper_Reach_Eye(kLeftEyeX);
    } else if (Eye_Drop_Right == kEyeUntreated && Left_Eye_Done) {
        Eye_Drop_Right = kEyeUnderTreatment;
        Dropper_Reach_Eye(kRightEyeX);
    }
}

void PlayArea_1::Dropper_Reach_Eye(float eyeX) {
    Dropper_Shadow->applyHidden(true);
    Indication_Hide();
    Tool_In_Use = true;
    Tool_Face(&PlayArea_1::tiredExpression);
    Scrolling_View->SetTouchOff(true);
    Dropper_Use->imageChange("Dropper_Anim_7.png");
    Dropper_Icon->applyHidden(true);
    Dropper_Use->applyHidden(false);
    // The turns are relative: a squeeze during the last flight cut its turn short, and
    // every later use would hang tilted.
    Dropper_Use->applyRotation(0);
    const engine::Point over = design(eyeX, kEyeShadowY);
    Dropper_Use->applyAction(
        ORPSpawn::applySpawn(ORPRotateTo::applyRotate(kFlySeconds, kTurnOver),
                             ORPMoveTo::applyMove(kFlySeconds, over.x, over.y)));
    Drop->applyScale(0);
    Drop->setPosition(design(eyeX, kDropStartY));
    Dropper_Flag = kFirstSqueeze;
    if (auto* hang = ORPFrameAnimation::applyFrame(
            kHangFrameSeconds, frameNames({"Dropper_Anim_7.png", "Dropper_Anim_8.png"})))
        Dropper_Use->applyAction(ORPRepeatForever::applyRepeatForever(hang));
}

void PlayArea_1::Dropper_Squeeze() {
    const auto step =
        std::find_if(kSqueezes.begin(), kSqueezes.end(),
                     [this](const SqueezeStep& squeeze) { return squeeze.flag == Dropper_Flag; });
    if (step == kSqueezes.end()) return;
    Tool_In_Use = true;
    Dropper_Use->stopAllActions();
    if (engine::Action* frames = framesOnce(step->frames)) Dropper_Use->applyAction(frames);
    Dropper_Drip();
    switch (step->flag) {
        case kFirstSqueeze:
            unschedule(&PlayArea_1::fun_eyeResume);
            break;
        case kSecondSqueeze:
            ORPSound::playEffect("this eye drops are helping.m4a");
            break;
        default:
            Dropper_Last_Squeeze();
            break;
    }
    Dropper_Flag = step->flag + 1;
    if (step->flag == kThirdSqueeze)
        scheduleOnce(&PlayArea_1::Dropper_Hide, kHideDelay);
    else
        scheduleOnce(&PlayArea_1::Dropper_Flag_Set, kNextSqueezeDelay);
}

void PlayArea_1::Dropper_Drip() {
    const engine::Point at = Dropper_Use->position();
    const float below = at.y - kDropBelow * fitY();
    const float splash = at.y - kDropSplashBelow * fitY();
    const float k = fitAverage();
    Drop->applyAction(
        ORPSequence::applySequence(ORPDelayTime::applyDelayTime(kDropWait),
                                   ORPMoveTo::applyMove(kDropFallSeconds, at.x, below),
                                   ORPScaleTo::applyScale(kDropSnapSeconds, kDropScale * k),
                                   ORPCallFunc::create(this, &PlayArea_1::Dropper_Sound),
                                   ORPMoveTo::applyMove(kDropSplashSeconds, at.x, splash),
                                   ORPScaleTo::applyScale(kDropSplashSeconds, kDropGoneScale * k),
                                   ORPMoveTo::applyMove(kDropSnapSeconds, at.x, below)));
}

void PlayArea_1::Dropper_Last_Squeeze() {
    const TreatedEye eye = eyeUnderTreatment(*this);
    if (eye.flag) {
        *eye.flag = kEyeTreated;
        eye.redness->applyAction(ORPSequence::applySequence(
            ORPDelayTime::applyDelayTime(kRednessGoneDelay), ORPFadeOut::applyFadeOut(0)));
    }
    const engine::Point home = design(kIconX, kIconY);
    Dropper_Use->applyAction(ORPSequence::applySequence(
        ORPDelayTime::applyDelayTime(kHomeDelay),
        ORPSpawn::applySpawn(ORPRotateTo::applyRotate(kFlySeconds, kTurnUpright),
                             ORPMoveTo::applyMove(kFlySeconds, home.x, home.y))));
    scheduleOnce(&PlayArea_1::NormalExpression, kNormalDelay);
}

void PlayArea_1::Dropper_Sound() {
    ORPSound::playEffect("drop.m4a");
}

// Opacity is 8-bit: the step is taken in int and stops at nothing rather than wrapping.
void PlayArea_1::Dropper_Flag_Set(float) {
    ++Dropper_Flag;
    const TreatedEye eye = eyeUnderTreatment(*this);
    if (!eye.redness) return;
    eye.redness->stopAllActions();
    const int level = std::max(0, static_cast<int>(eye.redness->opacity()) - kRednessStep);
    eye.redness->setOpacity(static_cast<uint8_t>(level));
}

void PlayArea_1::Dropper_Hide(float) {
    Tool_In_Use = false;
    Random_Faces();
    Dropper_Use->applyHidden(true);
    Dropper_Flag = 0;
    Dropper_Icon->applyHidden(false);
    Dropper_Icon->setPosition(design(kIconX, kIconY + static_cast<float>(Y_Offset)));
    Scrolling_View->SetTouchOff(false);
    SettingShow();
    unschedule(&PlayArea_1::fun_eyeResume);
    scheduleOnce(&PlayArea_1::fun_eyeResume, kEyeResumeDelay);
    if (Eye_Drop_Left == kEyeTreated && Eye_Drop_Right == kEyeTreated) {
        Reward(kDropperTreatment);
        Eye_Drop_Left = kEyeRewarded;
        Eye_Drop_Right = kEyeRewarded;
    }
}

void PlayArea_1::Dropper_Release() {
    Indication_Hide();
    Tool_In_Use = false;
    Dropper_Flag = 0;
    const engine::Point home = design(kIconX, kIconY + static_cast<float>(Y_Offset));
    Dropper_Icon->applyAction(ORPMoveTo::applyMove(kReleaseSeconds, home.x, home.y));
    Dropper_Shadow->applyHidden(true);
    Scrolling_View->SetTouchOff(false);
    SettingShow();
}
