// The X-ray viewer: a frame dragged from panel page 3 over the patient. Inside its window
// the scene is see-through and the patient's bone shows: a snapshot of the room covers the
// screen above the bone, with the window's shape punched out of its alpha. Held over the
// fracture the viewer snaps onto it; a tap joins the bone, the viewer returns and the
// plaster belt comes in; that counts as treatment 11.

#include <array>

#include "GameState.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/render/Blend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "kit/ORPActions.h"
#include "kit/ORPButton.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPSound.h"
#include "kit/ORPTimer.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kXrayTreatment = 11;
// Xray_Flag's path: Xray_Action sets moving, Xray_Move sets found once the finger enters the box,
// Xray_Tap_Fracture sets tapped, and Xray_Hide returns it to idle.
constexpr int kIdle = 0, kMoving = 1, kFractureFound = 2, kFractureTapped = 3;
constexpr float kOffScreen = 10000;
constexpr float kHiddenFar = 100000, kHiddenFarther = 1000000;  // window points
constexpr float kViewerHomeX = 713, kViewerHomeY = 206;
// The finger holds the viewer 95% of the way across, so the window's middle lies left of the
// finger by 0.45 of the picture's width. That is why the box the finger must reach, x 400 to 460,
// is to the right of the fracture at x 269.
constexpr float kViewerAnchorX = 0.95f, kViewerAnchorY = 0.5f;
constexpr float kFractureX = 269, kFractureY = 331;
constexpr float kSnapX = 268, kSnapY = 333;
// The finger finds the fracture inside this box, design units, bounds excluded.
constexpr float kFoundLeft = 400, kFoundRight = 460, kFoundBottom = 320, kFoundTop = 380;
constexpr int kViewerZ = 101, kWindowZ = -1, kBoneZ = 25;
constexpr int kNailcutterBack = 1;
// The snapshot's stacking: the bone under the cover, what must stay on top above it.
constexpr int kBoneUnderZ = 2, kCoverZ = 3, kBigToyZ = 5, kFrontPartZ = 6, kPanelBgZ = 7,
              kDropperZ = 10, kSettingZ = 100;
constexpr float kReturnSeconds = 0.3f, kTappedReturnDelay = 1.0f;
// The arrow bobs over the fracture, design units above it.
constexpr float kArrowLow = 90, kArrowHigh = 100, kArrowBobSeconds = 0.5f;
constexpr float kWobbleWide = 1.1f, kWobbleNarrow = 0.9f;
constexpr float kWobbleShort = 0.1f, kWobbleLong = 0.2f;
constexpr engine::Color4F kOpaqueBlack{0, 0, 0, 1};

// Where each patient's bone lies, patient 1 first.
constexpr std::array<engine::Point, 4> kBoneAt = {{{369, 466}, {366, 478}, {366, 509}, {368, 470}}};

// Patients 1 to 3 give 0 to 2; any other number gives 3, so the lookup in kBoneAt stays inside its
// four entries. For example 2 gives {366, 478} and 4 gives {368, 470}.
int patientIndex() {
    return Character_Selected >= 1 && Character_Selected <= 3 ? Character_Selected - 1 : 3;
}

bool insideFractureBox(engine::Point at) {
    const engine::Point low = PlayArea_1::design(kFoundLeft, kFoundBottom);
    const engine::Point high = PlayArea_1::design(kFoundRight, kFoundTop);
    return at.x > low.x && at.x < high.x && at.y > low.y && at.y < high.y;
}

// Wider, taller, wider, taller, then back to the fitted scale.
engine::FiniteTimeAction* wobble() {
    // The five steps take 0.1 + 0.2 + 0.1 + 0.2 + 0.1 = 0.7 seconds.
    const float fx = PlayArea_1::fitX(), fy = PlayArea_1::fitY();
    return ORPSequence::applySequence(
        ORPScaleTo::applyScale(kWobbleShort, kWobbleWide * fx, kWobbleNarrow * fy),
        ORPScaleTo::applyScale(kWobbleLong, kWobbleNarrow * fx, kWobbleWide * fy),
        ORPScaleTo::applyScale(kWobbleShort, kWobbleWide * fx, kWobbleNarrow * fy),
        ORPScaleTo::applyScale(kWobbleLong, kWobbleNarrow * fx, kWobbleWide * fy),
        ORPScaleTo::applyScale(kWobbleShort, fx, fy));
}
}  // namespace

void PlayArea_1::Xray_Create() {
    const auto viewerPart = [this](const char* file, int z) {
        ORPImage* image = ORPImage::imageAdd(file);
        applyFit(image);
        image->applyAnchorPoint(kViewerAnchorX, kViewerAnchorY);
        image->applyPosition(kOffScreen, kOffScreen);
        addChild(image, z);
        return image;
    };
    Xray_Frame = viewerPart("Move_Xray11.png", kViewerZ);
    Xray_Glass = viewerPart("Move_Xray2.png", kViewerZ);
    Xray_Window = viewerPart("Move_Xray1.png", kWindowZ);
    Xray_Window->setBlendFunc(engine::kBlendErase);

    Xray_Bone =
        ORPImage::imageAdd(engine::formatText("xray_char_%d_broken.png", Character_Selected));
    applyFit(Xray_Bone);
    Xray_Bone->applyAlpha(255);
    Xray_Bone->setPosition(design(kOffScreen, kOffScreen));
    addChild(Xray_Bone, kBoneZ);

    Xray_Cover = engine::RenderTexture::create(static_cast<int>(Win_Size.width),
                                               static_cast<int>(Win_Size.height));
    // The cover's colour stays where the window cleared its alpha, so it must not be added.
    Xray_Cover->sprite()->setBlendFunc(engine::kBlendStraightAlpha);
    Xray_Cover->setPosition(kOffScreen, kOffScreen);
    addChild(Xray_Cover);

    Fracture_Target = ORPImage::imageAdd(this, "bus_hidden.png");
    Fracture_Target->setPosition(design(kFractureX, kFractureY));
    applyFit(Fracture_Target);
    Fracture_Target->applyHidden(true);
}

void PlayArea_1::Xray_Action(engine::Ref*) {
    if (Which_Page != 3 || Zoom_Open != 0 || Design_Menu_Open != 0 || Toy_Flag != 0 ||
        Plaster_Flag != 0 || Oxygen_Flag != 0)
        return;
    Tool_Face(&PlayArea_1::tiredExpression);

    ORPSound::playEffect("all selection tool sound.m4a");
    engine::log("Xray detected");
    Scrolling_View->SetTouchOff(true);
    SettingHide();
    reorderTools({Nailcutter_Icon}, kNailcutterBack);
    Xray_Flag = kMoving;

    const engine::Point home = design(kViewerHomeX, kViewerHomeY);
    for (ORPImage* part : {Xray_Frame, Xray_Window, Xray_Glass}) {
        // Ends a return still running from Xray_Release. Otherwise the move would pull the parts
        // away from the new drag, and the glass would call Xray_Hide in the middle of it.
        part->stopAllActions();
        part->setPosition(home);
    }
    Xray_Sound_Id = ORPSound::playEffect("x ray.m4a", true);
    Xray_Bone->setPosition(design(kBoneAt[patientIndex()].x, kBoneAt[patientIndex()].y));
    Xray_Cover->setPosition(Win_Size.width / 2, Win_Size.height / 2);

    // The order matters: clearTexture fills the whole cover, which would close a hole punched
    // before it.
    clearTexture();
    drawTexture();
    Xray_Icon->applyHidden(true);
    Xray_Bone->applyHidden(false);
}

// Restacks the room and takes a fresh snapshot without a hole. The bone goes just under the cover
// and is left out of the snapshot, so it shows only where drawTexture opens the cover. The unused
// float lets a timer call this, as Xray_Release does.
void PlayArea_1::clearTexture(float) {
    reorderChild(Xray_Bone, kBoneUnderZ);
    reorderChild(Xray_Cover, kCoverZ);
    reorderChild(Front_Part, kFrontPartZ);
    reorderChild(Panel_Bg, kPanelBgZ);
    reorderChild(Setting_Menu, kSettingZ);
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{Sound_Menu, Home_Menu, Level_Menu, Dropper_Use})
        reorderChild(node, kDropperZ);
    for (ORPImage* toy : Toy_Big)
        reorderChild(toy, kBigToyZ);
    engine::TextureCache::instance().removeUnusedTextures();

    // The nodes are drawn into the cover in this order, back to front, so it must follow the
    // room's own drawing order or the snapshot would differ from the room.
    const std::initializer_list<engine::Node*> snapshot = {
        Black_Part,   Line_Layer_1,      Line_Layer_2,    Background,     Frog,
        Frog_Eyebrow, Stethoscope_Stand, Oxygen_Mask_Use, Oxygen_Machine, Oxygen_Mask,
        Body_Layer,   Hair_Back_Layer,   Head_Layer,      Face_Layer,     Leg_Layer,
        Hand_Layer,   Front_Part,        Belt_Panel_Back, Belt_Panel,     Panel_Bg,
        Dropper_Use,  Board_Menu,        Setting_Menu,    Home_Menu,      Sound_Menu,
        Level_Menu};
    // Starting from full alpha makes the cover opaque everywhere and wipes the hole left by the
    // window's last position.
    Xray_Cover->beginWithClear(kOpaqueBlack);
    for (engine::Node* node : snapshot)
        Xray_Cover->visitNode(node);  // a node not built yet is skipped
    Xray_Cover->end();
}

// Punches the hole where Xray_Window stands now, so the parts must be moved before the call.
// begin() does not clear here, which keeps the snapshot clearTexture has just drawn.
void PlayArea_1::drawTexture(float) {
    engine::TextureCache::instance().removeUnusedTextures();
    Xray_Cover->begin();
    // Only alpha may change while the window is drawn. The full mask is put back before end(), or
    // later drawing would write no colour.
    Xray_Cover->setColorMask(engine::kColorMaskAlphaOnly);
    Xray_Cover->visitNode(Xray_Window);
    Xray_Cover->setColorMask(engine::kColorMaskAll);
    Xray_Cover->end();
}

// The cover is rebuilt at each move, so the hole travels with the finger. Inside the fracture box
// the parts snap instead and the search sound stops.
void PlayArea_1::Xray_Move() {
    for (ORPImage* part : {Xray_Glass, Xray_Window, Xray_Frame})
        part->setPosition(Touch_Location);
    // Once the bone has been tapped, Xray_Done keeps the viewer from snapping here again; it just
    // follows the finger.
    if (!insideFractureBox(Touch_Location) || Xray_Reward_Pending || Xray_Done) {
        clearTexture();
        drawTexture();
        return;
    }
    const engine::Point fracture = Fracture_Target->position();
    const float low = fracture.y + kArrowLow * fitY(), high = fracture.y + kArrowHigh * fitY();
    Hint_Arrow_2->stopAllActions();
    Hint_Arrow_2->setPosition(fracture.x, low);
    Hint_Arrow_2->applyAction(ORPRepeatForever::applyRepeatForever(
        ORPSequence::applySequence(ORPMoveTo::applyMove(kArrowBobSeconds, fracture.x, high),
                                   ORPMoveTo::applyMove(kArrowBobSeconds, fracture.x, low))));

    Tool_In_Use = true;
    ORPSound::stopEffect(Xray_Sound_Id);
    ORPSound::playEffect("oh no i have a frecture.m4a");
    const engine::Point snap = design(kSnapX, kSnapY);
    for (ORPImage* part : {Xray_Glass, Xray_Window, Xray_Frame}) {
        part->setPosition(snap);
        // The grip moves to the middle so that the window's centre, not its right end, lands on
        // the snap point. Xray_Hide restores the old anchor for the next drag.
        part->applyAnchorPoint(0.5f, 0.5f);
    }
    // Only the frame and the glass wobble. The window keeps its size, so the hole drawn below
    // stays right without redrawing.
    Xray_Frame->applyAction(wobble());
    Xray_Glass->applyAction(wobble());
    clearTexture();
    drawTexture();
    Xray_Flag = kFractureFound;
    Scrolling_View->SetTouchOff(true);
    SettingHide();
}

// The reward is not given here: Xray_Reward_Pending carries it to Xray_Hide, which runs when the
// viewer has gone home.
void PlayArea_1::Xray_Tap_Fracture() {
    Indication_Hide();
    // The bone is outside the snapshot, so the new picture shows through the hole at once and no
    // redraw is needed.
    Xray_Bone->imageChange(engine::formatText("xray_char_%d_joint.png", Character_Selected));
    Xray_Flag = kFractureTapped;
    Xray_Frame->applyAction(wobble());
    Xray_Glass->applyAction(wobble());
    Xray_Reward_Pending = true;
    Xray_Done = true;
}

// Let go while searching the viewer goes back at once; after the tap it waits a second.
void PlayArea_1::Xray_Release() {
    const bool tapped = Xray_Flag == kFractureTapped;
    const float wait = tapped ? kTappedReturnDelay : 0;
    Tool_In_Use = false;
    ORPSound::stopEffect(Xray_Sound_Id);
    const engine::Point home = design(kViewerHomeX, kViewerHomeY);
    // Makes a new action at each call, one for each part. The return takes 0.3 seconds, or 1.0 +
    // 0.3 = 1.3 after a tap.
    const auto goHome = [&]() -> engine::FiniteTimeAction* {
        engine::FiniteTimeAction* move = ORPMoveTo::applyMove(kReturnSeconds, home.x, home.y);
        if (!tapped) return move;
        return ORPSequence::applySequence(ORPDelayTime::applyDelayTime(wait), move);
    };
    for (ORPImage* part : {Xray_Window, Xray_Frame, Xray_Glass})
        part->stopAllActions();
    Xray_Window->applyAction(goHome());
    Xray_Frame->applyAction(goHome());
    // Only the glass carries the callback, so Xray_Hide runs once; the three moves take equal
    // time, so the other parts are home as well.
    Xray_Glass->applyAction(
        ORPSequence::applySequence(goHome(), ORPCallFunc::create(this, &PlayArea_1::Xray_Hide)));
    if (!tapped) {
        Release_Panel();
        Random_Faces();
    }
    // No drawTexture follows, so this closes the hole as the viewer starts for home: on the
    // timer's next turn, or a second later after a tap.
    scheduleOnce(&PlayArea_1::clearTexture, wait);
}

void PlayArea_1::Xray_Hide() {
    Tool_In_Use = false;
    Random_Faces();
    ORPSound::stopEffect(Xray_Sound_Id);
    // The window is parked before the cover is redrawn, so drawTexture finds it outside the cover
    // and leaves the cover whole.
    Xray_Window->setPosition(kHiddenFar, kHiddenFar);
    Xray_Frame->setPosition(kHiddenFarther, kHiddenFar);
    Xray_Glass->setPosition(kHiddenFarther, kHiddenFar);
    Xray_Cover->setPosition(kHiddenFar, kHiddenFar);
    Xray_Bone->applyHidden(true);
    clearTexture();
    drawTexture();
    Xray_Flag = kIdle;
    for (ORPImage* part : {Xray_Glass, Xray_Window, Xray_Frame}) {
        part->applyAnchorPoint(kViewerAnchorX, kViewerAnchorY);
        part->stopAllActions();
    }
    Xray_Icon->applyHidden(false);
    if (!Xray_Reward_Pending) return;
    // The panel stays locked: the plaster belt takes over from here.
    Reward_Celebrate();
    Xray_Reward_Pending = false;
    PlasterMenu_Action();
    Reward_Mark(kXrayTreatment);
}
