/*
 * Builds the splash layer and hands over to the home screen when a finger is lifted on the play
 * image. init measures the window once and places both pictures with the resulting factors. The
 * touch handlers go through storeTouch, so touchesEnded tests the newest point. Once that test
 * succeeds leaving_ stays set, and later lifts only update the point and the log.
 */
#include "screens/SplashActivity.h"

#include "BackKey.h"
#include "bridge/demoClass.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "kit/ORPImage.h"
#include "kit/ORPNavigation.h"
#include "kit/ORPSound.h"
#include "kit/SceneSounds.h"
#include "screens/HelloWorld.h"

namespace {
constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
constexpr engine::Point kPlayImageDesign{398, 236};
constexpr const char* kSplashPicture = "splash_tobrinex_portarit.png";
constexpr const char* kPlayPicture = "play_portrait.png";
constexpr const char* kBackgroundMusic = "BG_Change.m4a";
}  // namespace

SplashActivity* SplashActivity::create() {
    return engine::makeAutoreleased<SplashActivity>();
}

engine::Scene* SplashActivity::scene() {
    SceneSounds::prefetch("SplashActivity");
    return ORPScreenScene<SplashActivity>("SplashActivity");
}

bool SplashActivity::init() {
    if (!engine::Layer::init()) return false;
    setKeyEventsEnabled(true);
    setTouchEnabled(true);
    winSize_ = engine::Director::instance().winSize();
    demoClass::ORPPromotion_HideMoreButton();

    // Each axis has its own factor, so the art may be stretched. A 320 x 480 window gives 320 /
    // 768 = 0.417 and 480 / 1024 = 0.469, which puts the play image near (165.8, 110.6).
    scaleX_ = winSize_.width / kDesignWidth;
    scaleY_ = winSize_.height * (1 / kDesignHeight);
    splashImage_ =
        ORPImage::imageAdd(this, kSplashPicture, winSize_.width * 0.5f, winSize_.height * 0.5f);
    splashImage_->applyScaleX(scaleX_);
    splashImage_->applyScaleY(scaleY_);
    playImage_ = ORPImage::imageAdd(this, kPlayPicture, kPlayImageDesign.x * scaleX_,
                                    kPlayImageDesign.y * scaleY_);
    playImage_->applyScaleX(scaleX_);
    playImage_->applyScaleY(scaleY_);

    // The splash follows the host's view-scale requests but never applies one at start.
    scheduleScaleMyView();
    return true;
}

void SplashActivity::storeTouch(const engine::TouchSet& touches) {
    // An empty set leaves the last point in place. The point is in this layer's space, where the
    // play image was placed too, so touchesEnded can compare the two.
    if (const engine::Touch* touch = touches.first())
        touchPoint_ = convertToNodeSpace(touch->location());
}

void SplashActivity::touchesBegan(const engine::TouchSet& touches, engine::Event*) {
    storeTouch(touches);
}

void SplashActivity::touchesMoved(const engine::TouchSet& touches, engine::Event*) {
    storeTouch(touches);
}

void SplashActivity::touchesEnded(const engine::TouchSet& touches, engine::Event*) {
    storeTouch(touches);
    // Fingers lifting in the same frame would each start the home screen (and its music,
    // settings writes and analytics hit) before the first replace takes effect.
    if (!leaving_ && playImage_->boundingBox().contains(touchPoint_)) {
        leaving_ = true;
        ORPSound::playMusic(kBackgroundMusic, true);
        ORPNavigation::presentView(HelloWorld::scene());
        engine::log("method called");
    }
    // Logged for each lift, hit or miss.
    engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", static_cast<double>(touchPoint_.x),
                static_cast<double>(touchPoint_.y));
}

void SplashActivity::keyBackClicked() {
    BackKey(BackKeyScreen::Splash);
}
