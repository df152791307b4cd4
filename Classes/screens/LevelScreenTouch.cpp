// The level screen's own touch handling: the pupils lean towards the finger while it is
// down, and a short still tap inside a patient on the shown page chooses that patient.
// Swipes reach the screen separately, through the gesture layer.

#include "GameState.h"
#include "engine/base/Log.h"
#include "kit/ORPActions.h"
#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/ORPTimer.h"
#include "screens/LevelScreen.h"

namespace {
constexpr float kPupilLean = 0.02f;  // of the way from home to the finger
constexpr float kPupilHomeSeconds = 0.2f;
constexpr float kResumeDelay = 0.8f;
constexpr float kStoryDelay = 1.0f;
constexpr float kBurstAboveBody = 120;  // design units

// A patient's choice area, in design units; the borders themselves are outside.
struct ChoiceArea {
    int page;
    float minX, maxX, minY, maxY;
    const char* voice;
};
constexpr ChoiceArea kChoiceAreas[LevelScreen::kPatientCount] = {
    {1, 100, 321, 100, 700, "character 1.m4a"},
    {1, 488, 686, 100, 675, "character 2.m4a"},
    {2, 100, 321, 100, 700, "character 3.m4a"},
    {2, 488, 686, 100, 675, "character 4.m4a"},
};
}  // namespace

int LevelScreen::patientAt(engine::Point windowPoint, int page) {
    for (int i = 0; i < kPatientCount; ++i) {
        const ChoiceArea& area = kChoiceAreas[i];
        if (area.page != page) continue;
        const engine::Point low = design(area.minX, area.minY);
        const engine::Point high = design(area.maxX, area.maxY);
        if (windowPoint.x > low.x && windowPoint.x < high.x && windowPoint.y > low.y &&
            windowPoint.y < high.y)
            return i + 1;
    }
    return 0;
}

// Window points, y up: the areas and the pupils' homes are laid out in them.
engine::Point LevelScreen::touchLocation(const engine::TouchSet& touches) const {
    return touches.first()->location();
}

void LevelScreen::xtTouchesBegan(const engine::TouchSet& touches, engine::Event*) {
    if (touches.empty()) return;
    touchPoint = touchLocation(touches);
    engine::log("POSX*%3.0f, POSY*%3.0f", static_cast<double>(touchPoint.x),
                static_cast<double>(touchPoint.y));
    fun_eyeRotateInit();
    touchDown = touchPoint;
}

void LevelScreen::xtTouchesMoved(const engine::TouchSet& touches, engine::Event*) {
    if (touches.empty()) return;
    touchPoint = touchLocation(touches);
    fun_eyeRotateStart();
}

void LevelScreen::xtTouchesEnded(const engine::TouchSet& touches, engine::Event*) {
    if (touches.empty()) return;
    touchPoint = touchLocation(touches);
    fun_eyeRotateStop();
    touchUp = touchPoint;
    touchDistance = touchDown.distanceTo(touchUp);
    engine::log("%f", static_cast<double>(touchDistance));
    if (touchDistance < kTapLimit) {
        if (const int patient = patientAt(touchUp, shownPage_)) choosePatient(patient);
    }
    engine::log("POSX*%3.0f, POSY*%3.0f", static_cast<double>(touchUp.x),
                static_cast<double>(touchUp.y));
}

void LevelScreen::choosePatient(int patient) {
    const engine::Point body = faces_[patient - 1].body->fetchPosition();
    selectParticle_->applyPosition(body.x, body.y + kBurstAboveBody * fitY());
    selectParticle_->resetSystem();
    ORPSound::playEffect(kChoiceAreas[patient - 1].voice);
    Character_Selected = patient;
    shownPage_ = 0;  // one choice per page arrival
    ORPTimer::ORPScheduleOnce(this, &LevelScreen::Transition_To_PlayArea, kStoryDelay);
}

// Every pupil, on either page, goes 2 % of the way from its home towards the finger.
void LevelScreen::leanPupils() {
    for (int p = 0; p < kPatientCount; ++p) {
        for (auto [pupil, home] : {std::pair{faces_[p].eyeball_L, homes_[p].eyeball_L},
                                   std::pair{faces_[p].eyeball_R, homes_[p].eyeball_R}}) {
            const engine::Point at = home + (touchPoint - home) * kPupilLean;
            pupil->applyPosition(at.x, at.y);
        }
    }
}

void LevelScreen::fun_eyeRotateInit() {
    // A finger on the screen cuts every eyelid animation short.
    for (const Face& f : faces_) {
        f.eye_ani_L->stopAllActions();
        f.eye_ani_R->stopAllActions();
    }
    ORPTimer::ORPUnschedule(this, &LevelScreen::fun_eyeResume);
    leanPupils();
}

void LevelScreen::fun_eyeRotateStart() {
    leanPupils();
}

void LevelScreen::fun_eyeRotateStop() {
    for (int p = 0; p < kPatientCount; ++p) {
        for (auto [pupil, home] : {std::pair{faces_[p].eyeball_L, homes_[p].eyeball_L},
                                   std::pair{faces_[p].eyeball_R, homes_[p].eyeball_R}}) {
            pupil->stopAllActions();
            pupil->applyAction(ORPMoveTo::applyMove(kPupilHomeSeconds, home.x, home.y));
        }
    }
    ORPTimer::ORPScheduleOnce(this, &LevelScreen::fun_eyeResume, kResumeDelay);
}

// Only marks the end of the pause after a touch.
void LevelScreen::fun_eyeResume(float) {}
