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

// How the destination takes over: in place of the running scene, or of the whole stack.
enum class Takeover { Running, WholeStack };

void goBackTo(ScreenSceneFactory factory, const char* what, Takeover takeover) {
    if (!factory) {
        engine::log("BACK: no %s scene is registered; the screen stays", what);
        return;
    }
    if (takeover == Takeover::WholeStack) {
        ORPNavigation::presentViewAlone(factory());
    } else {
        ORPNavigation::presentView(factory());
    }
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
            goBackTo(scenes().home, "home", Takeover::Running);
            return;
        case BackKeyScreen::Story:
        case BackKeyScreen::PlayArea:
            audio.stopAllEffects();
            goBackTo(scenes().levelScreen, "level screen", Takeover::Running);
            return;
        case BackKeyScreen::PaintView:
            // The paint view sits on the room that pushed it; the room must not stay beneath.
            audio.stopAllEffects();
            goBackTo(scenes().levelScreen, "level screen", Takeover::WholeStack);
            return;
    }
}
