#pragma once
// The end-to-end harness's own application: one small scene that shows in the trace every
// kind of input the runner delivers (touches in design units, the back key, host calls,
// background and foreground) and the engine's own time keeping (a timer, an action).
// The back key replaces it with a second scene, whose back key ends the director.

#include <string>

#include "engine/core/Application.h"

class TestApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

std::string testAppState();  // "touches=N ticks=M", the extra pairs of a state line
