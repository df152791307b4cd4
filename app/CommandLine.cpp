#include "CommandLine.h"

#include <algorithm>
#include <limits>

#include "NumberText.h"
#include "engine/base/Random.h"

namespace {

// A content scale past this asks for frame buffers of gigabytes; no screen needs it.
constexpr float kMaxContentScale = 8;

// Stores the option's value; returns what is wrong with it, or an empty string.
using ApplyOption = std::string (*)(RunOptions& options, std::string_view value);

struct OptionSpec {
    std::string_view name;
    std::string_view valueName;    // empty: a flag that takes no value
    std::string defaultValue;      // applied before the arguments; empty: none
    std::string_view defaultNote;  // the default in words, for help, when it is not a value
    std::string_view help;
    ApplyOption apply;
};

std::string applySeed(RunOptions& options, std::string_view value) {
    const auto seed = parseWholeNumber(value);
    if (!seed || *seed < 0 || *seed > std::numeric_limits<uint32_t>::max()) {
        return "a whole number from 0 to 4294967295";
    }
    options.seed = static_cast<uint32_t>(*seed);
    return {};
}

std::string applyScale(RunOptions& options, std::string_view value) {
    const auto scale = parseFiniteNumber(value);
    if (!scale || *scale <= 0 || *scale > kMaxContentScale) {
        return "a number above 0 and at most " + std::to_string(static_cast<int>(kMaxContentScale));
    }
    options.scale = static_cast<float>(*scale);
    return {};
}

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

bool isBracketedAddressCharacter(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' ||
           c == '.';
}

// HOST:PORT, a host name, an IPv4 address or a bracketed IPv6 address: the value becomes
// the start of a URL, so nothing in it may add a path, a query or a user.
bool isEndpointHost(std::string_view host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        return std::all_of(host.begin() + 1, host.end() - 1, isBracketedAddressCharacter);
    }
    return !host.empty() && std::all_of(host.begin(), host.end(), isHostCharacter);
}

std::string applyEndpoint(RunOptions& options, std::string_view value) {
    constexpr int64_t kMaxPort = 65535;
    const size_t colon = value.rfind(':');
    const auto port =
        colon == std::string_view::npos ? std::nullopt : parseWholeNumber(value.substr(colon + 1));
    if (!port || *port < 1 || *port > kMaxPort || !isEndpointHost(value.substr(0, colon))) {
        return "HOST:PORT, a host name or address and a port from 1 to 65535";
    }
    options.analyticsEndpoint = std::string(value);
    return {};
}

// Text values may not be empty: "--trace ''" would silently mean "stdout".
template <std::string RunOptions::*field>
std::string applyText(RunOptions& options, std::string_view value) {
    if (value.empty()) return "a non-empty value";
    options.*field = std::string(value);
    return {};
}

// The one table of options: adding an option is a row here plus a field in RunOptions.
const std::vector<OptionSpec>& optionTable() {
    static const std::vector<OptionSpec> table = {
        {"--headless", "", "", "",
         "run without a window: launch, play --script, then exit "
         "(without --script it exits right after launching)",
         [](RunOptions& o, std::string_view) {
             o.headless = true;
             return std::string();
         }},
        {"--script", "FILE", "", "none",
         "a script to play: in virtual time headless, in real time in the window",
         applyText<&RunOptions::scriptPath>},
        {"--trace", "FILE", "", "stdout headless, none in the window",
         "where the trace goes, one line per event", applyText<&RunOptions::tracePath>},
        {"--seed", "N", std::to_string(engine::Random::kDefaultSeed), "",
         "the random seed: a run repeats exactly for a given seed", applySeed},
        {"--language", "CODE", "", "the system's", "the language code, for example en or fr",
         applyText<&RunOptions::language>},
        {"--scale", "S", "",
         "1 headless; in the window the largest up to 2 that fits the screen, at least 0.5",
         "frame buffer pixels per point of the 320 x 480 window", applyScale},
        {"--show-fps", "", "", "",
         "the window shows how long a frame takes (ms) and the frames per second, top left",
         [](RunOptions& o, std::string_view) {
             o.showFps = true;
             return std::string();
         }},
        {"--assets", "DIR", "", "none", "look for art and sound here before the stand-in pack",
         applyText<&RunOptions::assetsDirectory>},
        {"--settings", "FILE", "",
         "$XDG_CONFIG_HOME/zuvinoparlet/settings.xml in the window, memory only headless",
         "the stored settings file to read and write", applyText<&RunOptions::settingsPath>},
        {"--analytics-endpoint", "HOST:PORT", "", "none: hits are traced, never sent",
         "the analytics server each screen's hit goes to", applyEndpoint},
        {"--analytics-app-name", "NAME", "Zuvinoparlet", "",
         "the app name the analytics hits carry", applyText<&RunOptions::analyticsAppName>},
        {"--analytics-property-id", "ID", "UA-00000000-1", "",
         "the analytics property the hits count under",
         applyText<&RunOptions::analyticsPropertyId>},
        {"--audio-out", "FILE.wav", "", "none",
         "headless: write what the player would hear as a 16-bit stereo WAV file",
         applyText<&RunOptions::audioOutPath>},
        {"--help", "", "", "", "print this help and exit",
         [](RunOptions& o, std::string_view) {
             o.help = true;
             return std::string();
         }},
    };
    return table;
}

const OptionSpec* findOption(std::string_view name) {
    const auto& table = optionTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const OptionSpec& spec) { return spec.name == name; });
    return found == table.end() ? nullptr : &*found;
}

RunOptions defaultOptions() {
    RunOptions options;
    for (const OptionSpec& spec : optionTable()) {
        if (!spec.defaultValue.empty()) (void)spec.apply(options, spec.defaultValue);
    }
    return options;
}

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLineResult result{defaultOptions(), {}};
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const OptionSpec* spec = findOption(argument);
        if (!spec) {
            result.error = argument.starts_with("-")
                               ? "unknown option \"" + std::string(argument) + "\""
                               : "unexpected argument \"" + std::string(argument) + "\"";
            return result;
        }
        std::string_view value;
        if (!spec->valueName.empty()) {
            if (i + 1 == arguments.size()) {
                result.error =
                    std::string(spec->name) + " needs a value " + std::string(spec->valueName);
                return result;
            }
            value = arguments[++i];
        }
        if (std::string wrong = spec->apply(result.options, value); !wrong.empty()) {
            result.error =
                std::string(spec->name) + " \"" + std::string(value) + "\": expected " + wrong;
            return result;
        }
    }
    return result;
}

std::string commandLineHelp() {
    std::string text = "usage: zuvinoparlet [options]\n\noptions:\n";
    constexpr size_t kNameColumn = 20;
    for (const OptionSpec& spec : optionTable()) {
        std::string left = "  " + std::string(spec.name);
        if (!spec.valueName.empty()) left += " " + std::string(spec.valueName);
        left.resize(std::max(kNameColumn, left.size() + 2), ' ');
        text += left + std::string(spec.help);
        if (!spec.defaultValue.empty()) {
            text += " (default " + spec.defaultValue + ")";
        } else if (!spec.defaultNote.empty()) {
            text += " (default " + std::string(spec.defaultNote) + ")";
        }
        text += "\n";
    }
    text +=
        "\nScript lines (design units, 768 x 1024, y up; '#' starts a comment):\n"
        "  wait S | frames N | down ID X Y | move ID X Y | moves ID1 X1 Y1 ID2 X2 Y2\n"
        "  up ID X Y | tap X Y\n"
        "  drag X1 Y1 X2 Y2 S | key back | background | foreground | java NAME [ARG]\n"
        "  snapshot FILE.png | pixel X Y | state | nodes | quit\n"
        "  (X Y may be @NAME or @NAME+DX+DY: a node's centre plus an offset)\n"
        "  window only, in screen points from the top left: resize W H | click X Y\n"
        "\nExit codes: 0 done, 1 the run failed, 2 a malformed command line or script.\n";
    return text;
}
