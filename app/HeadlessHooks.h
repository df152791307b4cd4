#pragma once
// The seams through which the rest of the program plugs into the front ends without them
// knowing it: main() fills them before runFrontEnd(). Each one may stay empty. The window
// front end uses beforeLaunch and state too; snapshot and frame it fills itself, and so
// does the headless runner when they are empty. resize and mouseButton only the window has.

#include <functional>
#include <string>

#include "RunOptions.h"
#include "engine/render/Image.h"

struct HeadlessHooks {
    std::function<bool(const std::string& path)> snapshot;  // write the current frame as PNG
    std::function<const engine::Image&()> frame;            // the current frame, drawn if need be
    std::function<std::string()> state;                     // extra "K=V" pairs for a state line
    std::function<void(double dt)> afterFrame;  // after every frame (the silent audio output)
    std::function<void(const RunOptions&)> beforeLaunch;  // options the runner cannot apply
    std::function<void(int wide, int high)> resize;       // ask for a window of this many points
    // Queue a left mouse press (or release) at a window position, as the system would.
    std::function<void(int x, int y, bool pressed)> mouseButton;
    // Present a new copy of the running screen through scene transition kind (0 to 33) of
    // that many seconds, as the game's own navigation would; false when no screen runs that
    // the game knows how to build again.
    std::function<bool(int kind, double seconds)> transition;
    // Run the kit's grid effect of that name (Shaky3D ... Lens3D) on the running screen for
    // that many seconds; false when the name is none of them.
    std::function<bool(const std::string& name, double seconds)> effect;
};

HeadlessHooks& headlessHooks();  // the program's one set of hooks
