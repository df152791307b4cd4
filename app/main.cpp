// zuvinoparlet: the game with its front ends (window or headless runner).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "FrontEnd.h"
#include "GameState.h"
#include "HeadlessHooks.h"
#include "MonkeyGame.h"
#include "bridge/GoogleAnalytics.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "kit/ORPNavigation.h"
#include "paint/PaintView.h"
#include "playarea/PlayArea_1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "screens/SplashActivity.h"
#include "screens/StoryScene.h"

namespace {

// A script's transition line: the screen on top of the stack built anew, presented as the
// game presents a screen with a transition.
bool presentScreenAgain(int kind, double seconds) {
    static const std::map<std::string, std::function<engine::Scene*()>> screens = {
        {"SplashActivity", SplashActivity::scene}, {"HelloWorld", HelloWorld::scene},
        {"LevelScreen", LevelScreen::scene},       {"StoryScene", StoryScene::scene},
        {"PlayArea_1", PlayArea_1::scene},         {"PaintView", PaintView::scene},
    };
    const std::vector<engine::Scene*> stack = engine::Director::instance().sceneStack();
    if (stack.empty()) return false;
    const auto screen = screens.find(stack.back()->name());
    if (screen == screens.end()) return false;
    ORPNavigation::presentView(screen->second(), static_cast<ORPTransition>(kind),
                               static_cast<float>(seconds));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    HeadlessHooks& hooks = headlessHooks();
    hooks.beforeLaunch = [](const RunOptions& options) {
        // The monkey launches the game again and again in one process, each time as new.
        resetGameState();
        // The window plays through the sound device in real time: there is no mix to record.
        if (!options.headless && !options.audioOutPath.empty())
            engine::log("RUNNER: --audio-out records headless runs only; ignoring it");
        GoogleAnalytics::configure(
            {options.analyticsEndpoint, options.analyticsAppName, options.analyticsPropertyId});
    };
    hooks.state = describeGameState;
    hooks.transition = presentScreenAgain;
    installMonkeyGame();
    return runFrontEnd(argc, argv, [] { return std::make_unique<AppDelegate>(); });
}
