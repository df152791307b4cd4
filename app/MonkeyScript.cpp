/*
 * Writes a command as script text: scriptLine picks the verb's word, touch adds the finger and its
 * point, and number formats each coordinate.
 */
#include "MonkeyScript.h"

#include <charconv>

namespace {

std::string number(double value) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::string touch(const char* verb, int id, const ScriptPosition& at) {
    return std::string(verb) + " " + std::to_string(id) + " " + number(at.point.x) + " " +
           number(at.point.y);
}

}  // namespace

std::string scriptLine(const ScriptCommand& command) {
    switch (command.verb) {
        case ScriptVerb::Down:
            return touch("down", command.touchId, command.from);
        case ScriptVerb::Move:
            return touch("move", command.touchId, command.from);
        case ScriptVerb::Up:
            return touch("up", command.touchId, command.from);
        case ScriptVerb::Moves:
            // With an empty verb touch returns " 2 30 40"; dropping its first space joins the
            // halves as "moves 1 10 20 2 30 40".
            return touch("moves", command.touchId, command.from) + " " +
                   touch("", command.secondTouchId, command.to).substr(1);
        case ScriptVerb::Frames:
            return "frames " + std::to_string(command.frames);
        case ScriptVerb::KeyBack:
            return "key back";
        case ScriptVerb::Background:
            return "background";
        case ScriptVerb::Foreground:
            return "foreground";
        default:
            return {};
    }
}
