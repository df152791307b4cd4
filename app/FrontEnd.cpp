/*
 * Turns argv into an exit code: a malformed line is reported on stderr, help goes to stdout with
 * 0, and otherwise the chosen front end's result is returned.
 */
#include "FrontEnd.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "HeadlessRunner.h"
#include "WindowFrontEnd.h"

int runFrontEnd(int argc, char** argv, ApplicationFactory factory) {
    // With argc 0 there is no program name to skip, so the range stays empty.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLineResult parsed = parseCommandLine(arguments);
    if (!parsed.ok()) {
        std::fprintf(stderr, "zuvinoparlet: %s (see --help)\n", parsed.error.c_str());
        return kUsageExitCode;
    }
    if (parsed.options.help) {
        std::fputs(commandLineHelp().c_str(), stdout);
        return 0;
    }
    return parsed.options.headless ? runHeadless(parsed.options, factory)
                                   : runWindow(parsed.options, factory);
}
