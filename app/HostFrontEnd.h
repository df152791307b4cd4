#pragma once
// The engine side of a Java host that loads the game's library: a phone app, or the desktop
// Java host under host/java. The host's UI thread hands over input (touches in view pixels,
// the back key, pause and resume, and in a scripted run the lines that read the engine);
// its render thread, which is the engine thread, runs the frames. Every frame first applies
// what was handed over, in the order it came, and then steps the director, so input never
// touches a node off the engine thread and input handed over before a frame is dispatched
// by that frame, as on a phone. Pause and resume are the application's enter-background and
// enter-foreground (the frame loop stops, music and effects pause), taken in the same order.
//
// A configured run (the desktop host) sets the engine up at launch as the headless runner
// does, from the runner's options, and with --headless runs on virtual time, 1/60 s a frame,
// so it repeats the runner's trace exactly; otherwise a frame takes the time that passed.
// The application itself is launched by engine::HostLaunch when the renderer reports its
// surface; shutdown() ends it in the runner's order (services, director, application).
//
// configure() before the render thread starts; touch() to engineLine() from any thread;
// the rest on the render thread.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "EngineServices.h"
#include "HeadlessHooks.h"
#include "RunOptions.h"
#include "TraceFile.h"
#include "engine/base/Geometry.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/Renderer.h"

class HostFrontEnd {
public:
    static HostFrontEnd& instance();  // never destroyed: Java threads may call in at exit

    // Takes the runner's options for the next launch and opens the trace; false, with error
    // set, for an option the host cannot honour or a trace it cannot write.
    [[nodiscard]] bool configure(const RunOptions& options, std::string& error);
    bool isConfigured() const;
    const RunOptions& options() const { return options_; }
    // Sets the engine up for the launch, once: a configured host's application factory calls
    // it before the application is made; otherwise the first frame does (render thread).
    void prepareLaunch();

    // Input, handed over for the next frame.
    void touch(engine::TouchPhase phase, int id, engine::Point pixels);
    void backKey();
    void pause();
    void resume();
    void engineLine(std::string text);  // a script line for the engine thread to play

    // One frame; false before the launch, once the game has ended, or after a line failed.
    [[nodiscard]] bool frame();
    // The running scene drawn now; null before the launch.
    const engine::Image* drawFrame();
    // Applies what is still handed over, ends the run and returns its exit code (0; the
    // runner's kUsageExitCode for a line that could not be played, kRunFailedExitCode for a
    // snapshot that was not written or a game that never launched).
    [[nodiscard]] int shutdown();

private:
    struct HandedOver {
        enum class Kind { Touch, BackKey, Pause, Resume, Line };
        Kind kind = Kind::Line;
        engine::TouchPhase phase = engine::TouchPhase::Began;
        int id = 0;
        engine::Point pixels;
        std::string line;
        static HandedOver of(Kind kind) {
            HandedOver event;
            event.kind = kind;
            return event;
        }
    };

    HostFrontEnd() = default;
    void handOver(HandedOver event);
    void applyHandedOver();
    void apply(const HandedOver& event);
    void changeLifecycle(bool background);
    void playLine(const std::string& text);
    double frameSeconds();

    mutable std::mutex mutex_;  // guards handedOver_ and configured_
    std::vector<HandedOver> handedOver_;
    bool configured_ = false;

    // Render thread, and configure() before it starts.
    RunOptions options_;
    std::unique_ptr<TraceFile> trace_;
    std::optional<EngineServices> services_;
    std::unique_ptr<engine::Renderer> renderer_;
    HeadlessHooks hooks_;
    bool prepared_ = false;
    int exitCode_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
};
