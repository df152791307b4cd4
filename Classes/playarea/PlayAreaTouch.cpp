// The treatment room's touch dispatch. Every tool is a small state machine kept in its flag;
// each handler is one flat run of per-tool branches in a fixed order, and every branch whose
// condition holds runs within the same event, so a later branch sees what an earlier one
// changed. Only the first touch of a set counts. The three idioms the tools share (back to
// normal, release the panel, the reward) live here too, written once.

#include <utility>

#include "GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "kit/ORPActions.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/ORPTimer.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr float kNormalDelay = 1.0f;
constexpr float kRandomInterval = 15.0f;
constexpr float kRewardParticleDelay = 0.6f;
constexpr float kParticleResetDelay = 0.5f;
constexpr float kFrogJumpSeconds = 0.5f;
constexpr float kFrogJumpHeight = 30;
constexpr int kFrogJumps = 2;
// Each tool numbers its own states, so a value means something only together with its flag: 2 is a
// cream on the scar, a placed injection or a found fracture.
constexpr int kSyrupClosed = 0, kSyrupOpen = 1, kSyrupSpoonFull = 4, kSyrupSpoonHeld = 5;
constexpr int kToyStripOpen = 10;
constexpr int kCreamOnScar = 2;
constexpr int kEyeUnderTreatment = 1;
constexpr int kInjectionPlaced = 2, kInjectionPushing = 3;
constexpr int kBrushing = 3, kCutting = 3;
constexpr int kFractureFound = 2, kFractureTapped = 3;
constexpr int kBeltPanelShown = 1, kBeltDragged = 2;
constexpr const char* kSelectionSound = "all selection tool sound.m4a";
}  // namespace

// ---- the shared idioms ----

void PlayArea_1::Back_To_Normal() {
    // The counterpart of Hold_Faces: the normal face follows after a second, and the random faces
    // run again every 15 seconds.
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::NormalExpression, kNormalDelay);
    Random_Faces();
}

// Cancels both timed faces. Whoever calls this must later start the random ones again through
// Random_Faces or Back_To_Normal, or they stay off.
void PlayArea_1::Hold_Faces() {
    unschedule(&PlayArea_1::NormalExpression);
    unschedule(&PlayArea_1::RandomExpression);
}

void PlayArea_1::Random_Faces() {
    ORPTimer::ORPSchedule(this, &PlayArea_1::RandomExpression, kRandomInterval);
}

// Shows the given face at once by calling it directly, with 0 as its time step, and plans the
// normal face a second later. The random faces stay off, which is why Toothpaste_Release ends with
// Random_Faces.
void PlayArea_1::Tool_Face(void (PlayArea_1::*face)(float)) {
    Hold_Faces();
    (this->*face)(0);
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::NormalExpression, kNormalDelay);
}

// Does not restart the random faces; a caller that stopped them has to do so itself.
void PlayArea_1::Release_Panel() {
    Scrolling_View->SetTouchOff(false);
    SettingShow();
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::NormalExpression, kNormalDelay);
}

void PlayArea_1::Reward_Mark(int treatment) {
    // The treatment is an index into Injury_Complete and must not be negative, since the cast
    // would turn it into a huge one. The thermometer passes 0, the toothbrush 7. The mark is set
    // at once, its particle follows 0.6 s later.
    Injury_Complete[static_cast<std::size_t>(treatment)] = true;
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::Injury_CompleteParticle, kRewardParticleDelay);
}

void PlayArea_1::Reward_Celebrate() {
    engine::TextureCache::instance().removeUnusedTextures();
    Appreciation_Sound();
    // Empty slots are skipped, so not every particle has to exist.
    for (ORPParticle* particle : Complete_Particle) {
        if (particle) particle->resetSystem();
    }
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::Particle_Reset, kParticleResetDelay);
}

void PlayArea_1::Reward(int treatment) {
    Reward_Mark(treatment);
    Reward_Celebrate();
}

// ---- the handlers ----

engine::Point PlayArea_1::touchInWindow(const engine::Touch* touch) {
    engine::Point view = touch->locationInView();
    // The offset is added in view space, where y runs downwards. In a view 1000 high with an
    // offset of 88, a touch at 300 becomes 388, which is 612 in the engine's upward y; touchInPage
    // adds the 88 back and gets 700.
    view.y += static_cast<float>(I5_Height);
    return engine::Director::instance().convertToEngine(view);
}

// Page points leave out the tall-phone offset the window point carries.
engine::Point PlayArea_1::touchInPage(int page, engine::Point window) const {
    const engine::Point unshifted{window.x, window.y + static_cast<float>(I5_Height)};
    // Pages are counted from 1 and the array from 0, so page must be at least 1 and its entry must
    // exist.
    return Tool_Page[static_cast<std::size_t>(page - 1)]->convertToNodeSpace(unshifted);
}

void PlayArea_1::xtTouchesBegan(const engine::TouchSet& touches, engine::Event*) {
    const engine::Touch* touch = touches.first();
    if (!touch) return;  // an empty set carries nothing to dispatch
    const engine::Point window = touchInWindow(touch);
    // Only page 1 is converted here, because the syrup bottle is the one thing below tested in
    // page coordinates. The rest is tested against Touch_Location.
    Page1_Touch = touchInPage(1, window);
    Touch_Location = convertToNodeSpace(window);

    if (Toy_Flag == kToyStripOpen) Toy_Touch_Down();
    if (Plaster_Belt->boundingBox().contains(Touch_Location) && !Design_View_Open && !Belt_Cut &&
        Belt_Placed && Design_Menu_Open == 0)
        Plaster_Open_Design();
    // The frog is tried only when this test fails, so a touch on both picks up the stethoscope and
    // does not make the frog jump.
    if ((Stethoscope_Hit_Area[0]->boundingBox().contains(Touch_Location) ||
         Stethoscope_Hit_Area[1]->boundingBox().contains(Touch_Location)) &&
        Stethoscope_Flag == 0 && Syrup_Flag == 0 && Design_Menu_Open == 0) {
        stethoscope_Action();
        stethoscope_Pick();
    } else if (Frog->boundingBox().contains(Touch_Location) && Frog_Tapped == 0 &&
               Design_Menu_Open == 0 && Toothpaste_Flag == 0 && Nailcutter_Flag == 0) {
        // Only a mark: the jump itself waits for the lift, where Frog_Release clears it.
        Frog_Tapped = 1;
    }
    // The second test hangs on an else, so one touch cannot both open the bottle and tip it, even
    // if Syrup_Action moves the flag on.
    if (Syrup_Bottle->boundingBox().contains(Page1_Touch) && Syrup_Flag == kSyrupClosed) {
        ORPSound::stopEffect(Tool_Sound_Id);
        Tool_Sound_Id = ORPSound::playEffect(kSelectionSound);
        Syrup_Action();
    } else if (Syrup_Bottle->boundingBox().contains(Page1_Touch) && Syrup_Flag == kSyrupOpen) {
        Syrup_Tip();
    }
    if (Syrup_Flag == kSyrupSpoonFull && Syrup_Spoon->boundingBox().contains(Touch_Location)) {
        // From here the move handler calls Syrup_Drag and the lift calls Syrup_Release.
        Syrup_Flag = kSyrupSpoonHeld;
        Scrolling_View->SetTouchOff(true);
        SettingHide();
    }
    // No flag is tested here, so the action is called for every touch on the mask, whatever state
    // the other tools are in.
    if (Oxygen_Mask->boundingBox().contains(Touch_Location)) Oxygen_Machine_Action();
    if (Cream_Flag == kCreamOnScar && Cream_Tube->boundingBox().contains(Touch_Location))
        Cream_Squeeze();
    // Besides one of these three states, at least one eye must be under treatment for a touch on
    // the dropper to squeeze it.
    if ((Dropper_Flag == 2 || Dropper_Flag == 4 || Dropper_Flag == 6) &&
        Dropper_Use->boundingBox().contains(Touch_Location) &&
        (Eye_Drop_Left == kEyeUnderTreatment || Eye_Drop_Right == kEyeUnderTreatment))
        Dropper_Squeeze();
    if (Injection_Push_Area->boundingBox().contains(Touch_Location) &&
        Injection_Flag == kInjectionPlaced)
        Injection_Ready_Push();
    if (Xray_Flag == kFractureFound && Fracture_Target->boundingBox().contains(Touch_Location))
        Xray_Tap_Fracture();
    if (Plaster_Flag == kBeltPanelShown && Belt_Panel->boundingBox().contains(Touch_Location))
        Plaster_Take_Panel();
    // Comes last so that a tool taken up by a branch above already counts.
    if (!Tool_In_Use) fun_eyeRotateInit();
}

void PlayArea_1::xtTouchesMoved(const engine::TouchSet& touches, engine::Event*) {
    const engine::Touch* touch = touches.first();
    if (!touch) return;  // an empty set carries nothing to dispatch
    const engine::Point window = touchInWindow(touch);
    // All points are refreshed before the branches, since the drag methods read them as members:
    // the thermometer follows Page1_Touch, the toothbrush Page2_Touch.
    Page1_Touch = touchInPage(1, window);
    Page2_Touch = touchInPage(2, window);
    Page3_Touch = touchInPage(3, window);
    Page4_Touch = touchInPage(4, window);
    Touch_Location = convertToNodeSpace(window);

    if (Toy_Flag == kToyStripOpen) Toy_Drag();
    if (Stethoscope_Flag == 1) stethoscope_Drag();
    // The help holds the thermometer's flag at 1 without a thermometer in the hand.
    if (Thermometer_Flag == 1 && !helpRunning()) Thermometer_Drag();
    if (Syrup_Flag == kSyrupSpoonHeld) Syrup_Drag();
    if (Spray_Flag == 1) Spray_Drag();
    if (Cream_Flag == 1) Cream_Drag();
    if (Dropper_Flag == 1) Dropper_Drag();
    // The brush only brushes from the next move on; the cutter cuts in the move it arrives.
    if (Toothpaste_Flag == 1)
        Toothpaste_Drag();
    else if (Toothpaste_Flag == kBrushing)
        Toothpaste_Brush();
    if (Nailcutter_Flag == 1) Nailcutter_Drag();
    if (Nailcutter_Flag == kCutting) Nailcutter_Cut();
    if (Injection_Flag == 1) Injection_Drag();
    if (Injection_Flag == kInjectionPushing) Injection_Push(touch);
    if (Shake_Flag == 1) Shake_Drag();
    if (Xray_Flag == 1) Xray_Move();
    if (Plaster_Flag == kBeltDragged) Plaster_Drag();
    if (Design_Painting) Plaster_Paint(touch);
    if (Scissor_Active) Plaster_Cut();
    // The face turns only with free hands, but the eyes follow the finger even while a tool is
    // held.
    if (!Tool_In_Use) fun_faceRotateStart();
    fun_eyeRotateStart();
}

void PlayArea_1::xtTouchesEnded(const engine::TouchSet& touches, engine::Event*) {
    const engine::Touch* touch = touches.first();
    if (!touch) return;  // an empty set carries nothing to dispatch
    const engine::Point window = touchInWindow(touch);
    // The toy points must be set before Toy_Release runs below.
    Toy_Page1_Touch = Toy_Page[0]->convertToNodeSpace(window);
    Toy_Page2_Touch = Toy_Page[1]->convertToNodeSpace(window);
    Toy_Page3_Touch = Toy_Page[2]->convertToNodeSpace(window);
    Touch_Location = convertToNodeSpace(window);
    engine::log("->applyPosition(POSX*%3.0f, POSY*%3.0f);", static_cast<double>(Touch_Location.x),
                static_cast<double>(Touch_Location.y));

    if (Toy_Flag == kToyStripOpen) Toy_Release();
    if (Scissor_Active) Plaster_Scissor_End();
    if (Frog_Tapped == 1) Frog_Release();
    Release_Held_Tools();
    // Has to follow the releases: Thermometer_Release, for one, clears Tool_In_Use, and the eyes
    // and face then stop within the same event.
    if (!Tool_In_Use) {
        fun_eyeRotateStop();
        fun_faceRotateStop();
    }
}

// Lets go of tools that are in the hand and leaves placed ones alone, such as a thermometer at 2.
// Besides the lift, the end of the thermometer's measurement calls this.
void PlayArea_1::Release_Held_Tools() {
    if (Thermometer_Flag == 1 && !helpRunning()) Thermometer_Release();
    if (Stethoscope_Flag == 1) stethoscope_Release();
    if (Syrup_Flag == kSyrupSpoonHeld) Syrup_Release();
    if (Spray_Flag == 1) Spray_Release();
    if (Cream_Flag == 1) Cream_Release();
    if (Dropper_Flag == 1) Dropper_Release();
    if (Toothpaste_Flag == 1) Toothpaste_Release();
    // A brush dropped short was set to 0 by the line above, so this does not run for it as well.
    // While brushing, a lift only silences the brush and leaves the view open.
    if (Toothpaste_Flag == kBrushing) Toothpaste_Lift();
    if (Nailcutter_Flag == 1) Nailcutter_Release();
    if (Injection_Flag == 1) Injection_Release();
    if (Shake_Flag == 1) Shake_Release();
    if (Xray_Flag == 1 || Xray_Flag == kFractureTapped) Xray_Release();
    if (Plaster_Flag == kBeltDragged) Plaster_Release();
}

// The frog and the stand hop home; the eyebrow goes back to blinking.
void PlayArea_1::Frog_Release() {
    Frog_Tapped = 0;
    const std::pair<ORPImage*, engine::Point> hops[] = {
        {Frog, Frog_Home},
        {Stethoscope_Stand, Stethoscope_Stand_Home},
        {Frog_Eyebrow, Frog_Eyebrow_Home},
    };
    // Stopping everything first lets a new tap cut off a hop in progress. The jumps aim at stored
    // home points, so repeated taps cannot make the three drift away.
    for (const auto& [node, home] : hops)
        node->stopAllActions();
    for (const auto& [node, home] : hops)
        node->runAction(
            ORPJumpTo::applyJump(kFrogJumpSeconds, home.x, home.y, kFrogJumpHeight, kFrogJumps));
    // The stop above ended any blinking too, so it has to be started anew.
    Frog_Eyebrow_Blink();
}
