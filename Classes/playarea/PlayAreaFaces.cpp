// The patient's faces: the blink, the random expression every 15 s, the eyes and face
// following the finger, and the nine expressions. Everything here moves, scales, turns or
// swaps frames of the rig the patient was built with; no image is added or removed.

#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GameState.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "kit/ORPActions.h"
#include "kit/ORPFrameAnimation.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPSound.h"
#include "kit/ORPTimer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr float kRandomExpressionInterval = 15.0f;
constexpr float kEyeResumeDelay = 0.8f;
constexpr float kBlinkFrameDelay = 0.1f;
constexpr float kBlinkPause = 3.0f;
constexpr float kMouthJumpSeconds = 0.3f;
// The cough's three hops of 0.5 s and its three mouth rounds of two 0.25 s frames both last 1.5 s,
// so the face settles just after they end. Lengthen this if either grows.
constexpr float kCoughSeconds = 1.6f;      // until the face settles
// The layers need 0.5 s to turn and 0.5 s to turn back, so this leaves 0.2 s of rest before the
// look to the left. The left look has no such rest: its 1.0 s is exactly the two turns.
constexpr float kLookRightSeconds = 1.2f;  // until the look to the left
constexpr float kLookLeftSeconds = 1.0f;   // until the face settles
constexpr float kCoughHopSeconds = 0.5f;
constexpr int kCoughHops = 3;
// A negative jump height makes the hop go down instead of up.
constexpr float kCoughHeadDrop = -50;  // design units, times H
constexpr float kCoughBodyDrop = -5;
constexpr float kCoughLipFrameDelay = 0.25f;
constexpr int kCoughLipRounds = 3;
constexpr float kLookFaceStretch = 1.05f;  // of H

// Finger following: how far each part leans towards (or, negative, away from) the finger.
constexpr float kEyeLeanOnTouch = 0.02f;
constexpr float kEyeLeanOnMove = 0.025f;
constexpr float kBackHairLean = -0.01f;
// Each number is a share of the distance from the part's home to the finger. With the finger 200
// points away, the first patient's face layer moves 3 points towards it and the ears 4 points
// away.
struct FaceLean {
    float faceLayer, face, ears;
};
constexpr FaceLean kFirstPatientLean{0.015f, -0.01f, -0.02f};
constexpr FaceLean kOtherPatientLean{0.01f, -0.005f, -0.01f};
constexpr float kEyesHomeSeconds = 0.2f;
constexpr float kFaceLayerHomeSeconds = 1.0f;
constexpr float kFacePartsHomeSeconds = 1.5f;

using Frames = std::vector<int>;
const Frames kOpenEyelids = {2, 3, 4, 5};
const Frames kNormalLips = {14};

engine::Ease* bounced(engine::IntervalAction* action) {
    return ORPEaseBounce::applyEaseBounce(action);
}
engine::Ease* backInOut(engine::IntervalAction* action) {
    return ORPEaseBackInOut::applyAction(action);
}

// A frame animation over the patient's pictures of one part ("lips", "eye_ani_L", ...):
// char<patient>_<part>_<frame>.png, one for each frame number.
engine::FrameAnimation* frameAnimation(const char* part, const Frames& numbers, float delay) {
    std::vector<std::string> files;
    for (const int n : numbers)
        files.push_back(PlayArea_1::partPicture(part, n));
    return ORPFrameAnimation::applyFrame(delay, PlayArea_1::frameNames(files));
}

// Design offset (dx, dy) from a home position, in window points.
engine::Point offsetFrom(engine::Point home, float dx, float dy) {
    // Only the offset is scaled to the screen; the home position is already in window points.
    return {home.x + dx * PlayArea_1::fitX(), home.y + dy * PlayArea_1::fitY()};
}

// Stops everything running on the part, not just its last move, so two moves never pull at it
// together. An action meant to run alongside has to be started after this call.
void moveAfterStop(engine::Node* part, engine::IntervalAction* move) {
    part->stopAllActions();
    part->runAction(move);
}

// Without the stop, a move still running would overwrite the new position on its next step.
void placeAfterStop(engine::Node* part, engine::Point at) {
    part->stopAllActions();
    part->setPosition(at);
}

engine::MoveTo* moveTo(float seconds, engine::Point to) {
    return ORPMoveTo::applyMove(seconds, to.x, to.y);
}

// The mouth: scaled and placed at once, then its frames, then a hop home.
struct MouthStep {
    // These are final scales, not factors, so the caller multiplies in the screen fit first.
    float scaleX, scaleY;  // the node's own scale
    float dy;              // design offset from home
    Frames frames;
    float frameDelay;
    float hopHeight;  // design units, times H
    int hops;
    // False leaves the mouth flipped or not, as it was.
    bool unflip;
};

// The offset lasts only while the frames play, because the hop always lands on home. The look to
// the right, for instance, holds the mouth 10 units low for one 0.1 s frame and then hops back in
// 0.3 s. The scale is not undone here and stays until another expression sets it.
void playMouth(ORPImage* lips, engine::Point home, const MouthStep& m) {
    lips->stopAllActions();
    if (m.unflip) lips->applyFlipX(false);
    lips->applyScaleX(m.scaleX);
    lips->applyScaleY(m.scaleY);
    lips->setPosition(offsetFrom(home, 0, m.dy));
    lips->applyAction(
        ORPSequence::applySequence(frameAnimation("lips", m.frames, m.frameDelay),
                                   ORPJumpTo::applyJump(kMouthJumpSeconds, home.x, home.y,
                                                        m.hopHeight * PlayArea_1::fitY(), m.hops)));
}

// Both eyelids: placed at once, then their frames.
void playEyelids(ORPImage* left, engine::Point leftAt, ORPImage* right, engine::Point rightAt,
                 const Frames& frames, float delay) {
    // Stopping the eyelids also ends the endless blink from fun_eyeResume. It does not come back
    // by itself, which is why both normal faces schedule fun_eyeResume again.
    placeAfterStop(left, leftAt);
    left->applyAction(frameAnimation("eye_ani_L", frames, delay));
    placeAfterStop(right, rightAt);
    right->applyAction(frameAnimation("eye_ani_R", frames, delay));
}

// The position jumps at once; only the scale takes the given time.
void scaleWhites(ORPImage* white, engine::Point at, float seconds, float sx, float sy) {
    placeAfterStop(white, at);
    white->applyAction(ORPScaleTo::applyScale(seconds, sx, sy));
}

// Only the height is stretched, the width stays at the plain fit: 1.05 makes the face a little
// longer, 0.995 a little shorter.
void scaleFace(ORPImage* face, float seconds, float stretchY) {
    moveAfterStop(
        face, ORPScaleTo::applyScale(seconds, PlayArea_1::fitX(), stretchY * PlayArea_1::fitY()));
}
}  // namespace

// Starts a loop of blink frames and a 3 s pause on each eyelid. The old actions are stopped first,
// so calling this twice does not leave two loops running on one eyelid.
void PlayArea_1::fun_eyeResume(float) {
    for (auto [eyelid, frames] :
         {std::pair{Eye_Ani_L, &Blink_Frames_L}, std::pair{Eye_Ani_R, &Blink_Frames_R}}) {
        eyelid->stopAllActions();
        eyelid->applyAction(ORPRepeatForever::applyRepeatForever(ORPSequence::applySequence(
            ORPFrameAnimation::applyFrame(kBlinkFrameDelay, frameNames(*frames)),
            ORPDelayTime::applyDelayTime(kBlinkPause))));
    }
}

// The size changes at once while the pupils glide home in 0.2 s. NormalExpression puts them home
// without the glide.
void PlayArea_1::eyeballsHome(float scale) {
    for (auto [eyeball, home] :
         {std::pair{Eyeball_L, Eyeball_L_Home}, {Eyeball_R, Eyeball_R_Home}}) {
        eyeball->stopAllActions();
        eyeball->applyScale(scale);
        eyeball->applyAction(moveTo(kEyesHomeSeconds, home));
    }
}

// ---- the random expression ----

// An odd draw coughs, an even one looks right and then left; both chains end in a normal
// face and a resumed blink.
void PlayArea_1::RandomExpression(float) {
    engine::log("unschedule Breathing");
    White_Part_L->stopAllActions();
    White_Part_R->stopAllActions();
    // Stays set through the whole chain; NormalExpression or NormalExpression1 clears it at the
    // end.
    Tool_In_Use = true;
    // Only the lowest bit decides: a draw of 7 logs 2 and coughs, a draw of 8 logs 1 and looks
    // aside.
    const uint32_t r = engine::Random::instance().next();
    engine::log("%d", static_cast<int>(r & 1u) + 1);
    if (r & 1u)
        Khasi_Expression();
    else
        RightEyeExpression();
}

// ---- the expressions ----

void PlayArea_1::NormalExpression(float) {
    Tool_In_Use = false;
    // Dropping the pending timer first makes the blink start 0.8 s after the latest call, however
    // often the face is reset in between.
    ORPTimer::ORPUnschedule(this, &PlayArea_1::fun_eyeResume);
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::fun_eyeResume, kEyeResumeDelay);
    for (auto [layer, home] : {std::pair<engine::Node*, engine::Point>{Face_Layer, Face_Layer_Home},
                               {Head_Layer, Head_Layer_Home}}) {
        layer->stopAllActions();
        // The looks turn the layers by relative amounts, so one cut short would leave a tilt that
        // later looks add to. The angle is therefore set, not turned back.
        layer->setRotation(0);
        layer->runAction(bounced(moveTo(0.1f, home)));
    }
    moveAfterStop(Hair_Top, bounced(moveTo(0.1f, Hair_Top_Home)));
    moveAfterStop(Hair_Top_Shadow, bounced(moveTo(0.1f, Hair_Top_Shadow_Home)));
    moveAfterStop(Hair_Back_Layer, bounced(moveTo(0.1f, Hair_Back_Layer_Home)));
    moveAfterStop(Ear_L, backInOut(moveTo(0.2f, Ear_L_Home)));
    moveAfterStop(Ear_R, backInOut(moveTo(0.2f, Ear_R_Home)));
    moveAfterStop(Nose, moveTo(0.1f, Nose_Home));
    const float w = fitX(), h = fitY();
    // Frame 14 shows for 0.1 s, then the mouth makes two small hops on the spot in 0.3 s.
    playMouth(Lips, Lips_Home, {w, h, 0, kNormalLips, 0.1f, 5, 2, true});
    scaleWhites(White_Part_L, White_Part_L_Home, 0.1f, w, h);
    scaleWhites(White_Part_R, White_Part_R_Home, 0.1f, w, h);
    playEyelids(Eye_Ani_L, Eye_Ani_L_Home, Eye_Ani_R, Eye_Ani_R_Home, kOpenEyelids, 0.01f);
    for (auto [eyeball, home] :
         {std::pair{Eyeball_L, Eyeball_L_Home}, {Eyeball_R, Eyeball_R_Home}}) {
        placeAfterStop(eyeball, home);
        eyeball->applyScale(fitAverage());
    }
}

// The settling after a cough, which also undoes the cough's squashed face and mouth. The
// blink's timer is not pushed back: one already pending keeps its time.
void PlayArea_1::NormalExpression1(float) {
    Tool_In_Use = false;
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::fun_eyeResume, kEyeResumeDelay);
    moveAfterStop(Face, backInOut(ORPScaleTo::applyScale(0.1f, fitX(), fitY())));
    // The layer is stopped but not sent home: the cough's hops end where they began and are over
    // by 1.5 s, while this runs at 1.6 s.
    Face_Layer->stopAllActions();
    Face_Layer->setScale(1);
    moveAfterStop(Hair_Top, bounced(moveTo(0.1f, Hair_Top_Home)));
    moveAfterStop(Ear_L, backInOut(moveTo(0.1f, Ear_L_Home)));
    moveAfterStop(Ear_R, backInOut(moveTo(0.1f, Ear_R_Home)));
    moveAfterStop(Nose, moveTo(0.1f, Nose_Home));
    const float k = fitAverage();
    playMouth(Lips, Lips_Home, {k, k, 0, kNormalLips, 0.1f, 5, 2, true});
    scaleWhites(White_Part_L, White_Part_L_Home, 0.1f, k, k);
    scaleWhites(White_Part_R, White_Part_R_Home, 0.1f, k, k);
    playEyelids(Eye_Ani_L, Eye_Ani_L_Home, Eye_Ani_R, Eye_Ani_R_Home, kOpenEyelids, 0.01f);
    eyeballsHome(k);
}

// The cough: head, face and back hair hop down three times, body and hand barely.
void PlayArea_1::Khasi_Expression(float) {
    // A blink starting during the cough would replace the eyelid frames set below, so its timer is
    // dropped. NormalExpression1 sets it again, which brings the blink back 0.8 s after the face
    // settles.
    ORPTimer::ORPUnschedule(this, &PlayArea_1::fun_eyeResume);
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::NormalExpression1, kCoughSeconds);
    ORPSound::playEffect("Coughing (1).m4a");
    const float h = fitY(), k = fitAverage();
    // Each hop has no net movement, so a layer returns to where it stood when the cough began, not
    // to its home.
    for (auto [layer, drop] : {std::pair<engine::Node*, float>{Hair_Back_Layer, kCoughHeadDrop},
                               {Head_Layer, kCoughHeadDrop},
                               {Face_Layer, kCoughHeadDrop},
                               {Body_Layer, kCoughBodyDrop},
                               {Hand_Layer, kCoughBodyDrop}})
        moveAfterStop(
            layer, ORPRepeat::applyRepeat(ORPJumpBy::applyJump(kCoughHopSeconds, 0, 0, drop * h, 1),
                                          kCoughHops));
    // These drops are in window points: they are the same on every screen.
    moveAfterStop(Hair_Top, bounced(moveTo(0.2f, Hair_Top_Home - engine::Point{0, 2})));
    moveAfterStop(Ear_L, backInOut(moveTo(0.25f, Ear_L_Home - engine::Point{0, 2})));
    moveAfterStop(Ear_R, backInOut(moveTo(0.25f, Ear_R_Home - engine::Point{0, 2})));
    placeAfterStop(Nose, Nose_Home);
    Lips->stopAllActions();
    Lips->applyScale(0.8f * k);
    Lips->setPosition(Lips_Home - engine::Point{0, 4});
    // Two frames of 0.25 s played three times last 1.5 s, in step with the three hops.
    Lips->applyAction(ORPRepeat::applyRepeat(
        frameAnimation("cough_lips", {1, 2}, kCoughLipFrameDelay), kCoughLipRounds));
    for (ORPImage* white : {White_Part_L, White_Part_R}) {
        white->stopAllActions();
        white->applyScale(k);
    }
    playEyelids(Eye_Ani_L, Eye_Ani_L_Home - engine::Point{0, 2}, Eye_Ani_R,
                Eye_Ani_R_Home - engine::Point{0, 2}, {13, 14, 15}, 0.05f);
    eyeballsHome(k);
    // This is where the nose stays during the cough, 4 points under its home; the earlier
    // placement mainly stops its running move.
    Nose->setPosition(Nose_Home - engine::Point{0, 4});
}

// One look aside: the head and face layers rise or sink and tilt there and back.
struct PlayArea_1::FaceLook {
    // The looks below name these fields in their initializers, and C++ wants those names in the
    // order of declaration. Reordering the fields means reordering both looks.
    float faceSeconds;
    float layerDy;
    float tilt;  // degrees, the first turn; the second turns back
    float earsSeconds, noseSeconds;
    float lipsDy;
    float whiteLeftDy, whiteRightDy;
    engine::Point eyeballLeft, eyeballRight;  // design offsets
    float eyeballScale;                       // times k
};
namespace {
using Look = PlayArea_1::FaceLook;
// The shift and the first turn share this time; the turn back takes the same again, so a layer is
// busy for 1 s.
constexpr float kLookLayerSeconds = 0.5f;
const Look kLookRight{.faceSeconds = 0.25f,
                      .layerDy = 5,
                      .tilt = -2,
                      .earsSeconds = 0.2f,
                      .noseSeconds = 0.1f,
                      .lipsDy = -10,
                      .whiteLeftDy = -2,
                      .whiteRightDy = -1,
                      .eyeballLeft = {10, 4},
                      .eyeballRight = {10, 3},
                      .eyeballScale = 0.9f};
// Offsets count from home, not from the look before. Coming from the right look, the layers go
// from 5 above home to 10 below it, a drop of 15 units.
const Look kLookLeft{.faceSeconds = 0.2f,
                     .layerDy = -10,
                     .tilt = 2,
                     .earsSeconds = 0.25f,
                     .noseSeconds = 0.2f,
                     .lipsDy = -4,
                     .whiteLeftDy = -2,
                     .whiteRightDy = -2,
                     .eyeballLeft = {-10, 3},
                     .eyeballRight = {-10, 3},
                     .eyeballScale = 1};

// The shift and the turns run side by side, which is why the stop comes once, before both. The
// turns are relative: 2 degrees and then -2 leave the layer level. The shift is not undone here,
// so the layer stays off its home until NormalExpression moves it back.
void tiltLayer(engine::Node* layer, engine::Point home, const Look& look) {
    layer->stopAllActions();
    layer->runAction(
        ORPEaseBackIn::applyAction(moveTo(kLookLayerSeconds, offsetFrom(home, 0, look.layerDy))));
    layer->runAction(ORPSequence::applySequence(
        ORPEaseBackOut::applyAction(ORPRotateTo::applyRotate(kLookLayerSeconds, look.tilt)),
        ORPEaseBackIn::applyAction(ORPRotateTo::applyRotate(kLookLayerSeconds, -look.tilt))));
}
}  // namespace

// Holds what both looks share; the hair and the next step's timer are left to the callers. The
// sound therefore plays twice in a full right and left chain.
void PlayArea_1::playLook(const FaceLook& look) {
    ORPSound::playEffect("Looking Left & Right (2).m4a");
    scaleFace(Face, look.faceSeconds, kLookFaceStretch);
    scaleFace(Face_Shadow, look.faceSeconds, kLookFaceStretch);
    tiltLayer(Face_Layer, Face_Layer_Home, look);
    tiltLayer(Head_Layer, Head_Layer_Home, look);
    moveAfterStop(Ear_L, backInOut(moveTo(look.earsSeconds, offsetFrom(Ear_L_Home, 0, 2))));
    moveAfterStop(Ear_R, backInOut(moveTo(look.earsSeconds, offsetFrom(Ear_R_Home, 0, 2))));
    moveAfterStop(Nose, moveTo(look.noseSeconds, offsetFrom(Nose_Home, 0, -2)));
    const float w = fitX(), h = fitY();
    playMouth(Lips, Lips_Home, {w, h, look.lipsDy, {5}, 0.1f, 5, 2, false});
    scaleWhites(White_Part_L, offsetFrom(White_Part_L_Home, 0, look.whiteLeftDy), 0.1f, w, h);
    scaleWhites(White_Part_R, offsetFrom(White_Part_R_Home, 0, look.whiteRightDy), 0.1f, w, h);
    playEyelids(Eye_Ani_L, Eye_Ani_L_Home, Eye_Ani_R, Eye_Ani_R_Home, {1}, 0.05f);
    for (auto [eyeball, home, to] : {std::tuple{Eyeball_L, Eyeball_L_Home, look.eyeballLeft},
                                     std::tuple{Eyeball_R, Eyeball_R_Home, look.eyeballRight}}) {
        eyeball->stopAllActions();
        // The size is set from the fit each time, so the 0.9 of the right look does not build up
        // over repeated looks.
        eyeball->applyScale(look.eyeballScale * fitAverage());
        eyeball->applyAction(moveTo(0.1f, offsetFrom(home, to.x, to.y)));
    }
}

// First link of the chain: the left look follows after 1.2 s and the normal face 1.0 s after that,
// so the patient is busy for about 2.2 s.
void PlayArea_1::RightEyeExpression(float) {
    Tool_In_Use = true;
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::LeftEyeExpression, kLookRightSeconds);
    playLook(kLookRight);
    moveAfterStop(Hair_Top, bounced(moveTo(0.2f, offsetFrom(Hair_Top_Home, 0, 2))));
    moveAfterStop(Hair_Top_Shadow, bounced(moveTo(0.2f, offsetFrom(Hair_Top_Shadow_Home, 0, 2))));
}

// Also sends the back hair home, which the right look leaves alone.
void PlayArea_1::LeftEyeExpression(float) {
    Tool_In_Use = true;
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::NormalExpression, kLookLeftSeconds);
    playLook(kLookLeft);
    moveAfterStop(Hair_Top, bounced(moveTo(0.2f, Hair_Top_Home)));
    moveAfterStop(Hair_Top_Shadow, bounced(moveTo(0.2f, Hair_Top_Shadow_Home)));
    moveAfterStop(Hair_Back_Layer, bounced(moveTo(0.2f, Hair_Back_Layer_Home)));
}

// ---- the four poses the tools call; the caller brings the face back to normal ----

// One pose held until the caller schedules the normal face. Offsets are design units.
struct PlayArea_1::FacePose {
    const char* sound;
    // Values under 1 squash the face. The width is not affected.
    float faceStretch;  // of H
    float hairTopDy, hairBackDy, earsDy, noseDy;
    float lipsScale;  // of the fit
    float lipsDy;
    Frames lipsFrames;
    float lipsDelay, hopHeight;
    int hops;
    bool unflipLips;
    float whitesDy, eyelidsDy;
    Frames eyelidFrames;
    float eyelidDelay;
    // Not read at all when gaze has entries.
    float eyeballsDy;                       // where the pupils are put at once...
    // The span only refers to the offsets and does not own them, so the array must outlive the
    // pose. A constant at namespace scope does; a temporary list would not.
    std::span<const engine::Point> gaze{};  // ...unless they wander along these offsets
};

namespace {
using Pose = PlayArea_1::FacePose;
constexpr float kGazeStepSeconds = 0.2f;
// Six steps of 0.2 s take 1.2 s. The closing {0, 0} is what brings the pupils back home, so keep
// it last.
constexpr engine::Point kConfusedGaze[] = {{-13, -12}, {-13, -7}, {-10, -15},
                                           {13, -13},  {-14, -1}, {0, 0}};
const Pose kHappy{.sound = "Happy (3).m4a",
                  .faceStretch = 1.05f,
                  .hairTopDy = 5,
                  .hairBackDy = 5,
                  .earsDy = 5,
                  .noseDy = 3,
                  .lipsScale = 0.9f,
                  .lipsDy = 5,
                  .lipsFrames = {15, 16, 17},
                  .lipsDelay = 0.05f,
                  .hopHeight = 2,
                  .hops = 1,
                  .unflipLips = false,
                  .whitesDy = 5,
                  .eyelidsDy = 5,
                  .eyelidFrames = {5, 4, 3, 2, 1},
                  .eyelidDelay = 0.01f,
                  .eyeballsDy = 5};
// The eyelids run from frame 6 to 10, hold 10 for two frames and come back to 5, the frame on
// which the normal face's eyelids end too. Eleven frames of 0.03 s make 0.33 s.
const Pose kTired{.sound = "tired.m4a",
                  .faceStretch = 0.995f,
                  .hairTopDy = -10,
                  .hairBackDy = -10,
                  .earsDy = -5,
                  .noseDy = 0,
                  .lipsScale = 1,
                  .lipsDy = 0,
                  .lipsFrames = {7, 8, 9, 10},
                  .lipsDelay = 0.05f,
                  .hopHeight = 2,
                  .hops = 2,
                  .unflipLips = true,
                  .whitesDy = 0,
                  .eyelidsDy = 0,
                  .eyelidFrames = {6, 7, 8, 9, 10, 10, 9, 8, 7, 6, 5},
                  .eyelidDelay = 0.03f,
                  .eyeballsDy = -7};
// One eyelid frame is held while the pupils sit 15 units low, the deepest of the four poses.
const Pose kWeird{.sound = "weird.m4a",
                  .faceStretch = 0.995f,
                  .hairTopDy = -10,
                  .hairBackDy = -10,
                  .earsDy = -7,
                  .noseDy = -4,
                  .lipsScale = 1,
                  .lipsDy = 0,
                  .lipsFrames = {11, 12, 13},
                  .lipsDelay = 0.1f,
                  .hopHeight = 5,
                  .hops = 2,
                  .unflipLips = true,
                  .whitesDy = 0,
                  .eyelidsDy = 0,
                  .eyelidFrames = {15},
                  .eyelidDelay = 0.01f,
                  .eyeballsDy = -15};
const Pose kConfused{.sound = "Confuse (1).m4a",
                     .faceStretch = 0.995f,
                     .hairTopDy = -5,
                     .hairBackDy = -5,
                     .earsDy = 0,
                     .noseDy = 0,
                     .lipsScale = 1,
                     .lipsDy = 0,
                     .lipsFrames = {11},
                     .lipsDelay = 0.1f,
                     .hopHeight = 5,
                     .hops = 2,
                     .unflipLips = true,
                     .whitesDy = 0,
                     .eyelidsDy = 0,
                     .eyelidFrames = {16},
                     .eyelidDelay = 0.01f,
                     .eyeballsDy = 0,
                     .gaze = kConfusedGaze};
}  // namespace

// Plays the pose and schedules nothing, and playEyelids has ended the blink. Whoever calls it has
// to bring in NormalExpression, as Cream_Animation does 1 s after its wipe starts. Face_Layer and
// Head_Layer are not touched.
void PlayArea_1::playPose(const FacePose& pose) {
    ORPSound::playEffect(pose.sound);
    scaleFace(Face, 0.1f, pose.faceStretch);
    scaleFace(Face_Shadow, 0.1f, pose.faceStretch);
    moveAfterStop(Hair_Top, bounced(moveTo(0.1f, offsetFrom(Hair_Top_Home, 0, pose.hairTopDy))));
    moveAfterStop(Hair_Top_Shadow,
                  bounced(moveTo(0.1f, offsetFrom(Hair_Top_Shadow_Home, 0, pose.hairTopDy))));
    moveAfterStop(Hair_Back_Layer,
                  bounced(moveTo(0.1f, offsetFrom(Hair_Back_Layer_Home, 0, pose.hairBackDy))));
    moveAfterStop(Ear_L, backInOut(moveTo(0.2f, offsetFrom(Ear_L_Home, 0, pose.earsDy))));
    moveAfterStop(Ear_R, backInOut(moveTo(0.2f, offsetFrom(Ear_R_Home, 0, pose.earsDy))));
    moveAfterStop(Nose, moveTo(0.1f, offsetFrom(Nose_Home, 0, pose.noseDy)));
    const float w = fitX(), h = fitY();
    // The pose's scale is a factor of the fit: the happy mouth's 0.9 becomes 0.9 of fitX across
    // and 0.9 of fitY up.
    playMouth(Lips, Lips_Home,
              {pose.lipsScale * w, pose.lipsScale * h, pose.lipsDy, pose.lipsFrames, pose.lipsDelay,
               pose.hopHeight, pose.hops, pose.unflipLips});
    scaleWhites(White_Part_L, offsetFrom(White_Part_L_Home, 0, pose.whitesDy), 0.1f, w, h);
    scaleWhites(White_Part_R, offsetFrom(White_Part_R_Home, 0, pose.whitesDy), 0.1f, w, h);
    playEyelids(Eye_Ani_L, offsetFrom(Eye_Ani_L_Home, 0, pose.eyelidsDy), Eye_Ani_R,
                offsetFrom(Eye_Ani_R_Home, 0, pose.eyelidsDy), pose.eyelidFrames, pose.eyelidDelay);
    for (auto [eyeball, home] :
         {std::pair{Eyeball_L, Eyeball_L_Home}, {Eyeball_R, Eyeball_R_Home}}) {
        eyeball->stopAllActions();
        eyeball->applyScale(fitAverage());
        if (pose.gaze.empty()) {
            eyeball->setPosition(offsetFrom(home, 0, pose.eyeballsDy));
            continue;
        }
        // The wandering starts from wherever the pupils are, following the finger or not.
        std::vector<engine::FiniteTimeAction*> steps;
        // Each step is measured from home, not from the step before: going from {-13, -12} to
        // {-13, -7} lifts the pupils by 5 units.
        for (const engine::Point step : pose.gaze)
            steps.push_back(moveTo(kGazeStepSeconds, offsetFrom(home, step.x, step.y)));
        // Taking the first step apart needs at least one entry, which the empty check above
        // ensures.
        eyeball->applyAction(
            ORPSequence::applyWithVariableList(steps.front(), {steps.begin() + 1, steps.end()}));
    }
}

void PlayArea_1::HappyExpression(float) {
    playPose(kHappy);
}

void PlayArea_1::tiredExpression(float) {
    playPose(kTired);
}

void PlayArea_1::WeiredExpression(float) {
    playPose(kWeird);
}

void PlayArea_1::ConfusedExpression(float) {
    playPose(kConfused);
}

// ---- following the finger ----

void PlayArea_1::fun_eyeRotateInit() {
    // While a finger leads the face, no random expression may start. Only fun_faceRotateStop sets
    // that timer going again, so a touch has to end there.
    ORPTimer::ORPUnschedule(this, &PlayArea_1::RandomExpression);
    leanEyes(kEyeLeanOnTouch);
}

void PlayArea_1::fun_eyeRotateStart() {
    ORPTimer::ORPUnschedule(this, &PlayArea_1::RandomExpression);
    leanEyes(kEyeLeanOnMove);
}

// Measuring from home rather than from the present position keeps the pupils from creeping outward
// over many calls. With home at x 300 and the finger at 500, a touch gives 304 and a move gives
// 305.
void PlayArea_1::leanEyes(float share) {
    Eyeball_L->setPosition(Eyeball_L_Home + (Touch_Location - Eyeball_L_Home) * share);
    Eyeball_R->setPosition(Eyeball_R_Home + (Touch_Location - Eyeball_R_Home) * share);
}

// The face leans towards the finger, the back hair and the ears away from it; the first
// patient leans further.
void PlayArea_1::fun_faceRotateStart() {
    ORPTimer::ORPUnschedule(this, &PlayArea_1::RandomExpression);
    // Any value outside 2 to 4 gets the first patient's lean.
    const FaceLean lean =
        Character_Selected >= 2 && Character_Selected <= 4 ? kOtherPatientLean : kFirstPatientLean;
    const engine::Point touch = Touch_Location;
    auto leanTo = [touch](engine::Node* part, engine::Point home, float share) {
        placeAfterStop(part, home + (touch - home) * share);
    };
    leanTo(Hair_Back_Layer, Hair_Back_Layer_Home, kBackHairLean);
    leanTo(Face_Layer, Face_Layer_Home, lean.faceLayer);
    leanTo(Face, Face_Home, lean.face);
    leanTo(Ear_L_Shadow, Ear_L_Shadow_Home, lean.ears);
    leanTo(Ear_R_Shadow, Ear_R_Shadow_Home, lean.ears);
    leanTo(Ear_L, Ear_L_Home, lean.ears);
    leanTo(Ear_R, Ear_R_Home, lean.ears);
}

// Returns the position only; the pupils' scale is left as it is.
void PlayArea_1::fun_eyeRotateStop() {
    moveAfterStop(Eyeball_L, moveTo(kEyesHomeSeconds, Eyeball_L_Home));
    moveAfterStop(Eyeball_R, moveTo(kEyesHomeSeconds, Eyeball_R_Home));
}

void PlayArea_1::fun_faceRotateStop() {
    // The face layer is home after 1.0 s and the other parts after 1.5 s, so hair and ears trail
    // behind it.
    moveAfterStop(Face_Layer, moveTo(kFaceLayerHomeSeconds, Face_Layer_Home));
    for (auto [part, home] :
         {std::pair<engine::Node*, engine::Point>{Hair_Back_Layer, Hair_Back_Layer_Home},
          {Face, Face_Home},
          {Ear_L, Ear_L_Home},
          {Ear_R, Ear_R_Home},
          {Ear_L_Shadow, Ear_L_Shadow_Home},
          {Ear_R_Shadow, Ear_R_Shadow_Home}})
        moveAfterStop(part, moveTo(kFacePartsHomeSeconds, home));
    // The interval counts from here, so the next random expression comes 15 s after the finger
    // lets go and then repeats until a touch drops the timer.
    ORPTimer::ORPSchedule(this, &PlayArea_1::RandomExpression, kRandomExpressionInterval);
}
