/*
 * Start-up puts the window fit, the frame interval, the host's entry points and the back key's
 * destinations in place before the director gets its first scene. The background and foreground
 * calls mirror each other, so whatever one pauses the other must resume. A separate function
 * formats the shared game variables as one line of text.
 */
#include "AppDelegate.h"

#include "BackKey.h"
#include "GameState.h"
#include "ScaleMyView.h"
#include "bridge/HostEntryPoints.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "screens/SplashActivity.h"

namespace {
constexpr engine::Size kDesignResolution{320, 480};
constexpr double kFrameInterval = 1.0 / 60;
}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = engine::Director::instance();
    director.setDesignResolution(kDesignResolution, engine::ResolutionPolicy::NoBorder);
    director.setAnimationInterval(kFrameInterval);
    hostentry::registerAll();
    // Factories are passed, not scenes, so neither screen is built here; until they are
    // registered, going back only logs and leaves the current screen up.
    setBackKeyScenes(&HelloWorld::scene, &LevelScreen::scene);
    director.runWithScene(SplashActivity::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    auto& audio = engine::AudioEngine::instance();
    audio.pauseMusic();
    audio.pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    auto& audio = engine::AudioEngine::instance();
    audio.resumeMusic();
    audio.resumeAllEffects();
}

std::string describeGameState() {
    std::string injuries;
    // One digit per treatment in index order: with only treatment 1 done the text is 010000000000.
    for (const bool done : Injury_Complete)
        injuries += done ? '1' : '0';
    return engine::formatText(
        "Character_Selected=%d sound_flag=%d Which_Page=%d Injury_Complete=%s ScalePixels=%g "
        "IsScaleWithAnimation=%d getposX=%g getposY=%g",
        Character_Selected, sound_flag, Which_Page, injuries.c_str(),
        static_cast<double>(ViewScale::scalePixels()), ViewScale::isScaleWithAnimation() ? 1 : 0,
        static_cast<double>(getposX), static_cast<double>(getposY));
}
