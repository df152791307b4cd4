#pragma once
// The monkey (--monkey EVENTS): seeded random input (MonkeyInput) over a series of launches
// of the application, each started afresh on the --screen screen with a seed of its own and
// played for at most kLaunchEvents events, so the lines of one launch, played from its
// start, replay whatever went wrong in it. MonkeyWatch checks it every second of virtual
// time. At the end one summary line goes to stdout: events, launches, virtual and real
// seconds, the screens visited, peak memory, faults. The launch's lines go to
// monkey-SCREEN-SEED.script (monkey-SEED.script without --screen) in the working directory
// before they play (MonkeyReplay.h). A broken invariant stops the run at once (with
// --keep-going, only its launch): what broke, the launch's seed and the command that replays
// its file go to stderr, and the run exits with kInvariantBrokenExitCode. A crash leaves the
// file of the launch that crashed. Log lines go to the trace only (--trace; none by default).

#include <cstdint>

#include "ApplicationFactory.h"
#include "RunOptions.h"

inline constexpr int64_t kLaunchEvents = 5000;

// Runs the monkey, launchEvents events to a launch; returns the process exit code.
[[nodiscard]] int runMonkey(const RunOptions& options, const ApplicationFactory& factory,
                            int64_t launchEvents = kLaunchEvents);
// The random seed of launch n of a run: launch 0 takes the run's own seed.
uint32_t launchSeed(uint32_t runSeed, int64_t launch);
