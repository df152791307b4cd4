#include "Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "NumberText.h"

namespace {

struct Word {
    std::string_view text;
    size_t offset = 0;  // in the line, so java can take the rest of the line as it is
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The words of a line up to its comment.
std::vector<Word> splitWords(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i]))
            ++i;
        if (i == line.size() || line[i] == '#') break;
        const size_t start = i;
        while (i < line.size() && !isSpace(line[i]))
            ++i;
        words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

// The line from word `first` to the end of its last word: java's argument, inner spaces kept.
std::string restOfLine(std::string_view line, const std::vector<Word>& words, size_t first) {
    if (first >= words.size()) return {};
    const size_t begin = words[first].offset;
    const size_t end = words.back().offset + words.back().text.size();
    return std::string(line.substr(begin, end - begin));
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Each reader fills the command from the words after the verb, or says what is wrong.
using Reader = std::string (*)(const std::vector<Word>& args, ScriptCommand& command);

std::string readNumber(std::string_view text, double& out) {
    const auto value = parseFiniteNumber(text);
    if (!value) return quoted(text) + " is not a number";
    out = *value;
    return {};
}

std::string readSeconds(std::string_view text, int64_t& frames) {
    double seconds = 0;
    if (std::string wrong = readNumber(text, seconds); !wrong.empty()) return wrong;
    const double maxSeconds = static_cast<double>(kMaxScriptFrames) / kFramesPerSecond;
    if (seconds < 0 || seconds > maxSeconds) {
        return quoted(text) + " seconds is outside 0 to " +
               std::to_string(static_cast<int64_t>(maxSeconds));
    }
    frames = std::llround(seconds * kFramesPerSecond);
    return {};
}

std::string readPoint(const Word& x, const Word& y, DesignPoint& point) {
    if (std::string wrong = readNumber(x.text, point.x); !wrong.empty()) return wrong;
    return readNumber(y.text, point.y);
}

std::string readTouch(const std::vector<Word>& args, ScriptCommand& command) {
    const auto id = parseWholeNumber(args[0].text);
    if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max()) {
        return "touch id " + quoted(args[0].text) + " is not a whole number";
    }
    command.touchId = static_cast<int>(*id);
    return readPoint(args[1], args[2], command.from);
}

std::string readWait(const std::vector<Word>& args, ScriptCommand& command) {
    return readSeconds(args[0].text, command.frames);
}

std::string readFrames(const std::vector<Word>& args, ScriptCommand& command) {
    const auto frames = parseWholeNumber(args[0].text);
    if (!frames || *frames < 0 || *frames > kMaxScriptFrames) {
        return quoted(args[0].text) + " is not a whole number from 0 to " +
               std::to_string(kMaxScriptFrames);
    }
    command.frames = *frames;
    return {};
}

std::string readTap(const std::vector<Word>& args, ScriptCommand& command) {
    return readPoint(args[0], args[1], command.from);
}

std::string readDrag(const std::vector<Word>& args, ScriptCommand& command) {
    if (std::string wrong = readPoint(args[0], args[1], command.from); !wrong.empty()) {
        return wrong;
    }
    if (std::string wrong = readPoint(args[2], args[3], command.to); !wrong.empty()) return wrong;
    if (std::string wrong = readSeconds(args[4].text, command.frames); !wrong.empty()) {
        return wrong;
    }
    command.frames = std::max<int64_t>(command.frames, 1);  // the end point is always reached
    return {};
}

std::string readKey(const std::vector<Word>& args, ScriptCommand&) {
    if (args[0].text != "back") return "unknown key " + quoted(args[0].text) + " (only back)";
    return {};
}

std::string readSnapshot(const std::vector<Word>& args, ScriptCommand& command) {
    const std::string_view file = args[0].text;
    if (file.size() <= 4 || !file.ends_with(".png")) {
        return quoted(file) + " is not a .png file name";
    }
    command.name = std::string(file);
    return {};
}

std::string readJavaName(const std::vector<Word>& args, ScriptCommand& command) {
    command.name = std::string(args[0].text);
    return {};
}

std::string readNothing(const std::vector<Word>&, ScriptCommand&) {
    return {};
}

struct VerbSpec {
    std::string_view word;
    ScriptVerb verb;
    std::string_view usage;  // the arguments, for messages
    size_t arguments;        // exactly this many, except java's rest of line
    Reader read;
};

constexpr VerbSpec kVerbs[] = {
    {"wait", ScriptVerb::Wait, "S", 1, readWait},
    {"frames", ScriptVerb::Frames, "N", 1, readFrames},
    {"down", ScriptVerb::Down, "ID X Y", 3, readTouch},
    {"move", ScriptVerb::Move, "ID X Y", 3, readTouch},
    {"up", ScriptVerb::Up, "ID X Y", 3, readTouch},
    {"tap", ScriptVerb::Tap, "X Y", 2, readTap},
    {"drag", ScriptVerb::Drag, "X1 Y1 X2 Y2 S", 5, readDrag},
    {"key", ScriptVerb::KeyBack, "back", 1, readKey},
    {"background", ScriptVerb::Background, "", 0, readNothing},
    {"foreground", ScriptVerb::Foreground, "", 0, readNothing},
    {"java", ScriptVerb::Java, "NAME [ARG]", 1, readJavaName},
    {"snapshot", ScriptVerb::Snapshot, "FILE.png", 1, readSnapshot},
    {"state", ScriptVerb::State, "", 0, readNothing},
    {"quit", ScriptVerb::Quit, "", 0, readNothing},
};

std::string usageOf(const VerbSpec& spec) {
    std::string usage(spec.word);
    if (!spec.usage.empty()) usage += " " + std::string(spec.usage);
    return usage;
}

// One line into a command; returns what is wrong with it, or an empty string.
std::string readLine(std::string_view line, const std::vector<Word>& words,
                     ScriptCommand& command) {
    const auto* spec = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                    [&](const VerbSpec& v) { return v.word == words[0].text; });
    if (spec == std::end(kVerbs)) return "unknown command " + quoted(words[0].text);
    const std::vector<Word> args(words.begin() + 1, words.end());
    const bool takesRest = spec->verb == ScriptVerb::Java;
    const bool countOk = takesRest ? !args.empty() : args.size() == spec->arguments;
    if (!countOk) {
        const char* what = args.size() < spec->arguments ? "missing argument" : "extra argument";
        return std::string(what) + ": expected \"" + usageOf(*spec) + "\"";
    }
    command.verb = spec->verb;
    if (std::string wrong = spec->read(args, command); !wrong.empty()) {
        return std::string(spec->word) + ": " + wrong;
    }
    if (takesRest) command.argument = restOfLine(line, words, 2);
    return {};
}

}  // namespace

Script parseScript(std::string_view text, std::string fileName) {
    Script script;
    script.fileName = std::move(fileName);
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::vector<Word> words = splitWords(line);
        if (words.empty()) continue;
        ScriptCommand command;
        command.line = lineNumber;
        if (std::string wrong = readLine(line, words, command); !wrong.empty()) {
            script.commands.clear();
            script.error =
                "script " + script.fileName + ":" + std::to_string(lineNumber) + ": " + wrong;
            return script;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

Script readScript(const std::filesystem::path& path) {
    std::error_code notNeeded;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    if (!file || std::filesystem::is_directory(path, notNeeded)) {
        Script script;
        script.fileName = path.string();
        script.error = "script " + script.fileName + ": cannot be read";
        return script;
    }
    return parseScript(text.view(), path.string());
}

std::optional<Script> readRunScript(const std::string& path) {
    if (path.empty()) return Script{};
    Script script = readScript(path);
    if (!script.ok()) {
        std::fprintf(stderr, "%s\n", script.error.c_str());
        return std::nullopt;
    }
    return script;
}
