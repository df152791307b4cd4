// zuvinoparlet: the game with its front ends (window or headless runner).

#include <memory>

#include "AppDelegate.h"
#include "FrontEnd.h"
#include "GameState.h"
#include "HeadlessHooks.h"
#include "MonkeyGame.h"
#include "bridge/GoogleAnalytics.h"
#include "engine/base/Log.h"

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
    installMonkeyGame();
    return runFrontEnd(argc, argv, [] { return std::make_unique<AppDelegate>(); });
}
