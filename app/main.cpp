// zuvinoparlet: the game with its front ends (window or headless runner).

#include <memory>

#include "AppDelegate.h"
#include "FrontEnd.h"
#include "HeadlessHooks.h"
#include "bridge/GoogleAnalytics.h"

int main(int argc, char** argv) {
    HeadlessHooks& hooks = headlessHooks();
    hooks.beforeLaunch = [](const RunOptions& options) {
        GoogleAnalytics::configure(
            {options.analyticsEndpoint, options.analyticsAppName, options.analyticsPropertyId});
    };
    hooks.state = describeGameState;
    return runFrontEnd(argc, argv, [] { return std::make_unique<AppDelegate>(); });
}
