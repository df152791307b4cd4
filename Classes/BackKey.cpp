#include "BackKey.h"

#include "bridge/demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "kit/ORPNavigation.h"

namespace {

struct BackKeyScenes {
    ScreenSceneFactory home = nullptr;
    ScreenSceneFactory levelScreen = nullptr;
};

BackKeyScenes& scenes() {  // engine thread only
    static BackKeyScenes registered;
    return registered;
}

// The host may open its web view of more games; the screen stays.
void tellTheHost() {
    engine::log("Open Web View......");
    demoClass::getInstance();
    engine::log("Back Key Click");
}

void goBackTo(ScreenSceneFactory factory, const char* what) {
    if (!factory) {
        engine::log("BACK: no %s scene is registered; the screen stays", what);
        return;
    }
    ORPNavigation::presentView(factory());
}

}  // namespace

void setBackKeyScenes(ScreenSceneFactory home, ScreenSceneFactory levelScreen) {
    scenes() = {home, levelScreen};
}

void BackKey(BackKeyScreen screen) {
    auto& audio = engine::AudioEngine::instance();
    switch (screen) {
        case BackKeyScreen::Splash:
            tellTheHost();
            return;
        case BackKeyScreen::Home:
            audio.stopAllEffects();
            tellTheHost();
            return;
        case BackKeyScreen::LevelScreen:
            audio.stopAllEffects();
            goBackTo(scenes().home, "home");
            return;
        case BackKeyScreen::Story:
        case BackKeyScreen::PlayArea:
        case BackKeyScreen::PaintView:
            audio.stopAllEffects();
            goBackTo(scenes().levelScreen, "level screen");
            return;
    }
}
