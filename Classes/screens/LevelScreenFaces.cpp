// The patients' expressions: every 2 s one patient, drawn at random, looks left, looks
// right or blinks twice; afterwards its face keeps settling back to rest every 0.6 s.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "kit/ORPActions.h"
#include "kit/ORPArray.h"
#include "kit/ORPFrameAnimation.h"
#include "kit/ORPImage.h"
#include "kit/ORPSound.h"
#include "kit/ORPString.h"
#include "kit/ORPTimer.h"
#include "screens/LevelScreen.h"

// One way of looking aside: the eyelid frames, the pupils' stretch (times the fit factors)
// and where the pupils go (design offsets from their homes).
struct LevelScreen::Look {
    // Numbers that go into the eyelid picture names, in playing order. The two sides may differ in
    // length, as each runs as its own animation.
    std::vector<int> leftFrames, rightFrames;
    float pupilScaleX, pupilScaleY;
    engine::Point leftPupil, rightPupil;
};

namespace {
constexpr float kRestDelay = 0.6f;
constexpr float kResumeDelay = 0.8f;
constexpr float kLookSeconds = 0.2f;
constexpr float kBlinkSeconds = 0.1f;
constexpr float kRestSeconds = 0.1f;
constexpr float kBackHairSeconds = 0.2f;
constexpr float kPupilSeconds = 0.1f;
constexpr float kPupilHomeSeconds = 0.2f;
// Seconds per picture, so a look of three frames takes 0.15 s and one of six 0.3 s.
constexpr float kLookFrameDelay = 0.05f;
constexpr float kBlinkFrameDelay = 0.03f;
constexpr float kRestFrameDelay = 0.01f;
constexpr float kMouthFrameDelay = 0.1f;
constexpr float kMouthJumpSeconds = 0.3f;
constexpr float kMouthJumpShortSeconds = 0.1f;
constexpr float kMouthHopHeight = 5;  // design units
constexpr int kMouthHops = 2;
constexpr float kHairLift = 5;             // design units
constexpr float kLookFaceStretch = 1.05f;  // of the fit height
constexpr float kBlinkFaceSquash = 0.95f;

using Look = LevelScreen::Look;
// Indexed by variant - 1. Negative x offsets send the pupils left; the table for the right has
// positive ones.
const Look kLookLeft[3] = {
    {{10, 9, 8}, {10, 9, 8}, 0.9f, 1.05f, {-10, 0}, {-10, 0}},
    {{10, 9, 8, 7, 6, 5}, {10, 9, 8, 7, 6, 5}, 1, 1, {-10, 5}, {-8, 5}},
    {{5, 4, 3, 2, 1}, {5, 4, 3}, 1, 1, {-8, -8}, {-8, -8}},
};
const Look kLookRight[3] = {
    {{10, 9, 8}, {10, 9, 8}, 0.9f, 1.05f, {10, 0}, {10, 0}},
    {{10, 9, 8, 7, 6, 5}, {10, 9, 8, 7, 6, 5}, 0.9f, 1.05f, {10, -10}, {10, -10}},
    {{5, 4, 3, 2, 1}, {5, 4, 3, 2, 1}, 0.9f, 1.05f, {10, 0}, {10, 0}},
};
// Must equal the length of both look tables, since it bounds the random draw as well as the range
// checks before indexing.
constexpr int kVariantCount = 3;
constexpr int kShortMouthRightVariant = 3;  // that look's mouth bounce is quicker

// Two identical runs of 11 frames, each taking 0.33 s at the blink delay; frame 10 comes twice in
// a row and so stays up for 0.06 s.
const std::vector<int> kBlinkTwice = {6, 7, 8, 9, 10, 10, 9, 8, 7, 6, 5,
                                      6, 7, 8, 9, 10, 10, 9, 8, 7, 6, 5};
const std::vector<int> kRestFrames = {2, 3, 4, 5};

// "arc4random() % n"-style draws from the game's one seeded source.
int drawUpTo(uint32_t n) {
    // Gives 1 to n, both included: a raw draw of 7 with n = 3 leaves 1 and returns 2. n must not
    // be 0.
    return static_cast<int>(engine::Random::instance().next() % n) + 1;
}

// An expression's patient: whatever page is shown, the draw's two lowest bits.
int drawPatient() {
    // Unlike drawUpTo this is a zero-based index: a raw draw of 6 gives 2, which is patient 3. The
    // mask fits exactly four patients and has to change with kPatientCount.
    return static_cast<int>(engine::Random::instance().next() & 3u);
}

// The base bounce ease, which keeps the move's plain timing.
engine::Ease* bounced(engine::IntervalAction* action) {
    return ORPEaseBounce::applyEaseBounce(action);
}

engine::Ease* backInOut(engine::IntervalAction* action) {
    return ORPEaseBackInOut::applyAction(action);
}

engine::MoveTo* moveTo(float seconds, engine::Point to) {
    return ORPMoveTo::applyMove(seconds, to.x, to.y);
}

void place(ORPImage* image, engine::Point at) {
    image->applyPosition(at.x, at.y);
}

// The eyelid pictures of a patient's side ("L" or "R"), by frame number.
ORPArray* eyelidFrames(int patient, const char* side, const std::vector<int>& numbers) {
    // The array is made from the first name, so an empty list would return null; every list in use
    // here has at least three frames.
    ORPArray* names = nullptr;
    for (const int n : numbers) {
        ORPString* name =
            ORPString::stringWithFormat("level_char%d_eye_ani_%s_%d.png", patient, side, n);
        if (!names)
            names = ORPArray::setObjects(name);
        else
            names->setObject(name);
    }
    return names;
}

// The patient's own mouth picture, the one it was built with.
ORPArray* mouthFrame(int patient) {
    return ORPArray::setObjects(ORPString::stringWithFormat("level_char%d_lips_14.png", patient));
}
}  // namespace

void LevelScreen::RandomExpression(float) {
    // The kind is drawn first, then the patient, then for looks the variant. Changing that order
    // changes what a given seed plays.
    switch (drawUpTo(3)) {
        case 1:
            ORPSound::playEffect("Eye Close.m4a");
            LeftEyeExpression();
            break;
        case 2:
            ORPSound::playEffect("Eye Close.m4a");
            RightEyeExpression();
            break;
        default:
            ORPSound::playEffect("Eye Blink.m4a");
            BlinkingEyeExpression();
            break;
    }
    // The play methods have already done this; since it cancels before scheduling, the repeat
    // still leaves a single rest step pending.
    restartRest();
}

// Rest steps never pile up: every expression and rest step first cancels the pending one.
void LevelScreen::restartRest() {
    ORPTimer::ORPUnschedule(this, &LevelScreen::NormalExpression);
    ORPTimer::ORPScheduleOnce(this, &LevelScreen::NormalExpression, kRestDelay);
}

void LevelScreen::LeftEyeExpression() {
    const int p = drawPatient();
    engine::log("LeftEye For Character %d", p);
    playLeftEye(p, drawUpTo(kVariantCount));
}

void LevelScreen::RightEyeExpression() {
    const int p = drawPatient();
    engine::log("RightEyeExpression For Character %d", p);
    playRightEye(p, drawUpTo(kVariantCount));
}

void LevelScreen::BlinkingEyeExpression() {
    const int p = drawPatient();
    engine::log("BlinkingEyeExpression For Character %d", p);
    playBlink(p);
}

void LevelScreen::playLeftEye(int p, int variant) {
    // Out-of-range arguments are dropped before any state changes, so the previous patient stays
    // active and its rest step stays pending.
    if (p < 0 || p >= kPatientCount || variant < 1 || variant > kVariantCount) return;
    startExpression(p);
    settleFace(p, kLookSeconds, kLookFaceStretch, 0);
    playLook(p, kLookLeft[variant - 1], kMouthJumpSeconds);
    restartRest();
}

void LevelScreen::playRightEye(int p, int variant) {
    if (p < 0 || p >= kPatientCount || variant < 1 || variant > kVariantCount) return;
    startExpression(p);
    // Differs from the look to the left in raising the hair 5 design units; there it simply goes
    // home.
    settleFace(p, kLookSeconds, kLookFaceStretch, kHairLift);
    playLook(p, kLookRight[variant - 1],
             variant == kShortMouthRightVariant ? kMouthJumpShortSeconds : kMouthJumpSeconds);
    restartRest();
}

void LevelScreen::playBlink(int p) {
    if (p < 0 || p >= kPatientCount) return;
    const Face& f = faces_[p];
    const FaceHome& home = homes_[p];
    startExpression(p);
    // The opposite of a look: the face shrinks to 95 % of its fitted height and the hair drops 5
    // design units, in half the time.
    settleFace(p, kBlinkSeconds, kBlinkFaceSquash, -kHairLift);
    f.nose->applyAction(moveTo(kBlinkSeconds, home.nose));
    for (auto [part, at] :
         {std::pair{f.eye_ani_L, home.eye_ani_L}, std::pair{f.eye_ani_R, home.eye_ani_R},
          std::pair{f.white_part_L, home.white_part_L},
          std::pair{f.white_part_R, home.white_part_R}})
        place(part, at);
    f.white_part_L->applyAction(ORPScaleTo::applyScale(kBlinkSeconds, fitAverage()));
    f.white_part_R->applyAction(ORPScaleTo::applyScale(kBlinkSeconds, fitAverage()));
    bounceLips(p, kMouthJumpSeconds);
    playEyelids(p, kBlinkTwice, kBlinkTwice, kBlinkFrameDelay);
    for (auto [pupil, at] :
         {std::pair{f.eyeball_L, home.eyeball_L}, std::pair{f.eyeball_R, home.eyeball_R}}) {
        // Clears any stretch left by an earlier look, using the separate axis factors; the next
        // rest step brings the pupils back to the average factor.
        pupil->applyScaleX(fitX());
        pupil->applyScaleY(fitY());
        pupil->applyAction(moveTo(kPupilHomeSeconds, at));
    }
    restartRest();
}

// The active patient becomes p; patient 1's back hair settles only when it is p.
void LevelScreen::startExpression(int p) {
    // The rest timer carries no patient, so NormalExpression reads it from here. Once another
    // patient takes over, the former one gets no further rest steps.
    expressionPatient_ = p;
    if (p == 0) hair_back->applyAction(bounced(moveTo(kBackHairSeconds, hairBackHome)));
}

// Face, hair and ears: the same moves for every expression but for the duration, how far
// the face stretches and where the hair goes (design units above its home).
void LevelScreen::settleFace(int p, float duration, float faceScaleY, float hairLift) {
    const Face& f = faces_[p];
    const FaceHome& home = homes_[p];
    f.face->applyAction(backInOut(ORPScaleTo::applyScale(duration, fitX(), faceScaleY * fitY())));
    // The goal is measured from the recorded home, not from where the hair is now, so repeated
    // expressions cannot make it drift. With fitY 1.25 a lift of 5 becomes 6.25 points.
    f.hair->applyAction(bounced(moveTo(duration, home.hair + engine::Point{0, hairLift * fitY()})));
    f.ear_L->applyAction(backInOut(moveTo(duration, home.ear_L)));
    f.ear_R->applyAction(backInOut(moveTo(duration, home.ear_R)));
}

void LevelScreen::playLook(int p, const Look& look, float jumpSeconds) {
    const Face& f = faces_[p];
    const FaceHome& home = homes_[p];
    // These parts jump home at once instead of moving, so the new look starts from a known pose
    // even if the last one was cut off.
    for (auto [part, at] :
         {std::pair{f.nose, home.nose}, std::pair{f.eye_ani_L, home.eye_ani_L},
          std::pair{f.eye_ani_R, home.eye_ani_R}, std::pair{f.white_part_L, home.white_part_L},
          std::pair{f.white_part_R, home.white_part_R}})
        place(part, at);
    bounceLips(p, jumpSeconds);
    playEyelids(p, look.leftFrames, look.rightFrames, kLookFrameDelay);
    for (auto [pupil, at, by] : {std::tuple{f.eyeball_L, home.eyeball_L, look.leftPupil},
                                 std::tuple{f.eyeball_R, home.eyeball_R, look.rightPupil}}) {
        pupil->applyScaleX(look.pupilScaleX * fitX());
        pupil->applyScaleY(look.pupilScaleY * fitY());
        // The design offset is scaled to the window and added to the home. At factors of 1,
        // patient 1's left pupil at (156, 521) goes to (146, 521) for the first look to the left.
        pupil->applyAction(moveTo(kPupilSeconds, at + design(by.x, by.y)));
    }
}

void LevelScreen::playEyelids(int p, const std::vector<int>& left, const std::vector<int>& right,
                              float delay) {
    // Picture names count patients from 1, hence p + 1 with the zero-based faces_ index.
    faces_[p].eye_ani_L->applyAction(
        ORPFrameAnimation::applyFrame(delay, eyelidFrames(p + 1, "L", left)));
    faces_[p].eye_ani_R->applyAction(
        ORPFrameAnimation::applyFrame(delay, eyelidFrames(p + 1, "R", right)));
}

// The mouth shows its own picture again and hops twice back onto its place.
void LevelScreen::bounceLips(int p, float jumpSeconds) {
    ORPImage* lips = faces_[p].lips;
    const engine::Point home = homes_[p].lips;
    lips->applyFlipX(false);
    lips->applyScale(fitAverage());
    // Put home before the jump, whose goal is the same point, so the mouth hops on the spot
    // instead of travelling.
    place(lips, home);
    lips->applyAction(ORPFrameAnimation::applyFrame(kMouthFrameDelay, mouthFrame(p + 1)));
    lips->applyAction(
        ORPJumpTo::applyJump(jumpSeconds, home.x, home.y, kMouthHopHeight * fitY(), kMouthHops));
}

void LevelScreen::NormalExpression(float) {
    // Whoever started an expression last, which need not be a patient on the shown page.
    const int p = expressionPatient_;
    const Face& f = faces_[p];
    const FaceHome& home = homes_[p];
    if (p == 0) hair_back->applyAction(bounced(moveTo(kRestSeconds, hairBackHome)));
    f.face->applyAction(backInOut(ORPScaleTo::applyScale(kRestSeconds, fitX(), fitY())));
    f.hair->applyAction(bounced(moveTo(kRestSeconds, home.hair)));
    f.ear_L->applyAction(backInOut(moveTo(kRestSeconds, home.ear_L)));
    f.ear_R->applyAction(backInOut(moveTo(kRestSeconds, home.ear_R)));
    bounceLips(p, kMouthJumpSeconds);
    f.nose->applyAction(moveTo(kRestSeconds, home.nose));
    for (auto [white, eyelid, whiteAt, eyelidAt] :
         {std::tuple{f.white_part_L, f.eye_ani_L, home.white_part_L, home.eye_ani_L},
          std::tuple{f.white_part_R, f.eye_ani_R, home.white_part_R, home.eye_ani_R}}) {
        // Whites end at the average factor on both axes, although buildPatient gave them separate
        // ones.
        white->applyAction(ORPScaleTo::applyScale(kRestSeconds, fitAverage()));
        place(eyelid, eyelidAt);
        place(white, whiteAt);
    }
    playEyelids(p, kRestFrames, kRestFrames, kRestFrameDelay);
    for (auto [pupil, at] :
         {std::pair{f.eyeball_L, home.eyeball_L}, std::pair{f.eyeball_R, home.eyeball_R}}) {
        // Undoes the stretch a look or blink gave the pupil; the move below takes it home from
        // wherever the look or the finger left it.
        pupil->applyScale(fitAverage());
        pupil->applyAction(moveTo(kPupilHomeSeconds, at));
    }
    // Schedules this same method again, which is what makes the settling repeat until a new
    // expression restarts the wait.
    restartRest();
    // Cancelled and set afresh on each rest step. As those come every 0.6 s and this waits 0.8 s,
    // it is put off again before it can fire while the steps go on.
    ORPTimer::ORPUnschedule(this, &LevelScreen::fun_eyeResume);
    ORPTimer::ORPScheduleOnce(this, &LevelScreen::fun_eyeResume, kResumeDelay);
}
