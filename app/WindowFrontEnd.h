#pragma once
// The window front end: the game in an SDL2 window in real time. The mouse is touch 1,
// finger events are touches, Escape and the Android back button are the back key; losing
// focus or minimising sends the app to the background, coming back to the foreground.
// It plays the same scripts as the headless runner, in real time, so a scripted session
// can be watched.

#include "ApplicationFactory.h"
#include "RunOptions.h"

// Runs the game in a window; returns the process exit code. Without a display it says so
// in one line, shows how to run a script headless instead, and returns 1.
[[nodiscard]] int runWindow(const RunOptions& options, const ApplicationFactory& factory);
