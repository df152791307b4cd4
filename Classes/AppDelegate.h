#pragma once
// The game's application object: the front end launches it and tells it when the app goes
// to the background and comes back.

#include "engine/core/Application.h"

class AppDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
