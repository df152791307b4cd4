#pragma once
// The headless front end: virtual time, no window. It reads the whole script first (a
// malformed one exits with kUsageExitCode before anything runs), sets up the engine from
// the options, launches the application, plays the script and tears everything down
// (Director::reset(), then the application) so a run ends as clean as it began. With
// --monkey the monkey (MonkeyRun.h) plays instead of a script, over as many launches as it
// needs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ApplicationFactory.h"
#include "EngineServices.h"
#include "HeadlessHooks.h"
#include "HeadlessRenderer.h"
#include "RunOptions.h"

// The engine as a headless run sets it up: virtual clock, content scale and frame size from
// the options, this random seed, the asset directories and the stand-in art.
void configureHeadlessEngine(const RunOptions& options, uint32_t seed);

// Runs one headless session; returns the process exit code.
[[nodiscard]] int runHeadless(const RunOptions& options, const ApplicationFactory& factory);

// One launch of the application in virtual time. The constructor sets the engine up from the
// options with this random seed; launch() starts the application on the options' start
// screen. The destructor stops the services, resets the director and then destroys the
// application, so the next launch in the same process starts as a new process would.
class HeadlessLaunch {
public:
    HeadlessLaunch(const RunOptions& options, const ApplicationFactory& factory, uint32_t seed);
    HeadlessLaunch(const HeadlessLaunch&) = delete;
    HeadlessLaunch& operator=(const HeadlessLaunch&) = delete;
    ~HeadlessLaunch();

    // Launches and puts the start screen up; false, with a log line, when either fails.
    [[nodiscard]] bool launch();
    // The program's hooks, with the frame and the snapshot drawn by this launch's renderer.
    const HeadlessHooks& hooks() const { return hooks_; }

private:
    const RunOptions& options_;
    uint32_t seed_;
    std::unique_ptr<engine::Application> application_;
    std::optional<EngineServices> services_;  // stopped before the director resets
    HeadlessRenderer renderer_;               // made before the application, gone after it
    HeadlessHooks hooks_;
};
