#pragma once
// The command line: every option, its value, default and help line come from one table, so
// adding an option is adding one row. Parsing never exits; the caller decides what to print
// and which exit code to give (kUsageExitCode for anything malformed).

#include <string>
#include <string_view>
#include <vector>

#include "RunOptions.h"

inline constexpr int kUsageExitCode = 2;
inline constexpr int kRunFailedExitCode = 1;        // the run itself could not be carried out
inline constexpr int kInvariantBrokenExitCode = 3;  // the monkey or --check found a fault

struct CommandLineResult {
    RunOptions options;
    std::string error;  // empty when the command line was well formed
    bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name.
[[nodiscard]] CommandLineResult parseCommandLine(const std::vector<std::string_view>& arguments);
std::string commandLineHelp();  // the usage text --help prints
std::string startScreenList();  // "splash, home, ...": the names --screen takes
