#pragma once
// A script as the Java host plays it: its input thread delivers, before each frame, the
// events the script has for that frame, as a phone's UI thread queues input between frames.
// The runner's own player expands the script (taps, drags, waits), so the host's frames
// and touches are the runner's; nothing here touches a node. Touch positions are view
// pixels of the surface the director has now (y down). Lines that act on the application
// or read the engine stay whole: pause and resume for background and foreground, the
// native's name and argument for java, and the line's own text for snapshot, pixel, state
// and nodes, which the engine thread plays when it takes the line over. Touch lines that
// name a node (@NAME) and the window's resize and click lines are refused: a node can be
// looked up only on the engine thread, and the host has no desktop window to resize.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Script.h"
#include "engine/base/Geometry.h"
#include "engine/core/TouchDispatcher.h"

struct HostEvent {
    enum class Kind { Touch, BackKey, Pause, Resume, Java, Line };
    int64_t frame = 0;  // delivered before this frame, counted from 0 (the last: after all)
    Kind kind = Kind::Line;
    engine::TouchPhase phase = engine::TouchPhase::Began;  // Touch
    int id = 0;                                            // Touch
    engine::Point pixels;                                  // Touch, view pixels
    std::string name;                                      // Java: the native's name
    std::string text;  // Java: its argument; Line: the script line
};

struct HostTimeline {
    std::vector<HostEvent> events;  // in delivery order
    int64_t frames = 0;             // frames the script runs
};

// The timeline of the script at path; nothing, with error set, when it cannot be played.
// Engine thread (it reads the director's view geometry and entry points).
[[nodiscard]] std::optional<HostTimeline> readHostTimeline(const std::string& path,
                                                           std::string& error);

// One event as a line of words, "FRAME KIND ...": "began ID X Y" (also moved, ended,
// cancelled), "back", "pause", "resume", "java NAME [ARG]", "line TEXT". Positions are
// written so a float reads back exactly.
[[nodiscard]] std::string describeHostEvent(const HostEvent& event);
