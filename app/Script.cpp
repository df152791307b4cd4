/*
 * Turns script text into commands, all or nothing. parseScript cuts the text into lines and
 * splitWords cuts a line into words; readLine finds the verb's row in kVerbs, has groupArguments
 * sort the words into the row's slots, and calls the row's reader to fill the command. Errors
 * travel back as strings, empty for success, and gain the verb in readLine and the file and line
 * in parseScript. Words and arguments are views into the script text, so they must not outlive it.
 */
#include "Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <span>
#include <sstream>

#include "NumberText.h"

namespace {

struct Word {
    std::string_view text;
    size_t offset = 0;  // in the line, so java can take the rest of the line as it is
};

// A carriage return counts as space, so a file with CRLF line ends leaves none in a line's last
// word. A newline never gets here: parseScript cuts the text at it.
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
        // A # starts a comment only where a word would begin: "a#b" is one word, while "a #b" is
        // the word "a" and a comment.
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
    // Ending at the last word leaves out trailing spaces and the comment: in "java open a  b #
    // note", from word 2 on, the result is "a  b".
    const size_t end = words.back().offset + words.back().text.size();
    return std::string(line.substr(begin, end - begin));
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// What a verb's arguments are made of: plain words, and positions that take one word
// (@NAME) or two (X Y), so a line's word count depends on how its positions are written.
enum class Slot { Word, Position };

// The words of one slot: one, or a position's two.
using Argument = std::span<const Word>;

// Each reader fills the command from the arguments after the verb, or says what is wrong.
using Reader = std::string (*)(const std::vector<Argument>& args, ScriptCommand& command);

// On failure out keeps its old value.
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
    // Checked before the conversion, so the product below cannot pass kMaxScriptFrames. No nan
    // gets this far, as readNumber refuses it.
    if (seconds < 0 || seconds > maxSeconds) {
        return quoted(text) + " seconds is outside 0 to " +
               std::to_string(static_cast<int64_t>(maxSeconds));
    }
    // Rounds to the nearest frame, so a time shorter than half a frame becomes 0 frames.
    frames = std::llround(seconds * kFramesPerSecond);
    return {};
}

bool isSign(char c) {
    return c == '+' || c == '-';
}

// "+12.5" or "-3": the sign is required, and only that one sign.
bool readSignedOffset(std::string_view text, double& out) {
    // The text must not be empty, or substr throws; readNodeWord passes pieces that begin with a
    // sign.
    const std::string_view digits = text.substr(1);
    // Without the sign test "+-3" would pass, since parseFiniteNumber accepts the "-3" after the
    // plus.
    if (digits.empty() || isSign(digits.front())) return false;
    const auto value = parseFiniteNumber(digits);
    if (!value) return false;
    out = text.front() == '-' ? -*value : *value;
    return true;
}

// Where DY's sign is in "+DX+DY": the first sign after DX's that is not an exponent's.
size_t offsetSplit(std::string_view offset) {
    // Starts at 1 to step over DX's own sign. In "+1e-3-20" the sign at 3 follows an e and is
    // skipped, so the split is at 5: DX is 0.001 and DY is -20.
    for (size_t i = 1; i < offset.size(); ++i) {
        const char before = offset[i - 1];
        if (isSign(offset[i]) && before != 'e' && before != 'E') return i;
    }
    return std::string_view::npos;
}

// "@NAME" or "@NAME+DX+DY"; the name runs to the first sign.
std::string readNodeWord(std::string_view text, ScriptPosition& position) {
    const std::string wrong = quoted(text) + " is not @NAME or @NAME+DX+DY";
    const std::string_view body = text.substr(1);
    // For "@star+10-5" the body is "star+10-5" and the sign is at 4; the offset "+10-5" then
    // splits at 3 into 10 and -5. A node whose name holds a plus or minus cannot be written this
    // way.
    const size_t sign = body.find_first_of("+-");
    position.node = std::string(body.substr(0, sign));
    // For a position that names a node, point holds the offset from it, so a bare @NAME leaves it
    // at zero.
    position.point = {};
    if (position.node.empty()) return wrong;
    if (sign == std::string_view::npos) return {};
    const std::string_view offset = body.substr(sign);
    const size_t split = offsetSplit(offset);
    if (split == std::string_view::npos ||
        !readSignedOffset(offset.substr(0, split), position.point.x) ||
        !readSignedOffset(offset.substr(split), position.point.y)) {
        return wrong;
    }
    return {};
}

bool namesNode(const Word& word) {
    return word.text.starts_with('@');
}

std::string readPosition(Argument arg, ScriptPosition& position) {
    // groupArguments makes a position one word long only when that word starts with @, so the size
    // tells the two forms apart.
    if (arg.size() == 1) return readNodeWord(arg[0].text, position);
    // An empty node marks the position as plain coordinates.
    position.node.clear();
    if (std::string wrong = readNumber(arg[0].text, position.point.x); !wrong.empty()) {
        return wrong;
    }
    return readNumber(arg[1].text, position.point.y);
}

std::string readTouchId(Argument arg, int& id) {
    const std::string_view idText = arg[0].text;
    const auto value = parseWholeNumber(idText);
    // The number is read as 64 bits, so the range is tested before the cast to int; an id such as
    // 4294967297 is refused and does not wrap to 1. Negative ids are accepted.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max()) {
        return "touch id " + quoted(idText) + " is not a whole number";
    }
    id = static_cast<int>(*value);
    return {};
}

std::string readTouch(const std::vector<Argument>& args, ScriptCommand& command) {
    if (std::string wrong = readTouchId(args[0], command.touchId); !wrong.empty()) return wrong;
    return readPosition(args[1], command.from);
}

std::string readTwoTouches(const std::vector<Argument>& args, ScriptCommand& command) {
    // The first two arguments have the same layout as a single touch, so readTouch reads them and
    // ignores the rest.
    if (std::string wrong = readTouch(args, command); !wrong.empty()) return wrong;
    if (std::string wrong = readTouchId(args[2], command.secondTouchId); !wrong.empty()) {
        return wrong;
    }
    // Ids are compared as numbers, so "1" and "01" are the same finger.
    if (command.secondTouchId == command.touchId) return "the two fingers are one";
    return readPosition(args[3], command.to);
}

std::string readWait(const std::vector<Argument>& args, ScriptCommand& command) {
    return readSeconds(args[0][0].text, command.frames);
}

std::string readFrames(const std::vector<Argument>& args, ScriptCommand& command) {
    const std::string_view text = args[0][0].text;
    const auto frames = parseWholeNumber(text);
    if (!frames || *frames < 0 || *frames > kMaxScriptFrames) {
        return quoted(text) + " is not a whole number from 0 to " +
               std::to_string(kMaxScriptFrames);
    }
    command.frames = *frames;
    return {};
}

std::string readOnePosition(const std::vector<Argument>& args, ScriptCommand& command) {
    return readPosition(args[0], command.from);
}

std::string readDrag(const std::vector<Argument>& args, ScriptCommand& command) {
    if (std::string wrong = readPosition(args[0], command.from); !wrong.empty()) return wrong;
    if (std::string wrong = readPosition(args[1], command.to); !wrong.empty()) return wrong;
    if (std::string wrong = readSeconds(args[2][0].text, command.frames); !wrong.empty()) {
        return wrong;
    }
    command.frames = std::max<int64_t>(command.frames, 1);  // the end point is always reached
    return {};
}

// There is nothing to store: the table already maps this word to KeyBack, and the argument is only
// checked.
std::string readKey(const std::vector<Argument>& args, ScriptCommand&) {
    const std::string_view key = args[0][0].text;
    if (key != "back") return "unknown key " + quoted(key) + " (only back)";
    return {};
}

std::string readSnapshot(const std::vector<Argument>& args, ScriptCommand& command) {
    const std::string_view file = args[0][0].text;
    // The size test refuses a bare ".png", which has the ending but no name before it.
    if (file.size() <= 4 || !file.ends_with(".png")) {
        return quoted(file) + " is not a .png file name";
    }
    command.name = std::string(file);
    return {};
}

// A finite time no longer than a wait may be.
std::string readSeconds(std::string_view text, ScriptCommand& command) {
    // This overload keeps the time in seconds in the command, while the one taking an int64_t
    // turns it into frames; the type of the second argument picks between them.
    if (std::string wrong = readNumber(text, command.seconds); !wrong.empty()) return wrong;
    const double maxSeconds = static_cast<double>(kMaxScriptFrames) / kFramesPerSecond;
    if (command.seconds < 0 || command.seconds > maxSeconds) {
        return quoted(text) + " seconds is outside 0 to " +
               std::to_string(static_cast<int64_t>(maxSeconds));
    }
    return {};
}

// Any whole KIND is well formed (the player says that one outside the kinds changes
// nothing); S is a finite time no longer than a wait may be.
std::string readTransition(const std::vector<Argument>& args, ScriptCommand& command) {
    const std::string_view kindText = args[0][0].text;
    const auto kind = parseWholeNumber(kindText);
    if (!kind) return "kind " + quoted(kindText) + " is not a whole number";
    command.transitionKind = *kind;
    return readSeconds(args[1][0].text, command);
}

// S as a transition's; the player judges the NAME.
std::string readEffect(const std::vector<Argument>& args, ScriptCommand& command) {
    command.name = std::string(args[0][0].text);
    return readSeconds(args[1][0].text, command);
}

// Takes the name as it is; findUnknownHostCall checks it later against the known entry points, and
// readLine adds the argument text.
std::string readJavaName(const std::vector<Argument>& args, ScriptCommand& command) {
    command.name = std::string(args[0][0].text);
    return {};
}

// A whole number of screen points from `least` to kMaxWindowPoints.
std::string readWindowPoints(std::string_view text, int least, int& out) {
    const auto value = parseWholeNumber(text);
    if (!value || *value < least || *value > kMaxWindowPoints) {
        return quoted(text) + " is not a whole number from " + std::to_string(least) + " to " +
               std::to_string(kMaxWindowPoints);
    }
    out = static_cast<int>(*value);
    return {};
}

// A size of no points is no window.
std::string readWindowSize(const std::vector<Argument>& args, ScriptCommand& command) {
    if (std::string wrong = readWindowPoints(args[0][0].text, 1, command.windowX); !wrong.empty()) {
        return wrong;
    }
    return readWindowPoints(args[1][0].text, 1, command.windowY);
}

// Shares windowX and windowY with the size reader, but starts at 0, since a click may land on the
// window's first row or column.
std::string readWindowPosition(const std::vector<Argument>& args, ScriptCommand& command) {
    if (std::string wrong = readWindowPoints(args[0][0].text, 0, command.windowX); !wrong.empty()) {
        return wrong;
    }
    return readWindowPoints(args[1][0].text, 0, command.windowY);
}

// Verbs without arguments still need a reader, because readLine calls the row's function without
// testing it.
std::string readNothing(const std::vector<Argument>&, ScriptCommand&) {
    return {};
}

// The rows of kVerbs hold spans into these arrays, which is why each layout is a named constant
// that lasts as long as the table.
constexpr Slot kOneWord[] = {Slot::Word};
constexpr Slot kTouchSlots[] = {Slot::Word, Slot::Position};
constexpr Slot kTwoTouchSlots[] = {Slot::Word, Slot::Position, Slot::Word, Slot::Position};
constexpr Slot kTwoWords[] = {Slot::Word, Slot::Word};
constexpr Slot kOnePosition[] = {Slot::Position};
constexpr Slot kDragSlots[] = {Slot::Position, Slot::Position, Slot::Word};

// The slots and the reader belong together: groupArguments delivers exactly one argument per slot,
// and the reader indexes them without checking. Changing a row's slots means changing its reader
// too.
struct VerbSpec {
    std::string_view word;
    ScriptVerb verb;
    std::string_view usage;       // the arguments, for messages
    std::span<const Slot> slots;  // exactly these, except java's rest of line
    Reader read;
};

// The first row with a matching word wins, so words must stay unique. The click row uses plain
// words and not a position, because its coordinates are whole window points; "click @star"
// therefore ends as a missing argument.
constexpr VerbSpec kVerbs[] = {
    {"wait", ScriptVerb::Wait, "S", kOneWord, readWait},
    {"frames", ScriptVerb::Frames, "N", kOneWord, readFrames},
    {"down", ScriptVerb::Down, "ID X Y", kTouchSlots, readTouch},
    {"move", ScriptVerb::Move, "ID X Y", kTouchSlots, readTouch},
    {"moves", ScriptVerb::Moves, "ID1 X1 Y1 ID2 X2 Y2", kTwoTouchSlots, readTwoTouches},
    {"up", ScriptVerb::Up, "ID X Y", kTouchSlots, readTouch},
    {"tap", ScriptVerb::Tap, "X Y", kOnePosition, readOnePosition},
    {"drag", ScriptVerb::Drag, "X1 Y1 X2 Y2 S", kDragSlots, readDrag},
    {"key", ScriptVerb::KeyBack, "back", kOneWord, readKey},
    {"background", ScriptVerb::Background, "", {}, readNothing},
    {"foreground", ScriptVerb::Foreground, "", {}, readNothing},
    {"java", ScriptVerb::Java, "NAME [ARG]", kOneWord, readJavaName},
    {"snapshot", ScriptVerb::Snapshot, "FILE.png", kOneWord, readSnapshot},
    {"pixel", ScriptVerb::Pixel, "X Y", kOnePosition, readOnePosition},
    {"state", ScriptVerb::State, "", {}, readNothing},
    {"transition", ScriptVerb::Transition, "KIND S", kTwoWords, readTransition},
    {"effect", ScriptVerb::Effect, "NAME S", kTwoWords, readEffect},
    {"nodes", ScriptVerb::Nodes, "", {}, readNothing},
    {"resize", ScriptVerb::Resize, "W H", kTwoWords, readWindowSize},
    {"click", ScriptVerb::Click, "X Y", kTwoWords, readWindowPosition},
    {"quit", ScriptVerb::Quit, "", {}, readNothing},
};

std::string usageOf(const VerbSpec& spec) {
    std::string usage(spec.word);
    if (!spec.usage.empty()) usage += " " + std::string(spec.usage);
    return usage;
}

// Splits the words after the verb into the verb's slots; returns "missing argument" or
// "extra argument" when they do not fit, else an empty string.
std::string groupArguments(std::span<const Word> words, const VerbSpec& spec,
                           std::vector<Argument>& args) {
    // For "drag @star 30 40 0.5" the slots take one, two and one words, so next goes 1, 3, 4 and
    // the line fits.
    size_t next = 0;
    for (const Slot slot : spec.slots) {
        // A position is one word when it names a node, else X and Y.
        const bool pair =
            slot == Slot::Position && (next == words.size() || !namesNode(words[next]));
        const size_t size = pair ? 2 : 1;
        // Must come before subspan, which may not reach past the words. When none are left the
        // slot counts as not naming a node, which also avoids reading beyond the end.
        if (next + size > words.size()) return "missing argument";
        args.push_back(words.subspan(next, size));
        next += size;
    }
    // The words after java's name are left over here on purpose; readLine takes them from the line
    // itself.
    const bool takesRest = spec.verb == ScriptVerb::Java;
    if (next < words.size() && !takesRest) return "extra argument";
    return {};
}

// One line into a command; returns what is wrong with it, or an empty string.
std::string readLine(std::string_view line, const std::vector<Word>& words,
                     ScriptCommand& command) {
    // The caller must pass at least one word; parseScript skips lines that have none.
    const auto* spec = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                    [&](const VerbSpec& v) { return v.word == words[0].text; });
    if (spec == std::end(kVerbs)) return "unknown command " + quoted(words[0].text);
    std::vector<Argument> args;
    if (std::string wrong = groupArguments(std::span(words).subspan(1), *spec, args);
        !wrong.empty()) {
        // A lone "tap" gives: missing argument: expected "tap X Y".
        return wrong + ": expected \"" + usageOf(*spec) + "\"";
    }
    command.verb = spec->verb;
    if (std::string wrong = spec->read(args, command); !wrong.empty()) {
        return std::string(spec->word) + ": " + wrong;
    }
    // Word 0 is the verb and word 1 the name, so the argument starts at word 2; without one it is
    // empty.
    if (spec->verb == ScriptVerb::Java) command.argument = restOfLine(line, words, 2);
    return {};
}

}  // namespace

std::string escapeControlBytes(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control bytes;
        // as unsigned they pass through, so UTF-8 text stays readable.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is doubled so that a literal \n in the text can be told from an escaped
        // newline.
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            escaped += "\\x";
            // The high four bits come first: byte 0x1b becomes \x1b.
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xf];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The whole message is escaped, file name included, so it stays on one line whatever the script
// contains.
std::string scriptError(std::string_view fileName, int line, std::string_view what) {
    return escapeControlBytes("script " + std::string(fileName) + ":" + std::to_string(line) +
                              ": " + std::string(what));
}

// Kept apart from parsing, which knows no entry points. WatchedPlayer runs it over the whole
// script first, so a bad name near the end is found before any line has played. Only the first
// unknown name is reported.
std::string findUnknownHostCall(const Script& script, const std::vector<std::string>& known) {
    for (const ScriptCommand& command : script.commands) {
        if (command.verb != ScriptVerb::Java) continue;
        if (std::find(known.begin(), known.end(), command.name) != known.end()) continue;
        return scriptError(script.fileName, command.line,
                           "java: no native entry point named \"" + command.name + "\"");
    }
    return {};
}

Script parseScript(std::string_view text, std::string fileName) {
    Script script;
    script.fileName = std::move(fileName);
    int lineNumber = 0;
    size_t start = 0;
    // With "a\nb" start goes 0, 2, 4 and the loop ends past the size of 3. Text that ends in a
    // newline yields one more, empty line, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers match what an editor
        // shows.
        ++lineNumber;
        const std::vector<Word> words = splitWords(line);
        if (words.empty()) continue;
        ScriptCommand command;
        command.line = lineNumber;
        if (std::string wrong = readLine(line, words, command); !wrong.empty()) {
            // Drops the lines already read, so a script with an error has no commands to play.
            script.commands.clear();
            script.error = scriptError(script.fileName, lineNumber, wrong);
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
    // A directory may open like a file on some systems, so it is asked about separately; passing
    // an error code keeps that call from throwing. An empty file is no error and gives a script
    // without commands.
    if (!file || std::filesystem::is_directory(path, notNeeded)) {
        Script script;
        script.fileName = path.string();
        script.error = escapeControlBytes("script " + script.fileName + ": cannot be read");
        return script;
    }
    return parseScript(text.view(), path.string());
}

std::optional<Script> readRunScript(const std::string& path) {
    // No path means no script, which is a success with nothing to play; nullopt is kept for a
    // script that failed, whose error has then been printed.
    if (path.empty()) return Script{};
    Script script = readScript(path);
    if (!script.ok()) {
        std::fprintf(stderr, "%s\n", script.error.c_str());
        return std::nullopt;
    }
    return script;
}
