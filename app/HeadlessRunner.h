#pragma once
// The headless front end: virtual time, no window. It reads the whole script first (a
// malformed one exits with kUsageExitCode before anything runs), sets up the engine from
// the options, launches the application, plays the script and tears everything down
// (Director::reset(), then the application) so a run ends as clean as it began.

#include "ApplicationFactory.h"
#include "RunOptions.h"

// Runs one headless session; returns the process exit code.
[[nodiscard]] int runHeadless(const RunOptions& options, const ApplicationFactory& factory);
