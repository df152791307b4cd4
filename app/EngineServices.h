#pragma once
// The engine services a run needs besides the director: language, stored settings, sound
// output, and at the end the HTTP client and the audio engine stopped before the director
// resets, so no worker or callback outlives the scenes.

#include "RunOptions.h"

class EngineServices {
public:
    // Headless runs keep settings in memory unless --settings names a file: a scripted
    // run never touches the player's own settings.
    EngineServices(const RunOptions& options, bool headless);
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;
    ~EngineServices();
};
