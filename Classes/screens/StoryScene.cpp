/*
 * Shows the chosen patient's story and moves on to the play area, by timer or by touch. init
 * builds the picture, particles and label, then schedules Story_Play and Move_to_Playarea;
 * touchesEnded calls the latter directly, so both ways forward share one guard against a second
 * scene change. Choosing the text is kept apart from drawing it: storyTextFor maps a patient and a
 * language number to a plain description, and addStoryLabel turns that into a node.
 */
#include "screens/StoryScene.h"

#include <string>

#include "BackKey.h"
#include "GameState.h"
#include "bridge/GoogleAnalytics.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Language.h"
#include "engine/scene/Label.h"
#include "kit/ORPImage.h"
#include "kit/ORPNavigation.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/ORPTimer.h"
#include "kit/SceneSounds.h"
#include "playarea/PlayArea_1.h"

namespace {

constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;

constexpr engine::Point kPictureDesign{384, 512};
constexpr engine::Point kTrueTypeDesign{384, 800};
constexpr engine::Point kBitmapFontDesign{384, 780};
constexpr std::string_view kTrueTypeFont = "GROBOLD.ttf";
constexpr float kTrueTypeSize = 30;
// The patient-4 translations are drawn as the untranslated placeholder was.
constexpr std::string_view kPatient4Font = "GROBOLD";
constexpr float kPatient4Size = 35;
constexpr std::string_view kBitmapFont = "font.fnt";
constexpr float kBitmapLineDesignWidth = 600;  // scaled by the height factor
constexpr float kBitmapScale = 0.6f;           // of the width factor
constexpr const char* kAnalyticsName = "Story_Scene";

// The texts are shown byte for byte as the game has always shown them, odd spacing and
// stray letters included.
constexpr std::string_view kRainEnglish =
    "Hey I was enjoying the rain \n,but what went wrong I don't know\nI am feeling feverish, "
    "uh-oh \n need to rush to a doctor";
constexpr std::string_view kRainRussian =
    "Эй, я наслаждался дождь  п, но то, что пошло не так, я не знаю  Ni чуствую лихорадит, "
    "э-э-о  п нужно спешить к врачу";
constexpr std::string_view kRainJapanese =
    "ねえ、私は雨の nを楽しんでいたが、私は、 NIは熱っぽい感じて知らないこと間違っていた、おっと "
    "N医者に殺到する必要があります";
constexpr std::string_view kRainSpanish =
    "Hey yo estaba disfrutando de la lluvia  n, pero lo que salió mal No sé  nI estoy "
    "sintiendo febril, uh-oh  n necesito correr a un médico";
constexpr std::string_view kGardenEnglish =
    "I was playing in the garden,\nthe houseflies & germs made me ill,\n let me rush to a "
    "doctor.";
constexpr std::string_view kSnowEnglish =
    "Hey I was enjoying Snowfall,\n I don't know what happened,Uhuhuh\nI am feeling cold and I "
    "am shivering,\nthe snowfall made me sick.";
constexpr std::string_view kSnowSpanish =
    "Hey yo estaba disfrutando de las nevadas,  n No sé lo que pasó, uhuhuh  nI siento frío y "
    "estoy temblando, nevadas  nel me hizo sick.y yo estaba disfrutando de la lluvia  n, pero "
    "lo que salió mal I don 'sé  nI estoy sintiendo febril, uh-oh  n tienen que correr a un "
    "médico";
constexpr std::string_view kBeeEnglish =
    "Something is wrong in my body,oops the honey bee sting me,I need a help from the Doctor.";
// Written for this game, in three short lines so they fit the window at the label's size.
constexpr std::string_view kBeeRussian =
    "Со мной что-то не так.\nОй, меня ужалила пчела!\nМне нужна помощь доктора.";
constexpr std::string_view kBeeJapanese =
    "なんだか からだが へんだよ。\nいたっ、ミツバチに さされちゃった！\nおいしゃさんに "
    "たすけてもらわなきゃ。";
constexpr std::string_view kBeeSpanish =
    "Algo no está bien en mi cuerpo.\n¡Ay, me picó una abeja!\nNecesito la ayuda del doctor.";

// The languages that have story texts. storyLanguage folds every other code into English, so the
// text functions need no case for an unknown language.
enum class StoryLanguage { English, Russian, Japanese, Spanish };

StoryLanguage storyLanguage(int languageCode) {
    switch (languageCode) {
        case engine::Language::kRussian:
            return StoryLanguage::Russian;
        case engine::Language::kJapanese:
            return StoryLanguage::Japanese;
        case engine::Language::kSpanish:
            return StoryLanguage::Spanish;
        default:
            return StoryLanguage::English;
    }
}

// The rain story stands in for the garden story outside English.
std::string_view trueTypeText(int patient, StoryLanguage language) {
    using enum StoryLanguage;
    // Patient 3 is settled first because the snow story does not follow the rain texts: Spanish
    // has its own version, while Russian gets the English one. Patient 2 reaches the switch below
    // only outside English, patient 1 in every language.
    if (patient == 3) {
        if (language == Japanese) return "";
        return language == Spanish ? kSnowSpanish : kSnowEnglish;
    }
    if (patient == 2 && language == English) return kGardenEnglish;
    switch (language) {
        case Russian:
            return kRainRussian;
        case Japanese:
            return kRainJapanese;
        case Spanish:
            return kRainSpanish;
        case English:
            break;
    }
    return kRainEnglish;
}

std::string_view beeText(StoryLanguage language) {
    switch (language) {
        case StoryLanguage::Russian:
            return kBeeRussian;
        case StoryLanguage::Japanese:
            return kBeeJapanese;
        case StoryLanguage::Spanish:
            return kBeeSpanish;
        case StoryLanguage::English:
            break;
    }
    return kBeeEnglish;
}

// Window factors of the design space, read from the window every time.
float fitX() {
    return engine::Director::instance().winSize().width / kDesignWidth;
}
float fitY() {
    return engine::Director::instance().winSize().height / kDesignHeight;
}
// Scales each axis separately. In a 320 x 480 window the factors are 0.4167 and 0.46875, so
// kTrueTypeDesign (384, 800) becomes (160, 375).
engine::Point design(engine::Point p) {
    return {p.x * fitX(), p.y * fitY()};
}

}  // namespace

engine::Scene* playAreaScene() {
    return PlayArea_1::scene();
}

// Works from its arguments alone, without reading Character_Selected or the current language, so a
// label can be looked up without building a screen. The views in the result point at constants
// that live as long as the program, so a copy of it stays valid.
StoryScene::StoryText StoryScene::storyTextFor(int patient, int languageCode) {
    const StoryLanguage language = storyLanguage(languageCode);
    if (patient >= 1 && patient <= 3) {
        return {LabelKind::TrueType, trueTypeText(patient, language), kTrueTypeFont, kTrueTypeSize,
                kTrueTypeDesign};
    }
    if (patient == 4) {
        if (language == StoryLanguage::English) {
            // The font size is 0 because a bitmap label gets its size from the node scale set in
            // addStoryLabel.
            return {LabelKind::BitmapFont, kBeeEnglish, kBitmapFont, 0, kBitmapFontDesign};
        }
        return {LabelKind::TrueType, beeText(language), kPatient4Font, kPatient4Size,
                kTrueTypeDesign};
    }
    // Other patients get LabelKind::None, for which addStoryLabel adds nothing.
    return {};
}

StoryScene* StoryScene::create() {
    return engine::makeAutoreleased<StoryScene>();
}

engine::Scene* StoryScene::scene() {
    SceneSounds::prefetch("StoryScene");
    return ORPScreenScene<StoryScene>("StoryScene");
}

bool StoryScene::init() {
    if (!Layer::init()) return false;
    setKeyEventsEnabled(true);
    // Move_to_Playarea resumes the music. A new way out of this screen has to decide for itself
    // whether to do the same.
    ORPSound::pauseMusic();
    winSize_ = engine::Director::instance().winSize();

    // Read once, so the picture, particles and label agree. Story_Play reads the global again when
    // the narration starts.
    const int patient = Character_Selected;
    const engine::Point at = design(kPictureDesign);
    picture_ =
        ORPImage::imageAdd(this, "story_char_" + std::to_string(patient) + ".png", at.x, at.y);
    picture_->applyScaleX(fitX());
    picture_->applyScaleY(fitY());

    // Patient 1's particles are added before the label and patient 3's after it, so keep the order
    // when merging these branches. The particles are placed in window points, not design units:
    // top centre for patient 1, the top right corner for patient 3.
    if (patient == 1) {
        addParticles("Character_Particle_1.plist", {winSize_.width / 2, winSize_.height});
        addStoryLabel(patient);
    } else if (patient == 2 || patient == 4) {
        addStoryLabel(patient);
    } else if (patient == 3) {
        addStoryLabel(patient);
        addParticles("Character_Particle_3.plist", {winSize_.width, winSize_.height});
    }

    ORPTimer::ORPScheduleOnce(this, &StoryScene::Story_Play, kNarrationDelay);
    ORPTimer::ORPScheduleOnce(this, &StoryScene::Move_to_Playarea, kStoryLength);

    GoogleAnalytics::addTo(this, kAnalyticsName);
    ScaleMyView_Init();
    scheduleScaleMyView();
    return true;
}

void StoryScene::addParticles(std::string_view file, engine::Point windowPoint) {
    particles_ = ORPParticle::particleAdd(this, file, windowPoint.x, windowPoint.y);
    // Without a particle node the story goes on. particles() is then null, as it is for patients 2
    // and 4, so callers must allow for that.
    if (!particles_) return;
    particles_->applyScaleX(fitX());
    particles_->applyScaleY(fitY());
}

void StoryScene::addStoryLabel(int patient) {
    const StoryText story = storyTextFor(patient, engine::Language::currentCode());
    const engine::Point at = design(story.designPosition);
    if (story.kind == LabelKind::TrueType) {
        engine::LabelTTF* label = engine::LabelTTF::create(story.text, story.font, story.fontSize);
        label->setColor(engine::kWhite);
        // The width factor on both axes keeps the text's proportions.
        label->setScale(fitX());
        storyLabel_ = label;
    } else if (story.kind == LabelKind::BitmapFont) {
        // The wrap width follows the window's height and the scale its width. A 320 x 480 window
        // gives 600 * 0.46875 = 281.25 and 0.6 * 0.4167 = 0.25.
        storyLabel_ =
            engine::LabelBMFont::create(story.text, story.font, kBitmapLineDesignWidth * fitY());
        storyLabel_->setScale(kBitmapScale * fitX());
    } else {
        // storyLabel_ is still null here, and the shared steps below would dereference it.
        return;
    }
    storyLabel_->setPosition(at);
    storyLabel_->setOpacity(255);
    addChild(storyLabel_);
}

void StoryScene::Story_Play(float /*dt*/) {
    setTouchEnabled(true);
    // Has to come before playEffect, or it would cut off the narration it is making room for.
    ORPSound::stopAllEffects();
    // Guards only the sound: for a number outside 1 to 4 touches are still turned on, so the story
    // can be left. Patient 2 plays story_char_2.m4a.
    if (Character_Selected >= 1 && Character_Selected <= 4) {
        ORPSound::playEffect("story_char_" + std::to_string(Character_Selected) + ".m4a");
    }
}

void StoryScene::Move_to_Playarea(float /*dt*/) {
    // A finger lifted in the frame the story ends, or right after the back key, must not
    // start a second screen: the first change of scene wins.
    if (engine::Director::instance().isSwitchingScene()) return;
    // Both calls run before the factory is asked. If that returns null, the story stays up with
    // its music resumed and its narration cut, and a later lift tries again.
    ORPSound::resumeMusic();
    ORPSound::stopAllEffects();
    // The play area's factory logs when it has nothing to show; the story then stays.
    if (engine::Scene* next = playAreaScene()) ORPNavigation::presentView(next);
}

void StoryScene::keyBackClicked() {
    // The same guard from the other side: a back key pressed just after a lift is ignored while
    // the play area is on its way.
    if (engine::Director::instance().isSwitchingScene()) return;
    BackKey(BackKeyScreen::Story);
}

void StoryScene::storeTouch(const engine::TouchSet& touches) {
    const engine::Touch* touch = touches.first();
    // An empty set keeps the previous point.
    if (!touch) return;
    // The view location goes through the layer's space before the flip to engine
    // coordinates, the order the story has always used.
    const engine::Point inNode = convertToNodeSpace(touch->locationInView());
    touchPoint_ = engine::Director::instance().convertToEngine(inNode);
}

void StoryScene::touchesBegan(const engine::TouchSet& touches, engine::Event* /*event*/) {
    storeTouch(touches);
}

void StoryScene::touchesMoved(const engine::TouchSet& touches, engine::Event* /*event*/) {
    storeTouch(touches);
}

void StoryScene::touchesEnded(const engine::TouchSet& touches, engine::Event* /*event*/) {
    storeTouch(touches);
    // A lift leaves the story wherever it lands; the stored point feeds only the log and
    // touchPoint(). The 0 fills in for the timer's dt, which the method ignores.
    Move_to_Playarea(0);
    engine::log("->applyPosition(POSX*%3.0f, POSY*%3.0f);", static_cast<double>(touchPoint_.x),
                static_cast<double>(touchPoint_.y));
}
