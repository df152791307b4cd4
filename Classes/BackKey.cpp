#include "BackKey.h"

#include "bridge/demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "kit/ORPNavigation.h"

namespace {

struct BackKeyScenes {
    SceneFactory home = nullptr;
    SceneFactory levelScreen = nullptr;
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

void goBackTo(SceneFactory factory, const char* what) {
    if (!factory) {
        engine::log("BACK: no %s scene is registered; the screen stays", what);
        return;
    }
    ORPNavigation::presentView(factory());
}

}  // namespace

void setBackKeyScenes(SceneFactory home, SceneFactory levelScreen) {
    scenes() = {home, levelScreen};
}

void BackKey(BackKeyScreen screen) {
    if (screen == BackKeyScreen::Splash) {
        tellTheHost();
        return;
    }
    engine::AudioEngine::instance().stopAllEffects();
    switch (screen) {
        case BackKeyScreen::Home:
            tellTheHost();
            return;
        case BackKeyScreen::LevelScreen:
            goBackTo(scenes().home, "home");
            return;
        case BackKeyScreen::Splash:  // handled above
        case BackKeyScreen::Story:
        case BackKeyScreen::PlayArea:
        case BackKeyScreen::PaintView:
            goBackTo(scenes().levelScreen, "level screen");
            return;
    }
}
