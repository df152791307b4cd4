#pragma once
// The monkey's knowledge of this game, kept out of the front ends: how each start screen is
// built with the state it needs (MonkeyGameScreens.cpp), and the guide to its screens: where
// fingers go and what must hold besides the engine's invariants (MonkeyGameRules.cpp).
// main() installs both into monkeyHooks().

#include <cstdint>
#include <memory>
#include <string>

#include "MonkeyGameGuide.h"

// Puts up the named screen of kStartScreens in place of the splash just launched; the seed
// picks the patient (1 + seed % 4) the story, the room and the paint view show.
bool startGameScreen(const std::string& screen, uint32_t seed);
// The game's guide for one launch.
std::unique_ptr<MonkeyGameGuide> makeGameGuide();
void installMonkeyGame();  // both into monkeyHooks()
