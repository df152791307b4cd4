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
#include "kit/ORPGridEffects.h"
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

// A script's effect line: the kit's grid effect of that name over the running screen, on a
// 16 x 12 grid, with parameters that show it well on the design screen (768 x 1024).
bool runGridEffect(const std::string& name, double seconds) {
    using Make = std::function<engine::GridEffect*(float)>;
    constexpr int kW = 16, kH = 12;
    // A screen has no size of its own: its box is the window, centred on the design.
    const engine::Size window = engine::Director::instance().winSize();
    const float x = window.width / 2, y = window.height / 2;
    const std::map<std::string, Make> effects = {
        {"Shaky3D", [](float d) { return ORPShaky3D::applyShaky3D(d, kW, kH, 6, true); }},
        {"Waves3D", [](float d) { return ORPWaves3D::applyWaves3D(d, kW, kH, 2, 60); }},
        {"FlipX3D", [](float d) { return ORPFlipX3D::applyFlipX3D(d); }},
        {"FlipY3D", [](float d) { return ORPFlipY3D::applyFlipY3D(d); }},
        {"Ripple3D",
         [x, y](float d) { return ORPRipple3D::applyRipple3D(d, kW, kH, x, y, 420, 2, 80); }},
        {"Liquid", [](float d) { return ORPLiquid::applyLiquid(d, kW, kH, 2, 24); }},
        {"Waves", [](float d) { return ORPWaves::applyWaves(d, kW, kH, 2, 24, true, true); }},
        {"Twirl", [x, y](float d) { return ORPTwirl::applyTwirl(d, kW, kH, x, y, 1, 1.2f); }},
        {"ShakyTiles3D",
         [](float d) { return ORPShakyTiles3D::applyShakyTiles3D(d, kW, kH, 8, true); }},
        {"ShatteredTiles3D",
         [](float d) { return ORPShatteredTiles3D::applyShatteredTiles3D(d, kW, kH, 12, true); }},
        {"ShuffleTiles", [](float d) { return ORPShuffleTiles::applyShuffleTiles(d, kW, kH, 1); }},
        {"FadeOutTRTiles",
         [](float d) { return ORPFadeOutTRTiles::applyFadeOutTRTiles(d, kW, kH); }},
        {"FadeOutBLTiles",
         [](float d) { return ORPFadeOutBLTiles::applyFadeOutBLTiles(d, kW, kH); }},
        {"FadeOutUpTiles",
         [](float d) { return ORPFadeOutUpTiles::applyFadeOutUpTiles(d, kW, kH); }},
        {"FadeOutDownTiles",
         [](float d) { return ORPFadeOutDownTiles::applyFadeOutDownTiles(d, kW, kH); }},
        {"TurnOffTiles", [](float d) { return ORPTurnOffTiles::applyTurnOffTiles(d, kW, kH); }},
        {"WavesTiles3D",
         [](float d) { return ORPWavesTiles3D::applyWavesTiles3D(d, kW, kH, 2, 60); }},
        {"JumpTiles3D", [](float d) { return ORPJumpTiles3D::applyJumpTiles3D(d, kW, kH, 1, 60); }},
        {"SplitRows", [](float d) { return ORPSplitRows::applySplitRows(d, 9); }},
        {"SplitCols", [](float d) { return ORPSplitCols::applySplitCols(d, 9); }},
        {"Lens3D", [x, y](float d) { return ORPLens3D::applyLens3D(d, kW, kH, x, y, 300); }},
    };
    const auto effect = effects.find(name);
    const std::vector<engine::Scene*> stack = engine::Director::instance().sceneStack();
    if (effect == effects.end() || stack.empty()) return false;
    stack.back()->runAction(effect->second(static_cast<float>(seconds)));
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
    hooks.effect = runGridEffect;
    installMonkeyGame();
    return runFrontEnd(argc, argv, [] { return std::make_unique<AppDelegate>(); });
}
