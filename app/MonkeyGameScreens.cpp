// Each screen the monkey may start on, with what the way to it through the menus would have
// set: the background music the splash starts, and the patient the level screen picks.

#include <cstdint>
#include <string>
#include <vector>

#include "GameState.h"
#include "MonkeyGame.h"
#include "MonkeyHooks.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "kit/ORPNavigation.h"
#include "kit/ORPSound.h"
#include "paint/PaintView.h"
#include "playarea/PlayArea_1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "screens/StoryScene.h"

namespace {

constexpr const char* kSplashMusic = "BG_Change.m4a";  // what a touch on the splash starts
constexpr int kPatients = 4;

// The paint view is pushed over a room that has run: the room enters in the first frame,
// and work posted from that frame runs at the start of the second. A back key in the first
// frame has taken the room away by then, and the launch goes on from where it led: a push
// over another screen would make a stack the game can never make.
void pushPaintViewAfterTheRoomEnters() {
    engine::Director::instance().post([] {
        engine::Director::instance().post([] {
            const std::vector<engine::Scene*> stack = engine::Director::instance().sceneStack();
            if (stack.size() == 1 && stack.back()->name() == "PlayArea_1")
                ORPNavigation::pushView(PaintView::scene());
        });
    });
}

}  // namespace

bool startGameScreen(const std::string& screen, uint32_t seed) {
    if (screen == "splash") return true;
    ORPSound::playMusic(kSplashMusic, true);
    Character_Selected = 1 + static_cast<int>(seed % kPatients);
    engine::Scene* scene = nullptr;
    if (screen == "home") {
        scene = HelloWorld::scene();
    } else if (screen == "level") {
        scene = LevelScreen::scene();
    } else if (screen == "story") {
        scene = StoryScene::scene();
    } else if (screen == "room" || screen == "paint") {
        scene = PlayArea_1::scene();
        if (screen == "paint") pushPaintViewAfterTheRoomEnters();
    }
    if (!scene) return false;
    ORPNavigation::presentViewAlone(scene);
    return true;
}

void installMonkeyGame() {
    monkeyHooks().startScreen = startGameScreen;
    monkeyHooks().gameGuide = makeGameGuide;
}
