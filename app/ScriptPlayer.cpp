#include "ScriptPlayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/platform/NativeEntryPoints.h"
#include "engine/scene/Scene.h"

namespace {

constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
constexpr double kDesignWidth = 768, kDesignHeight = 1024;
constexpr double kWindowWidth = 320, kWindowHeight = 480;
constexpr int kScriptTouchId = 1;    // the finger tap and drag use
constexpr int kTapHeldFrames = 2;    // frames between a tap's down and its up
constexpr int kDragStillFrames = 3;  // frames a drag holds still before it moves

std::string sceneName(const engine::Scene* scene) {
    if (!scene) return "-";
    return scene->name().empty() ? "Scene" : scene->name();  // as the director traces it
}

}  // namespace

engine::Point designToView(DesignPoint point) {
    const double x = point.x * kWindowWidth / kDesignWidth;
    const double y = point.y * kWindowHeight / kDesignHeight;
    return {static_cast<float>(x), static_cast<float>(kWindowHeight - y)};
}

PlayResult ScriptPlayer::play(const Script& script) {
    PlayResult result;
    for (const ScriptCommand& command : script.commands) {
        if (command.verb == ScriptVerb::Quit) {
            result.end = PlayEnd::Quit;
            break;
        }
        std::string wrong;
        if (!run(command, wrong)) {
            result.end = PlayEnd::Failed;
            result.error =
                "script " + script.fileName + ":" + std::to_string(command.line) + ": " + wrong;
            break;
        }
        if (ended_) {
            result.end = PlayEnd::DirectorEnded;
            break;
        }
    }
    result.snapshotFailed = snapshotFailed_;
    return result;
}

// While the animation is stopped step() only advances the clock, which is what a wait in
// the background means, so every frame goes through step() all the same.
void ScriptPlayer::runFrames(int64_t count) {
    auto& director = engine::Director::instance();
    for (int64_t i = 0; i < count && !ended_; ++i) {
        if (frame_) {
            ended_ = !frame_();
        } else {
            director.step(kFrameSeconds);
            engine::AudioEngine::instance().advanceSilentOutput(kFrameSeconds);
        }
        if (hooks_.afterFrame) hooks_.afterFrame(kFrameSeconds);
        ended_ = ended_ || director.hasEnded();
    }
}

void ScriptPlayer::touch(engine::TouchPhase phase, int id, DesignPoint at) {
    if (ended_) return;
    engine::Director::instance().queueTouch(phase, id, designToView(at));
}

// Down, kDragStillFrames frames, then `frames` frames each dispatching one move along the
// line (the last one on the end point), then up at the end point and one frame.
void ScriptPlayer::drag(const ScriptCommand& command) {
    touch(engine::TouchPhase::Began, kScriptTouchId, command.from);
    runFrames(kDragStillFrames);
    for (int64_t i = 1; i <= command.frames; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(command.frames);
        const DesignPoint at{command.from.x + (command.to.x - command.from.x) * t,
                             command.from.y + (command.to.y - command.from.y) * t};
        touch(engine::TouchPhase::Moved, kScriptTouchId, at);
        runFrames(1);
    }
    touch(engine::TouchPhase::Ended, kScriptTouchId, command.to);
    runFrames(1);
}

void ScriptPlayer::snapshot(const std::string& path) {
    if (!hooks_.snapshot) {
        engine::log("RUNNER: snapshot needs the renderer");
        return;
    }
    if (!hooks_.snapshot(path)) {
        engine::log("RUNNER: snapshot \"%s\" was not written", path.c_str());
        snapshotFailed_ = true;
    }
}

void ScriptPlayer::writeState() const {
    auto& director = engine::Director::instance();
    std::string stack;
    for (const engine::Scene* scene : director.sceneStack()) {
        if (!stack.empty()) stack += ">";
        stack += sceneName(scene);
    }
    std::string text =
        "scene=" + sceneName(director.runningScene()) + " stack=" + (stack.empty() ? "-" : stack);
    if (hooks_.state) {
        const std::string extra = hooks_.state();
        if (!extra.empty()) text += " " + extra;
    }
    engine::trace("state", text);
}

void ScriptPlayer::touchEvent(const ScriptCommand& command) {
    using engine::TouchPhase;
    const TouchPhase phase = command.verb == ScriptVerb::Down   ? TouchPhase::Began
                             : command.verb == ScriptVerb::Move ? TouchPhase::Moved
                                                                : TouchPhase::Ended;
    touch(phase, command.touchId, command.from);
    runFrames(1);
}

// Down queued, 2 frames run (the first dispatches it), up queued, 1 frame run.
void ScriptPlayer::tap(DesignPoint at) {
    touch(engine::TouchPhase::Began, kScriptTouchId, at);
    runFrames(kTapHeldFrames);
    touch(engine::TouchPhase::Ended, kScriptTouchId, at);
    runFrames(1);
}

bool ScriptPlayer::changeLifecycle(ScriptVerb verb, std::string& error) {
    auto* application = engine::Application::current();
    if (!application) {
        error = "no application is running";
        return false;
    }
    if (verb == ScriptVerb::Background) {
        engine::trace("app", "background");
        application->applicationDidEnterBackground();
    } else {
        engine::trace("app", "foreground");
        application->applicationWillEnterForeground();
    }
    return true;
}

bool ScriptPlayer::callHost(const ScriptCommand& command, std::string& error) {
    if (engine::NativeEntryPoints::instance().call(command.name, command.argument)) return true;
    error = "java: no native entry point named \"" + command.name + "\"";
    return false;
}

bool ScriptPlayer::run(const ScriptCommand& command, std::string& error) {
    switch (command.verb) {
        case ScriptVerb::Wait:
        case ScriptVerb::Frames:
            runFrames(command.frames);
            return true;
        case ScriptVerb::Down:
        case ScriptVerb::Move:
        case ScriptVerb::Up:
            touchEvent(command);
            return true;
        case ScriptVerb::Tap:
            tap(command.from);
            return true;
        case ScriptVerb::Drag:
            drag(command);
            return true;
        case ScriptVerb::KeyBack:
            engine::Director::instance().queueBackKey();
            runFrames(1);
            return true;
        case ScriptVerb::Background:
        case ScriptVerb::Foreground:
            return changeLifecycle(command.verb, error);
        case ScriptVerb::Java:
            return callHost(command, error);
        case ScriptVerb::Snapshot:
            snapshot(command.name);
            return true;
        case ScriptVerb::State:
            writeState();
            return true;
        case ScriptVerb::Quit:
            return true;
    }
    return true;
}
