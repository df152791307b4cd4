#pragma once
// The monkey's seams into the game, which the front ends know nothing of: main() fills them
// before runFrontEnd(). Either may stay empty: a run then cannot use --screen, and the
// monkey aims at named nodes and checks only the engine's own invariants.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "MonkeyGameGuide.h"

struct MonkeyHooks {
    // Puts up the named screen (one of kStartScreens) in place of the launched first one,
    // built with the state it needs; the seed picks what a player would have chosen on the
    // way (the patient). False when the screen cannot be built.
    std::function<bool(const std::string& screen, uint32_t seed)> startScreen;
    // The game's guide to its screens, made afresh for every launch.
    std::function<std::unique_ptr<MonkeyGameGuide>()> gameGuide;
};

MonkeyHooks& monkeyHooks();  // the program's one set
