#pragma once
// Plays a parsed script against the director, one frame of 1/60 s at a time, and turns
// design units into the view points the platform would report. Touch events are queued
// and dispatched by the next frame, as a finger would be. A position that names a node
// is looked up in the scene running when its line starts.

#include <functional>
#include <string>
#include <vector>

#include "DesignUnits.h"
#include "HeadlessHooks.h"
#include "Script.h"
#include "engine/base/Geometry.h"
#include "engine/core/TouchDispatcher.h"

enum class PlayEnd {
    Finished,       // the last command ran
    Quit,           // a quit line
    DirectorEnded,  // the game ended the director
    Failed,         // a line could not be carried out (message in error)
};

struct PlayResult {
    PlayEnd end = PlayEnd::Finished;
    std::string error;            // "script FILE:LINE: what is wrong" when Failed
    bool snapshotFailed = false;  // a snapshot hook reported failure; the run went on
};

// Where a player's input goes when a front end hands it to the engine thread itself (the
// Java host's input thread). Each member left empty goes to the director or the application
// at once, as in the runner.
struct ScriptDelivery {
    std::function<void(engine::TouchPhase phase, int id, engine::Point viewPoint)> touch;
    std::function<void()> backKey;
    // background, foreground, java, snapshot, pixel, state and nodes lines.
    std::function<void(const ScriptCommand& command)> engineLine;
};

class ScriptPlayer {
public:
    // One frame of the front end; false when the run must stop (the window was closed).
    using FrameRunner = std::function<bool()>;

    // Without a frame runner each frame is one headless step of 1/60 s.
    explicit ScriptPlayer(const HeadlessHooks& hooks, FrameRunner frame = {},
                          ScriptDelivery delivery = {})
        : hooks_(hooks), frame_(std::move(frame)), delivery_(std::move(delivery)) {}

    [[nodiscard]] PlayResult play(const Script& script);

private:
    void runFrames(int64_t count);
    void touch(engine::TouchPhase phase, int id, DesignPoint at);
    void touchEvent(ScriptVerb verb, int id, DesignPoint at);
    void tap(DesignPoint at);
    void drag(DesignPoint from, DesignPoint to, int64_t frames);
    // Down, move, up, tap and drag; false when a position names no node of the scene.
    bool touchCommand(const ScriptCommand& command, std::string& error);
    // Window-only lines: through the window's hooks, or a log line; the frames run either way.
    void resizeWindow(int wide, int high);
    void click(int x, int y);
    bool changeLifecycle(ScriptVerb verb, std::string& error);
    bool callHost(const ScriptCommand& command, std::string& error);
    void snapshot(const std::string& path);
    // Traces the pixel at the command's position; false when it names no node of the scene.
    bool tracePixel(const ScriptCommand& command, std::string& error) const;
    void writeState() const;
    void presentTransition(const ScriptCommand& command) const;
    void runEffect(const ScriptCommand& command) const;
    void writeNodes() const;
    // Carries out one command; false when it cannot (error says why).
    bool run(const ScriptCommand& command, std::string& error);

    const HeadlessHooks& hooks_;
    FrameRunner frame_;
    ScriptDelivery delivery_;
    bool ended_ = false;
    bool snapshotFailed_ = false;
};
