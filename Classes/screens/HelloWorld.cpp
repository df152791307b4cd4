/*
 * Builds the home screen from design-unit positions and keeps it moving with endless actions,
 * timers and touch. init adds the scenery, buttons, bus and foreground in that order, which also
 * decides what is drawn over what, and each group starts its own actions as it is built. Repeating
 * actions carry the bus, the girl and the light, while layer timers carry the bus sound, the
 * random effects and the moments when touches come on. Actions and timers run side by side without
 * checking each other, so durations that belong together have to be kept in step by hand. Playing
 * leads to the level screen.
 */
#include "screens/HelloWorld.h"

#include "BackKey.h"
#include "GameState.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/action/Rotate.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/platform/Language.h"
#include "engine/platform/Settings.h"
#include "kit/ORPActionEffects.h"
#include "kit/ORPActions.h"
#include "kit/ORPArray.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPFrameAnimation.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPNavigation.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/ORPSoundSwitch.h"
#include "kit/ORPString.h"
#include "kit/ORPTimer.h"
#include "kit/SceneSounds.h"
#include "screens/LevelScreen.h"

namespace {
constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;

constexpr const char* kMainScreenSetting = "isMainScreen";
constexpr const char* kAnalyticsName = "Helloworld";
constexpr const char* kJingle = "zuvinoparlet.m4a";
constexpr const char* kBusSound = "bus_small.m4a";
constexpr const char* kGirlSound = "girl appearing and going.m4a";
constexpr const char* kButtonSound = "more+shop button.m4a";
constexpr const char* kPlaySound = "pop up button sound.m4a";

// The title waits at y 2000, far above the 1024 units of design height, and drops to 754.
constexpr engine::Point kTitleStart{383, 2000};
constexpr engine::Point kTitleHome{381, 754};
constexpr engine::Point kGirlIn{420, 384};
constexpr engine::Point kGirlOut{440, 384};
// These are positions of the whole bus layer, not of the bus. The body sits at x 410 inside it, so
// its centre travels from -540 to 2410 in design units, starting and ending outside the 0 to 768
// that the window shows.
constexpr engine::Point kBusStart{-950, 0};
constexpr engine::Point kBusEnd{2000, 0};
constexpr engine::Point kLightLeft{168, 857};
constexpr engine::Point kLightRight{650, 857};
constexpr engine::Point kLeaves{721, 830};

constexpr float kPressStep = 0.2f;  // every bounce and tilt step of the buttons and title
constexpr float kPressBig = 1.1f;
constexpr float kMoreSmall = 0.9f;
constexpr float kWobbleStep = 0.4f;
constexpr float kPlayButtonDelay = 6.0f;
constexpr float kPlayButtonGrow = 1.3f;
constexpr float kPlayButtonTilt = 20;
// Drive and pause add up to 15 + 3 = 18 s, which has to equal kBusInterval in the header. If one
// changes without the other, the sound slips further from the bus with every pass.
constexpr float kBusDrive = 15.0f;
constexpr float kBusPause = 3.0f;
constexpr float kTyreStep = 0.5f;
constexpr float kTyreTurn = 90;
constexpr float kBusLightFrame = 0.5f;
constexpr float kLightPause = 1.0f;
constexpr float kLightDrift = 8.0f;
constexpr float kGirlStep = 0.1f;
constexpr float kGirlTilt = -15;
constexpr float kGirlStay = 2.0f;
constexpr float kGirlAway = 5.0f;
constexpr float kFullTurn = 360;
constexpr float kSpinStep = 0.5f;  // the more button's spin: five scale steps, one turn
constexpr float kSpinTurn = 1.5f;

// The draws of random_Effect that bounce the more button.
constexpr int kDrawPulse = 2;
// Draws run from 0 to kRandomEffectKinds - 1, so 5 is the highest one possible. With fewer than 6
// kinds the spin would never be drawn.
constexpr int kDrawSpin = 5;

// Window points per design unit across. A window 1536 wide gives 2, and one 768 wide gives 1. The
// size is asked for on every call, so nothing here goes stale.
float fitX() {
    return engine::Director::instance().winSize().width / kDesignWidth;
}

float fitY() {
    return engine::Director::instance().winSize().height / kDesignHeight;
}

// The mean of both factors, for images that need the same scale in x and y. In a 768 x 1280 window
// the factors are 1 and 1.25, so this gives 1.125.
float uniformFit() {
    return (fitX() + fitY()) / 2;
}

// Scales x and y separately, so a point keeps its relative place in a window of another shape. In
// a 1536 x 2048 window {381, 754} becomes {762, 1508}.
engine::Point design(engine::Point at) {
    return {at.x * fitX(), at.y * fitY()};
}

// An image at a design point, scaled to the full fit.
ORPImage* fittedImage(engine::Node* parent, const char* file, engine::Point at) {
    // Width and height are stretched separately, so the image may be distorted in a window that
    // isn't 3:4. Callers that need an even scale call applyScale afterwards, as the tyres do.
    const engine::Point placed = design(at);
    ORPImage* image = ORPImage::imageAdd(parent, file, placed.x, placed.y);
    image->applyScaleX(fitX());
    image->applyScaleY(fitY());
    return image;
}

engine::MoveTo* moveToDesign(float seconds, engine::Point at) {
    // The target is worked out when the action is built, not when it runs. A repeating action
    // therefore keeps its window points for as long as it lives.
    const engine::Point placed = design(at);
    return ORPMoveTo::applyMove(seconds, placed.x, placed.y);
}

// init stores true and onplayclick stores false, so the setting follows whether the player is on
// this screen. It is flushed at once instead of waiting for a later save.
void saveMainScreen(bool onMainScreen) {
    auto& settings = engine::Settings::instance();
    settings.setBool(kMainScreenSetting, onMainScreen);
    // A failed flush has logged its reason; the value stays in memory for this run.
    (void)settings.flush();
}
}  // namespace

HelloWorld* HelloWorld::create() {
    return engine::makeAutoreleased<HelloWorld>();
}

engine::Scene* HelloWorld::scene() {
    // The sounds are prefetched before the screen is built, because init plays two of them
    // straight away.
    SceneSounds::prefetch("HelloWorld");
    return ORPScreenScene<HelloWorld>("HelloWorld");
}

// Any language without its own picture falls through to the English title, so the result is never
// null.
const char* HelloWorld::titleImageFor(int languageCode) {
    switch (languageCode) {
        case engine::Language::kRussian:
            return "main_title_russian.png";
        case engine::Language::kJapanese:
            return "main_title_japnees.png";
        case engine::Language::kSpanish:
            return "main_title_spanish.png";
        default:
            return "main_title_eng.png";
    }
}

bool HelloWorld::init() {
    if (!engine::Layer::init()) return false;
    // Needed for keyBackClicked to be called.
    setKeyEventsEnabled(true);
    // Must be set before addBus, which takes the size of the bus layer from it.
    winSize_ = engine::Director::instance().winSize();

    saveMainScreen(true);
    demoClass::ORPPromotion_ShowHomeScreenPopup(true);
    engine::log("SD Mainscreen True called");
    demoClass::ORPPromotion_ShowMoreButton();
    engine::log("SD Show More called");

    ORPSound::playEffect(kJingle);
    addScenery();
    addButtons();
    addBus();
    addForeground();

    // The first pass starts as soon as addBus has run, so its sound is played here. The timer then
    // covers the later passes, 18 s apart.
    ORPSound::playEffect(kBusSound);
    ORPTimer::ORPSchedule(this, &HelloWorld::bus_sound, kBusInterval);
    // Two stages: this one-shot timer fires at 11 s and starts the repeating 2 s timer. By then
    // the play button has finished growing, which takes 7 s, so the wobble doesn't mix with it.
    ORPTimer::ORPScheduleOnce(this, &HelloWorld::Start_Random_Effect, kRandomEffectStart);
    // Touches come on at 2 s, after the title's 1.7 s flight. A tap can't reach bounceTitle
    // earlier and stop the title halfway.
    ORPTimer::ORPScheduleOnce(this, &HelloWorld::press_title, kTouchesOnDelay);

    GoogleAnalytics::addTo(this, kAnalyticsName);
    ScaleMyView_Init();
    scheduleScaleMyView();
    return true;
}

// Nodes 1 to 5: background, board, title, girl and the door drawn over her.
void HelloWorld::addScenery() {
    background_ = fittedImage(this, "main_background.png", {384, 512});
    board_ = fittedImage(this, "main_bord.png", {381, 758});

    const engine::Point titleAt = design(kTitleStart);
    title_ = ORPImage::imageAdd(this, titleImageFor(engine::Language::currentCode()), titleAt.x,
                                titleAt.y);
    // Starts at nothing and is grown by flyInTitle, which sets the final scale.
    title_->applyScale(0);
    flyInTitle();

    girl_ = fittedImage(this, "main_cherecter-shedow.png", kGirlIn);
    girl_->applyRotation(0);
    // Hidden until the show step of loopGirl's first pass.
    girl_->applyHidden(true);
    loopGirl();

    door_ = fittedImage(this, "main_door.png", {373, 421});
}

// Nodes 6 to 8. The more button stays far outside the window: never seen, never touched.
void HelloWorld::addButtons() {
    // The helper places a finished button inside an ORPButton at a design point and returns that
    // ORPButton. The screen keeps both pointers: the image button for scaling and actions, the
    // other for its place.
    const float m = uniformFit();
    const auto place = [](ORPButtonImage* button, engine::Node* parent, engine::Point at) {
        const engine::Point placed = design(at);
        return ORPButton::btnAdd(button, parent, placed.x, placed.y);
    };

    moreButton_ =
        ORPButtonImage::imageAdd("main_more.png", "main_more.png", this, &HelloWorld::press_more);
    // Scale 0 holds only until the first bounce, since press_more and random_Effect scale to
    // absolute sizes. From then on it is the x of 99000 that keeps the button out of view.
    moreButton_->applyScale(0);
    moreMenu_ = place(moreButton_, this, {99000, 278});

    soundButton_ = ORPButtonImage::imageAdd("main_sound-on.png", "main_sound-on.png", this,
                                            &HelloWorld::press_soundbtn);
    soundButton_->applyScale(m);
    soundMenu_ = place(soundButton_, this, {637, 499});
    // Comes after the button is created, because the switch is handed the button itself.
    // press_soundbtn later passes the same scene value and button.
    ORPSoundSwitch::sceneBuilt(SoundSwitchScene::Home, soundButton_);

    playButton_ =
        ORPButtonImage::imageAdd("main_play.png", "main_play.png", this, &HelloWorld::onplayclick);
    playButton_->applyScale(0);
    playMenu_ = place(playButton_, this, {384, 276});
    growPlayButton();
}

// Node 9: the bus layer, half the window in size, with its body, tyres and light.
void HelloWorld::addBus() {
    const float m = uniformFit();
    busLayer_ = ORPLayer::layerAdd(this);
    // The parts below are children of this layer, so moving the layer carries body, tyres and
    // light together. Their positions are relative to it.
    busLayer_->applyContentSize(winSize_.width / 2, winSize_.height / 2);
    const engine::Point start = design(kBusStart);
    busLayer_->applyPosition(start.x, start.y);

    busBody_ = fittedImage(busLayer_, "main_bus_1.png", {410, 250});
    frontTyre_ = fittedImage(busLayer_, "main_bus_tyre.png", {220, 102});
    // Replaces the separate x and y scales with one even scale. A tyre stretched in one direction
    // would look oval and wobble as it turns.
    frontTyre_->applyScale(m);
    rearTyre_ = fittedImage(busLayer_, "main_bus_tyre.png", {691, 95});
    rearTyre_->applyScale(m);
    busLight_ = fittedImage(busLayer_, "main_light_1.png", {377, 393});
    driveBus();
}

// Nodes 10 to 12: the leaves, the leaf they fall from and the drifting light.
void HelloWorld::addForeground() {
    // The particles and the leaf image share kLeaves, so moving that one point moves both.
    const engine::Point leavesAt = design(kLeaves);
    leaves_ = ORPParticle::particleAdd(this, "leaves_particle.plist", leavesAt.x, leavesAt.y);
    leaves_->applyScaleX(fitX());
    leaves_->applyScaleY(fitY());
    leaf_ = fittedImage(this, "main_leaf.png", kLeaves);
    driftingLight_ = fittedImage(this, "main_light.png", kLightLeft);
    driftLight();
}

void HelloWorld::flyInTitle() {
    const float m = uniformFit();
    // Takes 1.7 s: 0.1 wait, 1.0 for growing (the move inside it is done after 0.5), then three
    // steps of 0.2. The relative turns of 10, -20 and 10 add up to 0, so the title ends upright. A
    // changed angle needs the others adjusted to keep that sum.
    title_->applyAction(ORPSequence::applySequence(
        ORPDelayTime::applyDelayTime(0.1f),
        ORPSpawn::applySpawn(ORPScaleTo::applyScale(1.0f, m), moveToDesign(0.5f, kTitleHome)),
        ORPSpawn::applySpawn(ORPScaleTo::applyScale(kPressStep, kPressBig * m),
                             ORPRotateBy::applyRotate(kPressStep, 10)),
        ORPSpawn::applySpawn(ORPScaleTo::applyScale(kPressStep, 1.05f * m),
                             ORPRotateBy::applyRotate(kPressStep, -20)),
        ORPSpawn::applySpawn(ORPScaleTo::applyScale(kPressStep, m),
                             ORPRotateBy::applyRotate(kPressStep, 10))));
}

// The girl's turns are to absolute angles: she always comes back upright.
void HelloWorld::loopGirl() {
    // One round lasts 7.3 s: 0.1 to tilt in, 2 s standing while her sound plays, 0.1 to
    // straighten, 0.1 to slide 20 units right, then 5 s hidden. The sound runs beside the delay,
    // so it starts as she settles and doesn't lengthen the round.
    girl_->applyAction(ORPRepeatForever::applyRepeatForever(ORPSequence::applySequence(
        ORPSpawn::applySpawn(moveToDesign(kGirlStep, kGirlIn),
                             engine::RotateTo::create(kGirlStep, kGirlTilt), ORPShow::create()),
        ORPSpawn::applySpawn(ORPCallFunc::create(this, &HelloWorld::Girl_Sound),
                             ORPDelayTime::applyDelayTime(kGirlStay)),
        engine::RotateTo::create(kGirlStep, 0), moveToDesign(kGirlStep, kGirlOut),
        ORPHide::create(), ORPDelayTime::applyDelayTime(kGirlAway))));
}

// The play button grows in after 6 s and ends upright at the full fit.
void HelloWorld::growPlayButton() {
    // Overshoots to 1.3 times the fit, clicks at the largest size, then settles, tilts to 20
    // degrees and returns. The last turn goes from 0 to 0 and only holds still for 0.2 s. In all
    // it takes 6 + 5 x 0.2 = 7 s.
    playButton_->applyAction(ORPSequence::applySequence(
        ORPDelayTime::applyDelayTime(kPlayButtonDelay),
        ORPScaleTo::applyScale(kPressStep, kPlayButtonGrow * fitX(), kPlayButtonGrow * fitY()),
        ORPCallFunc::create(this, &HelloWorld::Button_Sound),
        ORPScaleTo::applyScale(kPressStep, fitX(), fitY()),
        engine::RotateTo::create(kPressStep, kPlayButtonTilt),
        engine::RotateTo::create(kPressStep, 0), engine::RotateTo::create(kPressStep, 0)));
}

// One pass of the bus lasts 18 s, the interval of its sound.
void HelloWorld::driveBus() {
    const engine::Point start = design(kBusStart);
    // The move of zero seconds puts the layer back at its start after the pause, while the bus is
    // past the right edge, so the next round again drives from left to right.
    busLayer_->applyAction(ORPRepeatForever::applyRepeatForever(ORPSequence::applySequence(
        moveToDesign(kBusDrive, kBusEnd), ORPDelayTime::applyDelayTime(kBusPause),
        ORPMoveTo::applyMove(0, start.x, start.y), ORPActionInterval::applyActionInterval(0))));
    // A quarter turn every 0.5 s makes a full turn in 2 s. The turn is relative, so each repeat
    // carries on from the last angle; an absolute target would stop the tyre after the first
    // quarter.
    for (ORPImage* tyre : {frontTyre_, rearTyre_}) {
        tyre->applyAction(
            ORPRepeatForever::applyRepeatForever(ORPRotateBy::applyRotate(kTyreStep, kTyreTurn)));
    }
    ORPArray* frames = ORPArray::setObjects(ORPString::stringWithFormat("main_light_1.png"),
                                            ORPString::stringWithFormat("main_light_2.png"));
    // Without an animation the light simply keeps its first picture, and no null action is
    // repeated.
    if (engine::FrameAnimation* blink = ORPFrameAnimation::applyFrame(kBusLightFrame, frames))
        busLight_->applyAction(ORPRepeatForever::applyRepeatForever(blink));
}

void HelloWorld::driftLight() {
    // The light starts at kLightLeft, where addForeground puts it, and each round ends there, so
    // the loop has no jump. A round takes 1 + 8 + 1 + 8 = 18 s.
    driftingLight_->applyAction(ORPRepeatForever::applyRepeatForever(ORPSequence::applySequence(
        ORPActionInterval::applyActionInterval(kLightPause), moveToDesign(kLightDrift, kLightRight),
        ORPDelayTime::applyDelayTime(kLightPause), moveToDesign(kLightDrift, kLightLeft))));
}

void HelloWorld::onplayclick(engine::Ref*) {
    saveMainScreen(false);
    demoClass::ORPPromotion_ShowHomeScreenPopup(false);
    engine::log("SD Mainscreen false called");
    // Silence first, then the click: the other way round the click would be cut off too.
    // press_more keeps the same order.
    ORPSound::stopAllEffects();
    ORPSound::playEffect(kPlaySound);
    ORPNavigation::presentView(LevelScreen::scene());
}

void HelloWorld::press_soundbtn(engine::Ref*) {
    ORPSoundSwitch::press(SoundSwitchScene::Home, soundButton_);
}

void HelloWorld::press_more(engine::Ref*) {
    const float m = uniformFit();
    ORPSound::stopAllEffects();
    ORPSound::playEffect(kButtonSound);
    // Two pulses of 0.4 s each, ending at the even fit. The scales are absolute, so repeated
    // presses don't make the button grow.
    moreButton_->applyAction(ORPSequence::applySequence(
        ORPScaleTo::applyScale(kPressStep, kPressBig * m), ORPScaleTo::applyScale(kPressStep, m),
        ORPScaleTo::applyScale(kPressStep, kPressBig * m), ORPScaleTo::applyScale(kPressStep, m)));
}

// Shared by two one-shot timers: the one from init that first allows touches, and the one from
// bounceTitle that ends the lock.
void HelloWorld::press_title(float) {
    setTouchEnabled(true);
}

void HelloWorld::Start_Random_Effect(float) {
    ORPTimer::ORPSchedule(this, &HelloWorld::random_Effect, kRandomEffectInterval);
}

void HelloWorld::random_Effect(float) {
    const float m = uniformFit();
    ORPActionEffects::ORPEntryAction(playButton_, kWobbleStep, Wobble);
    // The remainder is 0 to 5. A raw 14 gives 2 and pulses the more button, a raw 17 gives 5 and
    // spins it, and the other four draws leave it alone. The play button wobbles whatever is
    // drawn.
    lastDraw_ = static_cast<int>(engine::Random::instance().next() % kRandomEffectKinds);
    if (lastDraw_ == kDrawPulse) {
        moreButton_->applyAction(
            ORPSequence::applySequence(ORPScaleTo::applyScale(kPressStep, kMoreSmall * m),
                                       ORPScaleTo::applyScale(kPressStep, m),
                                       ORPScaleTo::applyScale(kPressStep, kMoreSmall * m),
                                       ORPScaleTo::applyScale(kPressStep, m)));
    } else if (lastDraw_ == kDrawSpin) {
        // Scaling and turning start together but differ in length: the full turn is done after 1.5
        // s, the five scale steps after 2.5 s. Only the first two steps change the size; the other
        // three hold it at the fit.
        moreButton_->applyAction(ORPSpawn::applySpawn(
            ORPSequence::applySequence(
                ORPScaleTo::applyScale(kSpinStep, kMoreSmall * m),
                ORPScaleTo::applyScale(kSpinStep, m), ORPScaleTo::applyScale(kSpinStep, m),
                ORPScaleTo::applyScale(kSpinStep, m), ORPScaleTo::applyScale(kSpinStep, m)),
            ORPRotateBy::applyRotate(kSpinTurn, kFullTurn)));
    }
}

void HelloWorld::bus_sound(float) {
    ORPSound::playEffect(kBusSound);
}

void HelloWorld::Girl_Sound() {
    ORPSound::playEffect(kGirlSound);
}

void HelloWorld::Button_Sound() {
    ORPSound::playEffect(kButtonSound);
}

// Began converts the view point into the layer's space before flipping y; moved and ended
// only flip. The two agree unless the host has squeezed the layer.
engine::Point HelloWorld::firstTouchInEngine(const engine::TouchSet& touches) const {
    const engine::Touch* touch = touches.first();
    // With no touch in the set the last known point is returned, so the stored position doesn't
    // jump to the origin.
    return touch ? touch->location() : touchPoint_;
}

void HelloWorld::touchesBegan(const engine::TouchSet& touches, engine::Event*) {
    const engine::Touch* touch = touches.first();
    if (!touch) return;
    // The point has to be in the layer's space, because the title is a child of this layer and its
    // bounding box is measured there.
    touchPoint_ =
        engine::Director::instance().convertToEngine(convertToNodeSpace(touch->locationInView()));
    if (title_->boundingBox().contains(touchPoint_)) bounceTitle();
}

void HelloWorld::touchesMoved(const engine::TouchSet& touches, engine::Event*) {
    touchPoint_ = firstTouchInEngine(touches);
}

void HelloWorld::touchesEnded(const engine::TouchSet& touches, engine::Event*) {
    touchPoint_ = firstTouchInEngine(touches);
    engine::log("->applyPosition(POSX*%3.0f, POSY*%3.0f);", static_cast<double>(touchPoint_.x),
                static_cast<double>(touchPoint_.y));
}

// Touches stay off for the bounce; press_title switches them on again.
void HelloWorld::bounceTitle() {
    const float m = uniformFit();
    // Switched off before anything else so that a second tap can't restart the bounce or the
    // jingle while the title is moving.
    setTouchEnabled(false);
    ORPSound::playEffect(kJingle);
    // Clears what still runs on the title, so that two actions don't set its scale at once. The
    // scale is then put back to a known start, and the bounce ends at the even fit.
    title_->stopAllActions();
    title_->applyScaleX(fitX());
    title_->applyScaleY(fitY());
    title_->applyAction(ORPSequence::applySequence(
        ORPScaleTo::applyScale(kPressStep, kPressBig * m), ORPScaleTo::applyScale(kPressStep, m)));
    // The lock lasts 1 s and the bounce 0.4 s, so the title is at rest when touches return.
    // Without this timer the layer would take no more touches.
    ORPTimer::ORPScheduleOnce(this, &HelloWorld::press_title, kTitleLock);
}

void HelloWorld::keyBackClicked() {
    BackKey(BackKeyScreen::Home);
}
