// The music show: the radio on panel page 4 drops one of five bulbs on its cord, lights
// particles or twinkling sparkles, plays a tune and lets the patient close his eyes for 10 s
// while the heart-monitor beep pauses. Nothing is healed. A new show, the toy strip or the
// oxygen mask cuts a running show short.

#include <array>
#include <string>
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
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/ORPTimer.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kRadioPage = 4;
constexpr int kShowCount = 5;
constexpr float kShowSeconds = 10.0f;
constexpr const char* kSelectionSound = "all selection tool sound.m4a";

// The bulbs hang from their top edge, parked far above the window between shows.
constexpr float kBulbX = 357;
constexpr float kBulbParkedY = 2000;
constexpr int kBulbZ = 100;
constexpr float kBulbAnchorX = 0.5f, kBulbAnchorY = 1.0f;
constexpr float kBulbDropSeconds = 0.5f;
constexpr float kBulbReturnSeconds = 0.2f;

constexpr float kBgX = 384, kBgY = 512;
constexpr float kBgHideDelay = 0.3f;

// The eyelids close over frames 5 to 10 and open back over the same frames in reverse.
constexpr int kEyesOpenFrame = 5, kEyesShutFrame = 10;
constexpr float kEyesClosingFrameSeconds = 0.05f;
constexpr float kEyesOpeningFrameSeconds = 0.1f;
constexpr int kHappyLips = 14;

// A sparkle fades in and out for ever, resting 0.3 s plus up to 0.4 s between fades.
constexpr float kTwinkleFadeSeconds = 1.0f;
constexpr float kTwinkleRestSeconds = 0.3f;
constexpr float kTwinkleRestSpread = 0.4f;
constexpr double kLargestDraw = 4294967295.0;

struct Sparkle {
    float angle;
    float meanFitShare;  // 0: fit per axis
    float x, y;
};
constexpr std::array<Sparkle, 8> kSparkles = {{
    {-25, 0, 141, 706},
    {25, 0, 579, 704},
    {5, 0.5f, 570, 839},
    {-5, 0.5f, 161, 807},
    {20, 0.8f, 147, 895},
    {-10, 0.8f, 574, 909},
    {25, 0.7f, 619, 767},
    {-15, 0.8f, 71, 738},
}};

struct ParticleSpec {
    const char* file;
    float x, y;
    int z;
};
constexpr std::array<ParticleSpec, 6> kParticles = {{
    {"bulb_left.plist", -100, 680, 101},
    {"bulb_right.plist", 932, 850, 99},
    {"bulb_particle_yellowstar.plist", 450, 800, 99},
    {"bulb_pink_particle_star.plist", 450, 800, 99},
    {"bulb_pink_particle_girl.plist", 450, 800, 99},
    {"bulb_pink_heart.plist", 450, 800, 99},
}};

constexpr int kNoParticle = -1;
struct Show {
    float dropY;
    std::array<int, 2> particles;  // indices into the particle list
    bool sparkles;
};
constexpr std::array<Show, kShowCount> kShows = {{
    {1250, {0, 1}, false},
    {1182, {3, 4}, false},
    {1300, {2, kNoParticle}, false},
    {1350, {5, kNoParticle}, false},
    {1360, {kNoParticle, kNoParticle}, true},
}};

// One eyelid's frames of the patient, from one frame number to another, once.
engine::FrameAnimation* eyelidFrames(const char* part, int from, int to, float delay) {
    std::vector<std::string> files;
    const int step = from <= to ? 1 : -1;
    for (int frame = from; frame != to + step; frame += step)
        files.push_back(PlayArea_1::partPicture(part, frame));
    return ORPFrameAnimation::applyFrame(delay, PlayArea_1::frameNames(files));
}

float restSeconds() {
    const double r = engine::Random::instance().next() / kLargestDraw;
    return kTwinkleRestSeconds + kTwinkleRestSpread * static_cast<float>(r);
}

// Each sparkle rests its own two times, drawn once here, so they twinkle out of step.
engine::Action* twinkle() {
    const float afterIn = restSeconds();
    const float afterOut = restSeconds();
    return ORPRepeatForever::applyRepeatForever(ORPSequence::applySequence(
        ORPFadeIn::applyFadeIn(kTwinkleFadeSeconds), ORPDelayTime::applyDelayTime(afterIn),
        ORPFadeOut::applyFadeOut(kTwinkleFadeSeconds), ORPDelayTime::applyDelayTime(afterOut)));
}

// The bulb's flight: a move and a scale of the same length under one ease.
template <class Ease>
engine::Action* bulbFlight(float seconds, engine::Point to, float scale) {
    return ORPSpawn::applySpawn(Ease::applyAction(ORPMoveTo::applyMove(seconds, to.x, to.y)),
                                Ease::applyAction(ORPScaleTo::applyScale(seconds, scale)));
}
}  // namespace

void PlayArea_1::Music_Create() {
    const engine::Point parked = design(kBulbX, kBulbParkedY);
    for (std::size_t i = 0; i < Music_Bulb.size(); ++i) {
        Music_Bulb[i] = ORPImage::imageAdd(engine::formatText("bulb_1%zu.png", i + 1));
        Music_Bulb[i]->setPosition(parked);
        Music_Bulb[i]->applyScale(0);
        Music_Bulb[i]->applyAnchorPoint(kBulbAnchorX, kBulbAnchorY);
        addChild(Music_Bulb[i], kBulbZ);
    }

    Music_Bg = ORPImage::imageAdd(this, "music_bg.png");
    Music_Bg->setPosition(design(kBgX, kBgY));
    applyFit(Music_Bg);
    Music_Bg->applyHidden(true);

    for (std::size_t i = 0; i < Music_Sparkle.size(); ++i) {
        const Sparkle& spec = kSparkles[i];
        Music_Sparkle[i] = ORPImage::imageAdd(this, "green_particle.png");
        Music_Sparkle[i]->applyRotation(spec.angle);
        if (spec.meanFitShare == 0)
            applyFit(Music_Sparkle[i]);
        else
            Music_Sparkle[i]->applyScale(spec.meanFitShare * fitAverage());
        Music_Sparkle[i]->setPosition(design(spec.x, spec.y));
        Music_Sparkle[i]->applyHidden(true);
    }

    for (std::size_t i = 0; i < Music_Particle.size(); ++i) {
        const ParticleSpec& spec = kParticles[i];
        const engine::Point at = design(spec.x, spec.y);
        Music_Particle[i] = ORPParticle::particleAdd(nullptr, spec.file, at.x, at.y);
        applyFit(Music_Particle[i]);
        Music_Particle[i]->stopSystem();
        addChild(Music_Particle[i], spec.z);
    }
}

void PlayArea_1::Music_Action(engine::Ref*) {
    if (Which_Page != kRadioPage || Zoom_Open != 0 || Toy_Flag != 0) return;
    ORPTimer::ORPUnschedule(this, &PlayArea_1::Music_Animation_Stop);
    Music_Animation_Stop();

    ORPSound::pauseEffect(BG_Line_Sound);
    Tool_In_Use = true;
    for (const auto timer : {&PlayArea_1::NormalExpression, &PlayArea_1::RandomExpression,
                             &PlayArea_1::fun_eyeResume, &PlayArea_1::NormalExpression1,
                             &PlayArea_1::Khasi_Expression, &PlayArea_1::Music_Animation_Stop})
        unschedule(timer);
    Music_Close_Eyes();

    ORPSound::playEffect(kSelectionSound);
    Music_Flag = 1;
    engine::log("Music detected");
    Scrolling_View->SetTouchOff(true);
    SettingHide();
    Music_Bg->stopAllActions();
    Music_Bg->applyHidden(false);

    Music_Choice = static_cast<int32_t>(engine::Random::instance().next() % kShowCount) + 1;
    engine::log("music random %d", Music_Choice);
    Music_Show_Start();
    Music_Sound_Id = ORPSound::playEffect(engine::formatText("music %d.m4a", Music_Choice));
    scheduleOnce(&PlayArea_1::Music_Animation_Stop, kShowSeconds);
}

void PlayArea_1::Music_Close_Eyes() {
    Face_Layer->stopAllActions();
    Face_Layer->setPosition(Face_Layer_Home);
    for (const auto& [eyelid, part] :
         {std::pair{Eye_Ani_L, "eye_ani_L"}, {Eye_Ani_R, "eye_ani_R"}}) {
        eyelid->stopAllActions();
        eyelid->applyAction(
            eyelidFrames(part, kEyesOpenFrame, kEyesShutFrame, kEyesClosingFrameSeconds));
    }
    showLipsFrame("lips", kHappyLips);
}

void PlayArea_1::Music_Show_Start() {
    const Show& show = kShows[static_cast<std::size_t>(Music_Choice - 1)];
    ORPImage* bulb = Music_Bulb[static_cast<std::size_t>(Music_Choice - 1)];
    bulb->stopAllActions();
    bulb->applyAction(
        bulbFlight<ORPEaseBackOut>(kBulbDropSeconds, design(kBulbX, show.dropY), fitAverage()));
    for (const int index : show.particles) {
        if (index == kNoParticle) continue;
        ORPParticle* particle = Music_Particle[static_cast<std::size_t>(index)];
        particle->resetSystem();
        particle->setVisible(true);
    }
    if (!show.sparkles) return;
    for (ORPImage* sparkle : Music_Sparkle) {
        sparkle->applyHidden(false);
        sparkle->stopAllActions();
        sparkle->applyAction(twinkle());
    }
}

void PlayArea_1::Music_Animation_Stop(float) {
    // A show cut short is over: its own end must not come again later, under whatever cut
    // it short, and unlock the panel or show the gear there.
    unschedule(&PlayArea_1::Music_Animation_Stop);
    ORPSound::resumeEffect(BG_Line_Sound);
    Tool_In_Use = false;
    for (const auto& [eyelid, part] : {std::pair{Eye_Ani_L, "eye_ani_L"}, {Eye_Ani_R, "eye_ani_R"}})
        eyelid->applyAction(
            eyelidFrames(part, kEyesShutFrame, kEyesOpenFrame, kEyesOpeningFrameSeconds));
    Back_To_Normal();
    ORPSound::stopEffect(Music_Sound_Id);
    Music_Bg->stopAllActions();
    Music_Bg->applyAction(
        ORPSequence::applySequence(ORPDelayTime::applyDelayTime(kBgHideDelay), ORPHide::create()));
    Music_Flag = 0;
    Scrolling_View->SetTouchOff(false);
    SettingShow();
    Music_Show_End();
}

void PlayArea_1::Music_Show_End() {
    // Cut short before any show ran (the toy strip, the oxygen mask): no bulb to bring back.
    if (Music_Choice < 1 || Music_Choice > kShowCount) return;
    const Show& show = kShows[static_cast<std::size_t>(Music_Choice - 1)];
    ORPImage* bulb = Music_Bulb[static_cast<std::size_t>(Music_Choice - 1)];
    bulb->stopAllActions();
    bulb->applyAction(
        bulbFlight<ORPEaseBackIn>(kBulbReturnSeconds, design(kBulbX, kBulbParkedY), 0));
    for (const int index : show.particles) {
        if (index == kNoParticle) continue;
        ORPParticle* particle = Music_Particle[static_cast<std::size_t>(index)];
        particle->setVisible(false);
        particle->stopSystem();
    }
    if (!show.sparkles) return;
    for (ORPImage* sparkle : Music_Sparkle)
        sparkle->applyHidden(true);
}
