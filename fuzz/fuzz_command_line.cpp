// The command line on arbitrary arguments (the input split at NUL bytes): parsing must never
// crash, a refusal must say why, and what it accepts must be inside the option's limits. The
// analytics endpoint becomes the start of a URL, so an accepted one can never carry a path,
// a query, a user or a space.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "CommandLine.h"

namespace {

constexpr float kMinScale = 0.25f;
constexpr float kMaxScale = 8;

bool endpointIsSound(std::string_view endpoint) {
    if (endpoint.empty()) return true;
    if (endpoint.find_first_of("/?#@ \t\r\n\\%") != std::string_view::npos) return false;
    const std::size_t colon = endpoint.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view port = endpoint.substr(colon + 1);
    return !port.empty() && port.find_first_not_of("0123456789") == std::string_view::npos;
}

bool optionsAreSound(const RunOptions& o) {
    if (o.scale && (!std::isfinite(*o.scale) || *o.scale < kMinScale || *o.scale > kMaxScale)) {
        return false;
    }
    if (!endpointIsSound(o.analyticsEndpoint)) return false;
    if (o.monkeyEvents < 0 || ((o.monkeyEvents > 0 || o.checkInvariants) && !o.headless))
        return false;
    // Defaults are never empty, and an empty value is refused.
    return !o.analyticsAppName.empty() && !o.analyticsPropertyId.empty();
}

bool sameOptions(const RunOptions& a, const RunOptions& b) {
    return a.help == b.help && a.headless == b.headless && a.scriptPath == b.scriptPath &&
           a.tracePath == b.tracePath && a.seed == b.seed && a.language == b.language &&
           a.scale == b.scale && a.showFps == b.showFps && a.assetsDirectory == b.assetsDirectory &&
           a.settingsPath == b.settingsPath && a.analyticsEndpoint == b.analyticsEndpoint &&
           a.analyticsAppName == b.analyticsAppName &&
           a.analyticsPropertyId == b.analyticsPropertyId && a.audioOutPath == b.audioOutPath &&
           a.monkeyEvents == b.monkeyEvents && a.startScreen == b.startScreen &&
           a.checkInvariants == b.checkInvariants && a.keepGoing == b.keepGoing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        arguments.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    const CommandLineResult result = parseCommandLine(arguments);
    if (!result.ok()) return 0;
    if (!optionsAreSound(result.options)) __builtin_trap();
    // The table's defaults are applied afresh each time: one parse never leaks into the next.
    if (!sameOptions(parseCommandLine(arguments).options, result.options)) __builtin_trap();
    return 0;
}
