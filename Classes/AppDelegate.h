#pragma once
// The game's application object: the front end (or the Java host's renderer) launches it
// once, and tells it when the app goes to the background and comes back. Launching fixes
// the 320 x 480 window with the no-border fit and the 1/60 s frame, registers the host's
// native calls and runs the first scene. Background and foreground only stop and restart
// the frame loop and the sound: no scene is rebuilt, no variable reset, nothing saved.

#include <string>

#include "engine/core/Application.h"

class AppDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;   // the start-up; true
    void applicationDidEnterBackground() override;   // frame loop, music and effects pause
    void applicationWillEnterForeground() override;  // and resume
};

// Every shared game variable as "NAME=VALUE" pairs, for the runner's state lines.
std::string describeGameState();
