// The room as a whole: the order it is built in (which is also its drawing order), the heart
// monitor, the timers, the settings fold-out, the end of the help and the ways out.
#include "playarea/PlayArea_1.h"

#include "BackKey.h"
#include "DesignSpace.h"
#include "GameState.h"
#include "bridge/GoogleAnalytics.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "kit/ORPActionEffects.h"
#include "kit/ORPActions.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPFrameAnimation.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPNavigation.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/ORPSoundSwitch.h"
#include "kit/ORPTimer.h"
#include "kit/PageScrollLayer.h"
#include "kit/SceneSounds.h"
#include "paint/PaintView.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"

namespace {
constexpr engine::Point kParked{10000, 10000};

// The heart monitor: two strips take turns crossing the screen.
constexpr float kStripWidth = 1250;
constexpr float kStripHeight = 768;
constexpr float kSecondStripX = 1245;  // window points, as it always was
constexpr float kFirstCrossingSeconds = 20.0f;
// By then the first strip has gone 7.8 of its 20 seconds, 487.5 of 1250 units, so its right end is
// at 762.5, just past the 750 where MoveLine2 puts the second strip. The two overlap a little and
// no gap shows.
constexpr float kSecondStripDelay = 7.8f;
constexpr float kStripRestartX = 750;
// At -480 the strip's right end is at 770, on a screen 768 units wide, and the other strip starts
// at 750: again an overlap, of 20 units.
constexpr float kStripHandOverX = -480;
// The speeds nearly match, so the strips keep pace: 1230 units in 19.5 seconds is about 63 a
// second, the last 770 in 12 seconds about 64, and the first crossing 62.5. Change one time and
// the others must follow.
constexpr float kStripHandOverSeconds = 19.5f;
constexpr float kStripLeaveSeconds = 12.0f;

constexpr float kGreetingDelay = 1.0f;
constexpr const char* kButtonSound = "Button.m4a";

// The settings fold-out.
constexpr engine::Point kGearAt{120, 850};
constexpr int kGearZ = 20;
constexpr float kPressSeconds = 0.3f;
constexpr float kFoldSeconds = 1.0f;
// The slowest fold takes 0.2 + 1.0 = 1.2 seconds, so the gear wakes only after the last button has
// arrived.
constexpr float kGearLockSeconds = 1.3f;
constexpr float kWobbleStepSeconds = 0.15f;
constexpr float kWobbleSquash = 0.8f;

constexpr int kPlasterDimZ = 202;
constexpr int kParticleZ = 500;
constexpr float kEyebrowPause = 3.0f;
constexpr float kEyebrowFrameSeconds = 0.1f;
constexpr float kExpressionInterval = 15.0f;
constexpr float kHealedCheckInterval = 5.0f;

constexpr engine::Point kCompleteParticleAt[6] = {{200, 823}, {250, 500}, {200, 200},
                                                  {600, 850}, {580, 512}, {635, 180}};

// Skipping the help puts the syrup and the thermometer back where the panel keeps them.
constexpr engine::Point kSyrupBottleAt{384, 137};
constexpr engine::Point kSyrupCapAt{384, 207};
constexpr engine::Point kSyrupSpoonAt{530, 82};
constexpr engine::Point kThermometerIconAt{136, 74};
constexpr engine::Point kSkipParkedAt{10000, 100000};

// Each button is built at the gear's place, which is where foldOut starts and foldIn ends. The
// image goes to the caller's member through the reference, and the menu around it is returned.
ORPButton* settingsButton(PlayArea_1* room, ORPButtonImage*& button, const char* image,
                          void (PlayArea_1::*press)(engine::Ref*)) {
    button = ORPButtonImage::imageAdd(image, image, room, press);
    PlayArea_1::applyFit(button);
    const engine::Point at = PlayArea_1::design(kGearAt.x, kGearAt.y);
    return ORPButton::btnAdd(button, room, at.x, at.y);
}

// Shown after delay, then a 1 s back-out move to the design point.
engine::FiniteTimeAction* foldOut(float delay, engine::Point to) {
    const engine::Point at = PlayArea_1::design(to.x, to.y);
    return ORPSequence::applySequence(
        ORPDelayTime::applyDelayTime(delay), ORPShow::create(),
        ORPEaseBackOut::applyAction(ORPMoveTo::applyMove(kFoldSeconds, at.x, at.y)));
}

// After delay, a 1 s back-in move under the gear, then hidden.
engine::FiniteTimeAction* foldIn(float delay) {
    const engine::Point at = PlayArea_1::design(kGearAt.x, kGearAt.y);
    return ORPSequence::applySequence(
        ORPDelayTime::applyDelayTime(delay),
        ORPEaseBackIn::applyAction(ORPMoveTo::applyMove(kFoldSeconds, at.x, at.y)),
        ORPHide::create());
}

void placeAt(engine::Node* node, engine::Point designAt) {
    node->setPosition(PlayArea_1::design(designAt.x, designAt.y));
}

// What the help was doing with node stops; it goes back to a design point, shown or hidden.
void putBack(engine::Node* node, engine::Point designAt, bool visible) {
    // Actions stop first; a help move still running would carry the node off again after it was
    // placed.
    node->stopAllActions();
    node->setVisible(visible);
    placeAt(node, designAt);
}
}  // namespace

float PlayArea_1::fitX() {
    return DesignSpace::fitX();
}

float PlayArea_1::fitY() {
    return DesignSpace::fitY();
}

float PlayArea_1::fitAverage() {
    return DesignSpace::fitAverage();
}

engine::Point PlayArea_1::design(float x, float y) {
    return DesignSpace::point(x, y);
}

void PlayArea_1::applyFit(engine::Node* node) {
    DesignSpace::applyFit(node);
}

// Some particle descriptions are authored for a 768-unit-wide screen: their sizes shrink
// with the window instead of their node.
void PlayArea_1::applyFitToSizes(ORPParticle* particle) {
    // Multiplies the current values, so call it once for each particle: with fitX at 0.5 a start
    // size of 40 becomes 20, and a second call would make it 10.
    const float w = fitX();
    particle->setStartSize(particle->startSize() * w);
    particle->setStartSizeVariance(particle->startSizeVariance() * w);
    particle->setEndSize(particle->endSize() * w);
    particle->setEndSizeVariance(particle->endSizeVariance() * w);
}

PlayArea_1* PlayArea_1::create() {
    return engine::makeAutoreleased<PlayArea_1>();
}

engine::Scene* PlayArea_1::scene() {
    SceneSounds::prefetch("PlayArea_1");
    return ORPScreenScene<PlayArea_1>("PlayArea_1");
}

bool PlayArea_1::init() {
    if (!XTLayer::init()) return false;
    setKeyEventsEnabled(true);
    Zoom_Open = 0;
    Design_Menu_Open = 0;
    // Set before the parts are built, since Xray_Create sizes its cover by it.
    Win_Size = engine::Director::instance().winSize();

    // Comes before the background, so the strips are drawn behind it.
    buildMonitor();
    const engine::Point middle = design(384, 512);
    Background = ORPImage::imageAdd(this, "Playarea_Backgrounds.png", middle.x, middle.y);
    applyFit(Background);
    I5_Height = 0;
    // Authored for the 320 x 480 point window, so it is not fitted.
    Plaster_Dim = ORPImage::imageAdd("plaster_black_bg_iphone.png");
    Plaster_Dim->applyPosition(middle.x, middle.y);
    Plaster_Dim->applyHidden(true);
    addChild(Plaster_Dim, kPlasterDimZ);

    buildPartLayers();
    buildSettings();
    buildFrog();
    buildToyStrip();

    Character_Create();
    Character_Position();
    Oxygen_Machine_Create();
    Injury_Create();
    Panel_Create();
    Thermometer_Create();
    stethoscope_Create();
    Syrup_Create();
    Spray_Create();
    Cream_Create();
    Dropper_Create();
    Toothpaste_Create();
    Nailcutter_Create();
    Injection_Create();
    Shake_Create();
    Xray_Create();
    PlasterMenu_Create();
    Music_Create();
    Plaster_Create();
    InjuryBoard_Create();

    // The particles are made without a parent, stopped at once and then attached at z 500, so they
    // wait idle above the room until something starts them.
    for (size_t i = 0; i < Complete_Particle.size(); ++i) {
        const engine::Point at = design(kCompleteParticleAt[i].x, kCompleteParticleAt[i].y);
        Complete_Particle[i] =
            ORPParticle::particleAdd(nullptr, "Complete_Particle_Middle.plist", at.x, at.y);
        applyFit(Complete_Particle[i]);
        Complete_Particle[i]->stopSystem();
        addChild(Complete_Particle[i], kParticleZ);
    }

    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::Doctor_TreatMe, kGreetingDelay);
    GoogleAnalytics::addTo(this, "Playarea_1");
    ScaleMyView_Init();
    scheduleScaleMyView();
    Name_Nodes();
    return true;
}

// Strip 1 starts at once from x 0 and makes its first crossing with a plain move; strip 2 waits to
// the right until the timer calls MoveLine2. From then on the strips call each other through
// moveLine.
void PlayArea_1::buildMonitor() {
    const engine::Point at = design(386, 510);
    Black_Part = ORPImage::imageAdd(this, "Playarea_black_part.png", at.x, at.y);
    applyFit(Black_Part);

    const engine::Point size = design(kStripWidth, kStripHeight);
    Line_Layer_1 = ORPLayer::layerAdd(this, 0, 0, 0, 0, size.x, size.y);
    Line_Layer_1->applyPosition(0, 0);
    Line_Layer_2 = ORPLayer::layerAdd(this, 0, 0, 0, 0, size.x, size.y);
    Line_Layer_2->applyPosition(kSecondStripX, 0);

    // Each strip carries two line pictures, centred 620 design units apart; first is where its
    // pair begins in Big_Line, 0 for strip 1 and 2 for strip 2.
    const auto addLines = [this](ORPLayer* strip, size_t first) {
        const engine::Point lineAt[2] = {design(325, 879), design(945, 879)};
        for (size_t i = 0; i < 2; ++i) {
            Big_Line[first + i] =
                ORPImage::imageAdd(strip, "big-line.png", lineAt[i].x, lineAt[i].y);
            applyFit(Big_Line[first + i]);
        }
    };
    addLines(Line_Layer_1, 0);
    const engine::Point gone = design(-kStripWidth, 0);
    Line_Layer_1->applyAction(ORPMoveTo::applyMove(kFirstCrossingSeconds, gone.x, gone.y));
    addLines(Line_Layer_2, 2);
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::MoveLine2, kSecondStripDelay);
}

// The layers are added from back to front: body, back hair, head, then face, legs and hands. The
// home positions are read right after building, before an animation can shift them.
void PlayArea_1::buildPartLayers() {
    const engine::Point half = design(384, 512);
    const engine::Size halfWindow{half.x, half.y};
    Body_Layer = ORPLayer::layerAdd(this);
    Body_Layer->setContentSize(halfWindow);
    Hair_Back_Layer = ORPLayer::layerAdd(this);
    Hair_Back_Layer->applyPosition(0, 0);
    Hair_Back_Layer_Home = Hair_Back_Layer->fetchPosition();
    Head_Layer = ORPLayer::layerAdd(this);
    Head_Layer->setContentSize(halfWindow);
    Head_Layer_Home = Head_Layer->fetchPosition();
    for (ORPLayer** layer : {&Face_Layer, &Leg_Layer, &Hand_Layer}) {
        *layer = ORPLayer::layerAdd(this);
        (*layer)->setContentSize(halfWindow);
    }
}

// The sound, level and home buttons start hidden and deaf to touches under the gear, so a tap
// there is left to the gear until SettingEnable wakes them.
void PlayArea_1::buildSettings() {
    Sound_Menu = settingsButton(this, Sound_Button, "Menu_SoundOn.png", &PlayArea_1::SoundAction);
    Sound_Menu->applyHidden(true);
    Level_Menu = settingsButton(this, Level_Button, "Menu_Level.png", &PlayArea_1::LevelAction);
    Level_Menu->applyHidden(true);
    Home_Menu = settingsButton(this, Home_Button, "Menu_Home.png", &PlayArea_1::HomeAction);
    Home_Menu->applyHidden(true);
    Setting_Menu =
        settingsButton(this, Setting_Button, "Menu_Setting.png", &PlayArea_1::SettingAction);
    reorderChild(Setting_Menu, kGearZ);
    for (ORPButton* menu : {Sound_Menu, Level_Menu, Home_Menu})
        menu->setTouchEnabled(false);

    // The gear squashes now and then so a child finds it; its pauses are drawn once.
    const float k = fitAverage();
    // Each pause is a remainder of 0, 1 or 2 plus 2, so 2 to 4 seconds. With five steps of 0.15
    // seconds a round lasts between 4.75 and 8.75 seconds.
    const float before = static_cast<float>(engine::Random::instance().next() % 3 + 2);
    const float after = static_cast<float>(engine::Random::instance().next() % 3 + 2);
    const float squash = kWobbleSquash * k;
    Setting_Button->applyAction(ORPRepeatForever::applyRepeatForever(ORPSequence::applySequence(
        ORPDelayTime::applyDelayTime(before), ORPScaleTo::applyScale(kWobbleStepSeconds, squash, k),
        ORPScaleTo::applyScale(kWobbleStepSeconds, k, squash),
        ORPScaleTo::applyScale(kWobbleStepSeconds, squash, k),
        ORPScaleTo::applyScale(kWobbleStepSeconds, k, squash),
        ORPScaleTo::applyScale(kWobbleStepSeconds, k, k), ORPDelayTime::applyDelayTime(after))));

    ORPSoundSwitch::sceneBuilt(SoundSwitchScene::PlayArea, Sound_Button);
}

void PlayArea_1::buildFrog() {
    const engine::Point frogAt = design(130, 425);
    Frog = ORPImage::imageAdd(this, "frog.png", frogAt.x, frogAt.y);
    applyFit(Frog);
    const engine::Point browAt = design(125, 495);
    Frog_Eyebrow = ORPImage::imageAdd(this, "frog_eyebrow_1.png", browAt.x, browAt.y);
    applyFit(Frog_Eyebrow);
    // The frames run up and back down, 1 2 3 2 1, so a blink ends on the picture it began with.
    Frog_Eyebrow_Frames = {"frog_eyebrow_1.png", "frog_eyebrow_2.png", "frog_eyebrow_3.png",
                           "frog_eyebrow_2.png", "frog_eyebrow_1.png"};
    Frog_Eyebrow_Blink();
    const engine::Point standAt = design(127, 413);
    Stethoscope_Stand = ORPImage::imageAdd(this, "Thethoscop_stand.png", standAt.x, standAt.y);
    applyFit(Stethoscope_Stand);
    Stethoscope_Flag = 0;
    Frog_Home = Frog->fetchPosition();
    Stethoscope_Stand_Home = Stethoscope_Stand->fetchPosition();
    Frog_Eyebrow_Home = Frog_Eyebrow->fetchPosition();
}

// With five frames at 0.1 seconds and a 3 second pause, the brow moves about every 3.5 seconds. If
// no animation could be made, it keeps its still picture.
void PlayArea_1::Frog_Eyebrow_Blink() {
    if (engine::FrameAnimation* frames =
            ORPFrameAnimation::applyFrame(kEyebrowFrameSeconds, frameNames(Frog_Eyebrow_Frames))) {
        Frog_Eyebrow->applyAction(ORPRepeatForever::applyRepeatForever(
            ORPSequence::applySequence(ORPDelayTime::applyDelayTime(kEyebrowPause), frames)));
    }
}

void PlayArea_1::moveLine(ORPLayer* strip, void (PlayArea_1::*other)(float)) {
    const engine::Point restart = design(kStripRestartX, 0);
    const engine::Point handOver = design(kStripHandOverX, 0);
    const engine::Point gone = design(-kStripWidth, 0);
    strip->applyPosition(restart.x, restart.y);
    strip->applyAction(ORPSequence::applySequence(
        ORPMoveTo::applyMove(kStripHandOverSeconds, handOver.x, handOver.y),
        engine::CallFunction::create([this, other] { (this->*other)(0); }),
        ORPMoveTo::applyMove(kStripLeaveSeconds, gone.x, gone.y)));
}

void PlayArea_1::MoveLine1(float) {
    moveLine(Line_Layer_1, &PlayArea_1::MoveLine2);
}

// Called by the timer the first time and later by strip 1's callback; hence the float, which is
// not used.
void PlayArea_1::MoveLine2(float) {
    moveLine(Line_Layer_2, &PlayArea_1::MoveLine1);
}

void PlayArea_1::Doctor_TreatMe(float) {
    ORPSound::playEffect("Doctor Kindly Treat me.m4a");
    BG_Line_Sound = ORPSound::playEffect("ECG.m4a", true);
}

// Folds the three buttons out or in. Settings_Open changes at once, but the gear takes no touch
// until the timer fires, so a second press cannot cut a fold short.
void PlayArea_1::SettingAction(engine::Ref*) {
    if (Zoom_Open != 0) return;
    ORPSound::playEffect(kButtonSound);
    // Ends the gear's endless squash, which would fight the press animation over the scale;
    // nothing here starts it again.
    Setting_Button->stopAllActions();
    ORPActionEffects::ORPEntryAction(Setting_Button, kPressSeconds, Wobble);
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             Sound_Button, Level_Button, Home_Button, Sound_Menu, Level_Menu, Home_Menu}) {
        node->stopAllActions();
    }
    Setting_Menu->setTouchEnabled(false);
    if (!Settings_Open) {
        // The row opens in steps: level and sound after 0.1 seconds, home, the farthest, after
        // 0.2. Folding in runs the other way, home first and sound last.
        Level_Menu->applyAction(foldOut(0.1f, {220, 850}));
        Home_Menu->applyAction(foldOut(0.2f, {320, 850}));
        Sound_Menu->applyAction(foldOut(0.1f, {120, 750}));
        // An old timer is dropped before the new one is set, so only one wake-up is pending.
        ORPTimer::ORPUnschedule(this, &PlayArea_1::SettingEnable);
        ORPTimer::ORPScheduleOnce(this, &PlayArea_1::SettingEnable, kGearLockSeconds);
        Settings_Open = true;
    } else {
        Sound_Menu->applyAction(foldIn(0.2f));
        Level_Menu->applyAction(foldIn(0.1f));
        Home_Menu->applyAction(foldIn(0));
        // While folding in, the buttons go deaf at once rather than when they are hidden, so a
        // moving button cannot be pressed.
        for (ORPButton* menu : {Sound_Menu, Level_Menu, Home_Menu})
            menu->setTouchEnabled(false);
        ORPTimer::ORPUnschedule(this, &PlayArea_1::SettingDisable);
        ORPTimer::ORPScheduleOnce(this, &PlayArea_1::SettingDisable, kGearLockSeconds);
        Settings_Open = false;
    }
}

void PlayArea_1::SettingEnable(float) {
    for (ORPButton* menu : {Setting_Menu, Sound_Menu, Level_Menu, Home_Menu}) {
        menu->setTouchEnabled(true);
    }
}

void PlayArea_1::SettingDisable(float) {
    Setting_Menu->setTouchEnabled(true);
    for (ORPButton* menu : {Sound_Menu, Level_Menu, Home_Menu})
        menu->setTouchEnabled(false);
}

// Undoes SettingHide, which leaves Settings_Open alone: with the buttons folded in only the gear
// returns, with them folded out all four do.
void PlayArea_1::SettingShow() {
    Setting_Menu->applyHidden(false);
    if (!Settings_Open) return;
    for (ORPButton* menu : {Sound_Menu, Level_Menu, Home_Menu})
        menu->applyHidden(false);
}

void PlayArea_1::SettingHide() {
    for (ORPButton* menu : {Setting_Menu, Sound_Menu, Level_Menu, Home_Menu}) {
        menu->applyHidden(true);
    }
}

void PlayArea_1::SoundAction(engine::Ref*) {
    ORPSoundSwitch::press(SoundSwitchScene::PlayArea, Sound_Button);
}

void PlayArea_1::LevelAction(engine::Ref*) {
    // Comes before the button sound is played, or that sound would be cut off as well. The
    // monitor's loop ends here too.
    ORPSound::stopAllEffects();
    ORPSound::playEffect(kButtonSound);
    ORPActionEffects::ORPEntryAction(Level_Button, kPressSeconds, Wobble);
    ORPNavigation::presentView(LevelScreen::scene());
}

void PlayArea_1::HomeAction(engine::Ref*) {
    ORPSound::stopAllEffects();
    ORPSound::playEffect(kButtonSound);
    ORPActionEffects::ORPEntryAction(Home_Button, kPressSeconds, Wobble);
    ORPNavigation::presentView(HelloWorld::scene());
}

void PlayArea_1::keyBackClicked() {
    BackKey(BackKeyScreen::PlayArea);
}

void PlayArea_1::PanitView(engine::Ref*) {
    engine::log("%d", Toy_Flag);
    engine::log("%d", Music_Flag);
    // The paint view opens only from page 4 with the toy and music flags at zero. It is pushed,
    // not presented like the level and home screens, since the player comes back to this room.
    if (Which_Page != 4 || Toy_Flag != 0 || Music_Flag != 0) return;
    ORPSound::pauseEffect(BG_Line_Sound);  // the paint view's back button resumes it
    ORPSound::playEffect("all selection tool sound.m4a");
    ORPNavigation::pushView(PaintView::scene());
}

// A double tap does nothing in this room.
void PlayArea_1::xtDoubleTapGesture(engine::Point) {}

// Ends the help wherever it stands: animations are stopped, the parts go back to the panel, the
// player gets the controls, and the help's timers are cancelled.
void PlayArea_1::SkipAction(engine::Ref*) {
    ORPSound::playEffect(kButtonSound);
    for (ORPImage* syrup : {Syrup_Spoon, Syrup_Spoon_Icon, Syrup_Pour, Syrup_Bottle, Syrup_Cap})
        syrup->stopAllActions();
    Syrup_Bottle->applyRotation(0);
    placeAt(Syrup_Bottle, kSyrupBottleAt);
    placeAt(Syrup_Cap, kSyrupCapAt);
    placeAt(Syrup_Spoon_Icon, kSyrupSpoonAt);
    placeAt(Syrup_Spoon, kSyrupSpoonAt);
    Syrup_Pour->applyHidden(true);
    Syrup_Spoon->applyHidden(true);
    Syrup_Spoon_Icon->applyHidden(false);
    putBack(Hint_Arrow, kParked, false);
    putBack(Thermometer_Icon, kThermometerIconAt, true);
    putBack(Thermometer_Help, kParked, false);
    Skip_Menu->applyHidden(true);
    placeAt(Skip_Menu, kSkipParkedAt);
    Scrolling_View->SetTouchOff(false);
    SettingShow();
    setTouchEnabled(true);
    // The repeating calls start now that the help is over: the expression every 15 seconds, the
    // healed check every 5.
    ORPTimer::ORPSchedule(this, &PlayArea_1::RandomExpression, kExpressionInterval);
    ORPTimer::ORPSchedule(this, &PlayArea_1::All_Injury_Complete, kHealedCheckInterval);
    Thermometer_Flag = 0;
    // Stopping actions does not stop timers. A help step still pending would move the syrup or
    // show the hint again after everything was put back.
    ORPTimer::ORPUnschedule(this, &PlayArea_1::Help_Syrup_Bottle_Position);
    ORPTimer::ORPUnschedule(this, &PlayArea_1::Help_Syrup_animation);
    ORPTimer::ORPUnschedule(this, &PlayArea_1::Help_Syrup_bottle);
    ORPTimer::ORPUnschedule(this, &PlayArea_1::Help_Syrup);
    ORPTimer::ORPUnschedule(this, &PlayArea_1::Indication_Show);
}
