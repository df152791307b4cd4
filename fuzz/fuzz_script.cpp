// The headless runner's script reader on arbitrary bytes: it must never crash, a refused
// script must say where and keep no commands, and every command it accepts must be inside
// the limits the runner relies on. An accepted script, written out again from its commands,
// must read back as the same commands.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "Script.h"

namespace {

// lineOf writes names bare between single spaces, so a name holding one of these characters could
// not be told from two words. commandIsSound and positionIsSound both refuse such names through
// this check.
bool hasSpace(std::string_view text) {
    return text.find_first_of(" \t\r\n\v\f") != std::string_view::npos;
}

// Exactly the double, so reading it back gives the same bits.
std::string number(double value) {
    // The longest text "%.17g" gives is 24 characters, as in -1.7976931348623157e+308, so 32
    // leaves room for the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Writes the sign even for a positive value, because in "@node+3-4" the signs are what mark where
// the name ends and where y begins. signbit also sees the sign of -0.0, which a test for below
// zero would miss, and fabs keeps a second minus from being written.
std::string signedNumber(double value) {
    return (std::signbit(value) ? "-" : "+") + number(std::fabs(value));
}

// The division is done in double so that part seconds survive. The text must lead the reader back
// to the same whole number of frames, or sameCommand fails.
std::string seconds(int64_t frames) {
    return number(static_cast<double>(frames) / kFramesPerSecond);
}

// A NaN would also break the round trip, since it never compares equal to itself in samePosition.
bool positionIsSound(const ScriptPosition& position) {
    if (!std::isfinite(position.point.x) || !std::isfinite(position.point.y)) return false;
    if (position.node.empty()) return true;
    // In "@a-b+1+2" the minus of the name would look like the start of the offset.
    return !hasSpace(position.node) && position.node.find_first_of("+-") == std::string::npos;
}

// Gives one of three forms: "3 4" for a bare point, "@node" for a node without offset, "@node+3-4"
// for a node with one.
std::string position(const ScriptPosition& p) {
    if (p.node.empty()) return number(p.point.x) + " " + number(p.point.y);
    // -0.0 equals 0, so the sign bits are tested too: the short form stands for two positive
    // zeros, and a negative zero is written out as in "@node-0+0".
    if (p.point.x == 0 && p.point.y == 0 && !std::signbit(p.point.x) && !std::signbit(p.point.y)) {
        return "@" + p.node;
    }
    return "@" + p.node + signedNumber(p.point.x) + signedNumber(p.point.y);
}

bool inRange(int64_t value, int64_t low, int64_t high) {
    return value >= low && value <= high;
}

// Whether the command keeps the promises the runner builds on.
bool commandIsSound(const ScriptCommand& c) {
    switch (c.verb) {
        case ScriptVerb::Wait:
        case ScriptVerb::Frames:
            return inRange(c.frames, 0, kMaxScriptFrames);
        case ScriptVerb::Drag:
            // A drag lasts at least one frame, while a wait or a frames line may ask for 0.
            return inRange(c.frames, 1, kMaxScriptFrames) && positionIsSound(c.from) &&
                   positionIsSound(c.to);
        case ScriptVerb::Moves:
            return c.touchId != c.secondTouchId && positionIsSound(c.from) && positionIsSound(c.to);
        case ScriptVerb::Down:
        case ScriptVerb::Move:
        case ScriptVerb::Up:
        case ScriptVerb::Tap:
        case ScriptVerb::Pixel:
            return positionIsSound(c.from);
        case ScriptVerb::Java:
            // The argument may be empty or hold spaces, as it is the last thing on its line, but a
            // newline would cut the line in two.
            return !c.name.empty() && !hasSpace(c.name) &&
                   c.argument.find('\n') == std::string::npos;
        case ScriptVerb::Snapshot:
            // More than four characters, so ".png" with nothing before it is refused.
            return c.name.size() > 4 && c.name.ends_with(".png") && !hasSpace(c.name);
        case ScriptVerb::Resize:
            // A window side starts at 1, while a click below may be at 0, the window's edge.
            return inRange(c.windowX, 1, kMaxWindowPoints) &&
                   inRange(c.windowY, 1, kMaxWindowPoints);
        case ScriptVerb::Click:
            return inRange(c.windowX, 0, kMaxWindowPoints) &&
                   inRange(c.windowY, 0, kMaxWindowPoints);
        case ScriptVerb::Effect:
            if (c.name.empty() || hasSpace(c.name)) return false;
            // An effect's duration has the same limits as a transition's.
            [[fallthrough]];
        case ScriptVerb::Transition:
            return std::isfinite(c.seconds) && c.seconds >= 0 &&
                   c.seconds <= static_cast<double>(kMaxScriptFrames) / kFramesPerSecond;
        default:
            return true;
    }
}

// The line that reads back as the command.
std::string lineOf(const ScriptCommand& c) {
    const auto id = [](int value) { return std::to_string(value); };
    switch (c.verb) {
        case ScriptVerb::Wait:
            // The command holds frames but the line is in seconds; the frames verb below writes
            // the count itself.
            return "wait " + seconds(c.frames);
        case ScriptVerb::Frames:
            return "frames " + std::to_string(c.frames);
        case ScriptVerb::Down:
            return "down " + id(c.touchId) + " " + position(c.from);
        case ScriptVerb::Move:
            return "move " + id(c.touchId) + " " + position(c.from);
        case ScriptVerb::Up:
            return "up " + id(c.touchId) + " " + position(c.from);
        case ScriptVerb::Moves:
            return "moves " + id(c.touchId) + " " + position(c.from) + " " + id(c.secondTouchId) +
                   " " + position(c.to);
        case ScriptVerb::Tap:
            return "tap " + position(c.from);
        case ScriptVerb::Drag:
            return "drag " + position(c.from) + " " + position(c.to) + " " + seconds(c.frames);
        case ScriptVerb::KeyBack:
            return "key back";
        case ScriptVerb::Background:
            return "background";
        case ScriptVerb::Foreground:
            return "foreground";
        case ScriptVerb::Java:
            // Without an argument no space is left at the end of the line.
            return "java " + c.name + (c.argument.empty() ? "" : " " + c.argument);
        case ScriptVerb::Snapshot:
            return "snapshot " + c.name;
        case ScriptVerb::Pixel:
            return "pixel " + position(c.from);
        case ScriptVerb::State:
            return "state";
        case ScriptVerb::Nodes:
            return "nodes";
        case ScriptVerb::Transition:
            return "transition " + std::to_string(c.transitionKind) + " " + number(c.seconds);
        case ScriptVerb::Effect:
            return "effect " + c.name + " " + number(c.seconds);
        case ScriptVerb::Resize:
            return "resize " + id(c.windowX) + " " + id(c.windowY);
        case ScriptVerb::Click:
            return "click " + id(c.windowX) + " " + id(c.windowY);
        case ScriptVerb::Quit:
            return "quit";
    }
    return {};
}

bool samePosition(const ScriptPosition& a, const ScriptPosition& b) {
    return a.node == b.node && a.point.x == b.point.x && a.point.y == b.point.y;
}

bool sameCommand(const ScriptCommand& a, const ScriptCommand& b) {
    return a.verb == b.verb && a.frames == b.frames && a.touchId == b.touchId &&
           a.secondTouchId == b.secondTouchId && samePosition(a.from, b.from) &&
           samePosition(a.to, b.to) && a.name == b.name && a.argument == b.argument &&
           a.windowX == b.windowX && a.windowY == b.windowY &&
           a.transitionKind == b.transitionKind && a.seconds == b.seconds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Script script = parseScript(text, "fuzz");
    if (!script.ok()) {
        // The prefix carries the name given to parseScript, here "fuzz".
        if (!script.commands.empty() || !script.error.starts_with("script fuzz:")) __builtin_trap();
        return 0;
    }
    int previousLine = 0;
    std::string again;
    for (const ScriptCommand& command : script.commands) {
        // Line numbers must rise strictly from 1, so no two commands share a line and they keep
        // the order of the text.
        if (command.line <= previousLine || !commandIsSound(command)) __builtin_trap();
        previousLine = command.line;
        again += lineOf(command) + "\n";
    }
    const Script reread = parseScript(again, "again");
    // Equal counts are settled first, so the loop below can index both lists with the same i.
    if (!reread.ok() || reread.commands.size() != script.commands.size()) __builtin_trap();
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        if (!sameCommand(script.commands[i], reread.commands[i])) __builtin_trap();
    }
    return 0;
}
