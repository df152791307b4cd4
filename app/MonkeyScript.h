#pragma once
// The monkey's input written in the headless runner's script language (Script.h), so the
// lines a failing launch played can be played again: one line per command, positions as
// the shortest numbers that read back exactly.

#include <string>

#include "Script.h"

// The script line of a command the monkey plays (down, move, moves, up, frames, key back,
// background, foreground); empty for any other verb.
std::string scriptLine(const ScriptCommand& command);
