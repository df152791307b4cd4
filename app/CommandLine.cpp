/*
 * Turns the program's arguments into RunOptions or one error message, and writes the help text.
 * Both jobs work from optionTable, whose rows carry an option's name, default, help and a function
 * that checks and stores its value. parseCommandLine sets the defaults through those same
 * functions, applies the arguments from left to right, then lets conflictBetween judge the
 * combination. The first problem ends the parse, and an empty error string means success.
 */
#include "CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "NumberText.h"
#include "engine/base/Random.h"

namespace {

// A content scale past this asks for frame buffers of gigabytes; no screen needs it. Below
// the least one the 320 x 480 window has fewer than 80 x 120 pixels and nothing can be seen.
constexpr float kMaxContentScale = 8;
// applyScale's message repeats this limit as typed text, so change the two together.
constexpr float kMinContentScale = 0.25f;
// A billion events take weeks even in a release build: more is a typo.
constexpr int64_t kMaxMonkeyEvents = 1'000'000'000;

// Stores the option's value; returns what is wrong with it, or an empty string.
using ApplyOption = std::string (*)(RunOptions& options, std::string_view value);

// defaultValue and help own their text because some rows build it at run time, and a view of such
// a temporary would dangle. defaultValue is really passed to apply, while defaultNote is only
// printed.
struct OptionSpec {
    std::string_view name;
    std::string_view valueName;    // empty: a flag that takes no value
    std::string defaultValue;      // applied before the arguments; empty: none
    std::string_view defaultNote;  // the default in words, for help, when it is not a value
    std::string help;
    ApplyOption apply;
};

std::string applySeed(RunOptions& options, std::string_view value) {
    const auto seed = parseWholeNumber(value);
    // The range is checked before narrowing. The cast would turn 4294967296 into 0 and -1 into
    // 4294967295, and the run would quietly use another seed than the one asked for.
    if (!seed || *seed < 0 || *seed > std::numeric_limits<uint32_t>::max()) {
        return "a whole number from 0 to 4294967295";
    }
    options.seed = static_cast<uint32_t>(*seed);
    return {};
}

// Checked before it becomes the float the frame buffer is sized with: 1e-300 is above 0 as
// a double and nothing as a float.
std::string applyScale(RunOptions& options, std::string_view value) {
    const auto scale = parseFiniteNumber(value);
    // Both limits are themselves accepted. At 8 the 320 x 480 window needs a buffer of 2560 x 3840
    // pixels.
    if (!scale || *scale < kMinContentScale || *scale > kMaxContentScale) {
        // The limit goes through int so that it prints as 8 and not as 8.000000. A limit with a
        // fraction would lose it here.
        return "a number from 0.25 to " + std::to_string(static_cast<int>(kMaxContentScale));
    }
    options.scale = static_cast<float>(*scale);
    return {};
}

// A missing folder would only show as stand-in art much later, with no word about why.
std::string applyAssets(RunOptions& options, std::string_view value) {
    if (value.empty()) return "a non-empty value";
    std::error_code error;
    // This overload reports trouble through the returned status instead of throwing. The error
    // code is not read, because the two tests below turn an unusable status into a message.
    // Symbolic links are followed, so a link to a directory is accepted.
    const std::filesystem::file_status status = std::filesystem::status(value, error);
    if (!std::filesystem::exists(status)) return "a directory, and nothing is there";
    if (!std::filesystem::is_directory(status)) return "a directory, not a file";
    options.assetsDirectory = std::string(value);
    return {};
}

std::string applyMonkeyEvents(RunOptions& options, std::string_view value) {
    const auto events = parseWholeNumber(value);
    // Zero is refused because conflictBetween takes a count above 0 as the sign that the monkey
    // was asked for; "--monkey 0" would otherwise pass as no monkey at all.
    if (!events || *events < 1 || *events > kMaxMonkeyEvents) {
        return "a whole number of events from 1 to " + std::to_string(kMaxMonkeyEvents);
    }
    options.monkeyEvents = *events;
    return {};
}

std::string applyDrawThreads(RunOptions& options, std::string_view value) {
    const auto threads = parseWholeNumber(value);
    // The upper limit also keeps the value within int for the cast below.
    if (!threads || *threads < 1 || *threads > kMaxDrawThreads) {
        return "a whole number of threads from 1 to " + std::to_string(kMaxDrawThreads);
    }
    options.drawThreads = static_cast<int>(*threads);
    return {};
}

std::string applyStartScreen(RunOptions& options, std::string_view value) {
    // value is a string_view, so the search compares characters and not pointers. The whole name
    // has to match, including its case.
    const auto known = std::find(std::begin(kStartScreens), std::end(kStartScreens), value);
    if (known == std::end(kStartScreens)) return "one of " + startScreenList();
    options.startScreen = std::string(value);
    return {};
}

bool isHostCharacter(char c) {
    // Spelled out as ranges because std::isalnum depends on the locale and is undefined for
    // negative char values. The colon is left out, so an IPv6 address gets through only in
    // brackets.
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
    // "[]" is too short for this branch and falls to the host name rule, which refuses it because
    // brackets are not host characters.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        return std::all_of(host.begin() + 1, host.end() - 1, isBracketedAddressCharacter);
    }
    return !host.empty() && std::all_of(host.begin(), host.end(), isHostCharacter);
}

std::string applyEndpoint(RunOptions& options, std::string_view value) {
    constexpr int64_t kMaxPort = 65535;
    // The last colon splits off the port, since a bracketed address has colons of its own.
    // "[::1]:8080" gives the host "[::1]" and port 8080; "::1:80" leaves the host "::1", which
    // isEndpointHost refuses.
    const size_t colon = value.rfind(':');
    // A value without a colon needs its own branch. npos + 1 wraps to 0, so "8080" would be parsed
    // whole as the port and then accepted whole as the host.
    const auto port =
        colon == std::string_view::npos ? std::nullopt : parseWholeNumber(value.substr(colon + 1));
    // The missing port is tested first, so the optional is not dereferenced when empty. ":80" has
    // a valid port and fails on its empty host.
    if (!port || *port < 1 || *port > kMaxPort || !isEndpointHost(value.substr(0, colon))) {
        return "HOST:PORT, a host name or address and a port from 1 to 65535";
    }
    options.analyticsEndpoint = std::string(value);
    return {};
}

std::string applyRenderer(RunOptions& options, std::string_view value) {
    // Names must match exactly; an unknown one leaves options.renderer as it was.
    if (value == "software") {
        options.renderer = RendererKind::Software;
    } else if (value == "gl") {
        options.renderer = RendererKind::Gl;
    } else {
        return "software or gl";
    }
    return {};
}

// Text values may not be empty: "--trace ''" would silently mean "stdout".
template <std::string RunOptions::*field>
std::string applyText(RunOptions& options, std::string_view value) {
    if (value.empty()) return "a non-empty value";
    // The field is a template argument, so each instance, such as
    // applyText<&RunOptions::scriptPath>, is an ordinary function with the signature ApplyOption
    // asks for. A field passed at run time would not fit that pointer type.
    options.*field = std::string(value);
    return {};
}

// The one table of options: adding an option is a row here plus a field in RunOptions.
const std::vector<OptionSpec>& optionTable() {
    // Built on the first call and kept until the program ends, so the pointers findOption returns
    // stay valid. The help lists the rows in this order. The lambdas must capture nothing, or they
    // would not convert to the function pointer in ApplyOption.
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
        {"--trace", "FILE", "", "stdout for a headless script, none for the monkey and the window",
         "where the trace goes, one line per event", applyText<&RunOptions::tracePath>},
        {"--seed", "N", std::to_string(engine::Random::kDefaultSeed), "",
         "the random seed: a run repeats exactly for a given seed", applySeed},
        {"--language", "CODE", "", "the system's", "the language code, for example en or fr",
         applyText<&RunOptions::language>},
        {"--scale", "S", "",
         "1 headless; in the window the largest up to 2 that fits the screen, at least 0.5",
         "frame buffer pixels per point of the 320 x 480 window", applyScale},
        {"--draw-threads", "N", "",
         "1 headless, so runs repeat their timings; in the window half the cores, at most 4",
         "threads that draw each frame, in row bands (the pixels are the same on any number)",
         applyDrawThreads},
        {"--renderer", "NAME", "software", "",
         "what draws the frames: software (our rasterizer, the reference) or gl (OpenGL ES "
         "2.0: Mesa's surfaceless EGL headless, a GL context in the window; software, with a "
         "log line, where none can be made)",
         applyRenderer},
        {"--show-fps", "", "", "",
         "the window shows how long a frame takes (ms) and the frames per second, top left",
         [](RunOptions& o, std::string_view) {
             o.showFps = true;
             return std::string();
         }},
        {"--assets", "DIR", "", "none",
         "look for art and sound in this existing directory before the stand-in pack", applyAssets},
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
        {"--monkey", "EVENTS", "", "none",
         "headless: play this many seeded random input events, checking the game's "
         "invariants every second of virtual time; a broken one exits 3 with a replay script",
         applyMonkeyEvents},
        {"--screen", "NAME", "", "the splash, as launched",
         "headless: start on this screen (" + startScreenList() +
             "), built with the state it needs",
         applyStartScreen},
        {"--keep-going", "", "", "",
         "with --monkey: after a broken invariant write its replay and go on with the next "
         "launch (a campaign's way to find them all); the exit code is still 3",
         [](RunOptions& o, std::string_view) {
             o.keepGoing = true;
             return std::string();
         }},
        {"--check", "", "", "",
         "headless: check the monkey's invariants while the script plays (replays a failure)",
         [](RunOptions& o, std::string_view) {
             o.checkInvariants = true;
             return std::string();
         }},
        {"--help", "", "", "", "print this help and exit",
         [](RunOptions& o, std::string_view) {
             o.help = true;
             return std::string();
         }},
    };
    return table;
}

// Options that each parse but do not go together; empty when they do.
std::string conflictBetween(const RunOptions& options) {
    // The checks run in order and only the first conflict is reported, so a user with two of them
    // sees the second after mending the first.
    const bool monkey = options.monkeyEvents > 0;
    if (monkey && !options.headless) return "--monkey plays headless only: add --headless";
    if (!options.startScreen.empty() && !options.headless) return "--screen needs --headless";
    if (options.checkInvariants && !options.headless) return "--check needs --headless";
    // Needs no test for --headless of its own: the monkey is required here, and the first check
    // has already tied the monkey to headless.
    if (options.keepGoing && !monkey) return "--keep-going goes with --monkey";
    if (monkey && !options.scriptPath.empty())
        return "--monkey makes its own input: leave out --script";
    if (monkey && !options.audioOutPath.empty())
        return "--audio-out records a script's run, not the monkey's: leave out one of them";
    // Each of the monkey's launches must start alike, or its replays would not repeat.
    if (monkey && !options.settingsPath.empty())
        return "--monkey keeps the settings in memory: leave out --settings";
    return {};
}

// Compares the whole argument, so "--seed=5" is an unknown option and a value has to be an
// argument of its own. Returns null when no row matches.
const OptionSpec* findOption(std::string_view name) {
    const auto& table = optionTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const OptionSpec& spec) { return spec.name == name; });
    return found == table.end() ? nullptr : &*found;
}

RunOptions defaultOptions() {
    RunOptions options;
    for (const OptionSpec& spec : optionTable()) {
        // Going through apply keeps the default printed in the help and the one in use the same.
        // The returned message is dropped, so a default in the table must be one its own function
        // accepts. Options without a default text keep what RunOptions starts with.
        if (!spec.defaultValue.empty()) (void)spec.apply(options, spec.defaultValue);
    }
    return options;
}

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string_view>& arguments) {
    // Arguments overwrite these defaults and each other, so the last of a repeated option wins:
    // "--seed 1 --seed 2" runs with 2. After an error the options hold only what was applied up to
    // that point, so look at error first.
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
            // Takes the next argument whatever it looks like and steps past it. "--seed -5"
            // therefore reaches applySeed and is refused for its range, not as an unknown option.
            value = arguments[++i];
        }
        // An apply function returns the words that follow "expected", not a full sentence: --seed
        // "-5": expected a whole number from 0 to 4294967295. Keep new messages in that form.
        if (std::string wrong = spec->apply(result.options, value); !wrong.empty()) {
            result.error =
                std::string(spec->name) + " \"" + std::string(value) + "\": expected " + wrong;
            return result;
        }
    }
    // Judged only after the last argument, so the order of options does not matter: "--monkey 100
    // --headless" is as good as the reverse. --help is an ordinary flag and goes through this
    // check too.
    result.error = conflictBetween(result.options);
    return result;
}

// Both the help row and the error message of --screen use this list, so a name added to
// kStartScreens shows up in each.
std::string startScreenList() {
    std::string list;
    for (const char* screen : kStartScreens)
        list += (list.empty() ? "" : ", ") + std::string(screen);
    return list;
}

std::string commandLineHelp() {
    std::string text = "usage: zuvinoparlet [options]\n\noptions:\n";
    constexpr size_t kNameColumn = 20;
    for (const OptionSpec& spec : optionTable()) {
        std::string left = "  " + std::string(spec.name);
        if (!spec.valueName.empty()) left += " " + std::string(spec.valueName);
        // Pads the left part to 20 characters but leaves at least two spaces before the help. "
        // --seed N" grows from 10 to 20, while "  --analytics-endpoint HOST:PORT" has 32 and
        // becomes 34, pushing its help to the right.
        left.resize(std::max(kNameColumn, left.size() + 2), ' ');
        text += left + std::string(spec.help);
        // A row's real default is printed in preference to its note; a row with neither gets no
        // parenthesis.
        if (!spec.defaultValue.empty()) {
            text += " (default " + spec.defaultValue + ")";
        } else if (!spec.defaultNote.empty()) {
            text += " (default " + std::string(spec.defaultNote) + ")";
        }
        text += "\n";
    }
    // Unlike the option list, this part is typed by hand, so a change to the script commands or
    // exit codes has to be repeated here.
    text +=
        "\nScript lines (design units, 768 x 1024, y up; '#' starts a comment):\n"
        "  wait S | frames N | down ID X Y | move ID X Y | moves ID1 X1 Y1 ID2 X2 Y2\n"
        "  up ID X Y | tap X Y\n"
        "  drag X1 Y1 X2 Y2 S | key back | background | foreground | java NAME [ARG]\n"
        "  snapshot FILE.png | pixel X Y | state | nodes | quit\n"
        "  (X Y may be @NAME or @NAME+DX+DY: a node's centre plus an offset)\n"
        "  window only, in screen points from the top left: resize W H | click X Y\n"
        "\nExit codes: 0 done, 1 the run failed, 2 a malformed command line or script,\n"
        "3 the monkey (or --check) found an invariant broken.\n";
    return text;
}
