#include "ScriptPlayer.h"

#include <optional>

#include "FramePixel.h"
#include "NodeLookup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/platform/NativeEntryPoints.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTransition.h"

namespace {

constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
constexpr int kScriptTouchId = 1;    // the finger tap and drag use
constexpr int kTapHeldFrames = 2;    // frames between a tap's down and its up
constexpr int kDragStillFrames = 3;  // frames a drag holds still before it moves

std::string sceneName(const engine::Scene* scene) {
    if (!scene) return "-";
    return scene->name().empty() ? "Scene" : scene->name();  // as the director traces it
}

// The scene a touch queued now reaches: the top of the stack, which the next frame makes
// the running one if a change is pending (the first scene of all, or one the last line
// pushed), so a node is looked up where its touch will land.
const engine::Scene* runningSceneForInput() {
    const std::vector<engine::Scene*> stack = engine::Director::instance().sceneStack();
    if (stack.empty()) return nullptr;
    // A transition shows the scene it leads to, whose nodes are the ones on screen.
    if (const auto* transition = dynamic_cast<const engine::SceneTransition*>(stack.back()))
        return transition->incoming();
    return stack.back();
}

// The design point of a position, its node looked up in the scene running now.
std::optional<DesignPoint> locate(const ScriptPosition& position) {
    if (position.node.empty()) return position.point;
    const auto found = findNamedNode(runningSceneForInput(), position.node);
    if (!found) return std::nullopt;
    return DesignPoint{found->centre.x + position.point.x, found->centre.y + position.point.y};
}

// The lines a delivery's engineLine takes: they act on the application or read the engine.
bool isEngineLine(ScriptVerb verb) {
    switch (verb) {
        case ScriptVerb::Background:
        case ScriptVerb::Foreground:
        case ScriptVerb::Java:
        case ScriptVerb::Snapshot:
        case ScriptVerb::Pixel:
        case ScriptVerb::State:
        case ScriptVerb::Transition:
        case ScriptVerb::Effect:
        case ScriptVerb::Nodes:
            return true;
        default:
            return false;
    }
}

std::string noNodeNamed(const std::string& name) {
    return "no node named \"" + name + "\" in the running scene";
}

}  // namespace

PlayResult ScriptPlayer::play(const Script& script) {
    PlayResult result;
    // The entry points exist from the application's launch: every java line is checked
    // against them before the first line runs, so an unknown name never stops a run halfway.
    result.error = findUnknownHostCall(script, engine::NativeEntryPoints::instance().names());
    if (!result.error.empty()) {
        result.end = PlayEnd::Failed;
        return result;
    }
    for (const ScriptCommand& command : script.commands) {
        if (command.verb == ScriptVerb::Quit) {
            result.end = PlayEnd::Quit;
            break;
        }
        std::string wrong;
        if (!run(command, wrong)) {
            result.end = PlayEnd::Failed;
            result.error = scriptError(script.fileName, command.line, wrong);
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
            engine::AudioEngine::instance().advance(kFrameSeconds);
        }
        if (hooks_.afterFrame) hooks_.afterFrame(kFrameSeconds);
        ended_ = ended_ || director.hasEnded();
    }
}

void ScriptPlayer::touch(engine::TouchPhase phase, int id, DesignPoint at) {
    if (ended_) return;
    if (delivery_.touch) {
        delivery_.touch(phase, id, designToView(at));
        return;
    }
    engine::Director::instance().queueTouch(phase, id, designToView(at));
}

// Down, kDragStillFrames frames, then `frames` frames each dispatching one move along the
// line (the last one on the end point), then up at the end point and one frame.
void ScriptPlayer::drag(DesignPoint from, DesignPoint to, int64_t frames) {
    touch(engine::TouchPhase::Began, kScriptTouchId, from);
    runFrames(kDragStillFrames);
    for (int64_t i = 1; i <= frames; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(frames);
        const DesignPoint at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        touch(engine::TouchPhase::Moved, kScriptTouchId, at);
        runFrames(1);
    }
    touch(engine::TouchPhase::Ended, kScriptTouchId, to);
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

bool ScriptPlayer::tracePixel(const ScriptCommand& command, std::string& error) const {
    const std::optional<DesignPoint> at = locate(command.from);
    if (!at) {
        error = noNodeNamed(command.from.node);
        return false;
    }
    if (!hooks_.frame) {
        engine::log("RUNNER: pixel needs the renderer");
        return true;
    }
    const float scale = engine::Director::instance().contentScale();
    const std::optional<engine::Color4B> colour = framePixelAt(hooks_.frame(), scale, *at);
    const std::string value =
        colour ? engine::formatText("%02X%02X%02X%02X", unsigned{colour->r}, unsigned{colour->g},
                                    unsigned{colour->b}, unsigned{colour->a})
               : "outside";
    engine::trace("pixel", engine::formatText("%.1f %.1f %s", at->x, at->y, value.c_str()));
    return true;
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
    if (const auto* transition =
            dynamic_cast<const engine::SceneTransition*>(director.runningScene())) {
        text +=
            engine::formatText(" transition=%s progress=%.2f",
                               std::string(engine::transitionKindName(transition->kind())).c_str(),
                               static_cast<double>(transition->progress()));
    }
    if (hooks_.state) {
        const std::string extra = hooks_.state();
        if (!extra.empty()) text += " " + extra;
    }
    engine::trace("state", text);
}

// The kinds are the engine's; which screen runs and how to build it again is the game's.
void ScriptPlayer::presentTransition(const ScriptCommand& command) const {
    const int64_t kind = command.transitionKind;
    const std::string asked =
        engine::formatText("%lld %g", static_cast<long long>(kind), command.seconds);
    if (kind < 0 || kind >= engine::kTransitionKindCount) {
        engine::trace("transition", asked + ": no such kind (0 to " +
                                        std::to_string(engine::kTransitionKindCount - 1) +
                                        "); nothing changes");
        return;
    }
    if (!hooks_.transition) {
        engine::log("RUNNER: transition needs the game's hook");
        return;
    }
    if (!hooks_.transition(static_cast<int>(kind), command.seconds))
        engine::trace("transition", asked + ": no screen to present again; nothing changes");
}

void ScriptPlayer::runEffect(const ScriptCommand& command) const {
    if (!hooks_.effect) {
        engine::log("RUNNER: effect needs the game's hook");
        return;
    }
    if (!hooks_.effect(command.name, command.seconds)) {
        engine::trace("effect", engine::formatText("%s %g: no such grid effect; nothing changes",
                                                   escapeControlBytes(command.name).c_str(),
                                                   command.seconds));
    }
}

void ScriptPlayer::writeNodes() const {
    for (const NamedNode& named : namedNodes(runningSceneForInput())) {
        engine::trace("node",
                      engine::formatText("%s %.1f %.1f visible=%d", named.node->name().c_str(),
                                         named.centre.x, named.centre.y, named.visible ? 1 : 0));
    }
}

void ScriptPlayer::touchEvent(ScriptVerb verb, int id, DesignPoint at) {
    using engine::TouchPhase;
    const TouchPhase phase = verb == ScriptVerb::Down   ? TouchPhase::Began
                             : verb == ScriptVerb::Move ? TouchPhase::Moved
                                                        : TouchPhase::Ended;
    touch(phase, id, at);
    runFrames(1);
}

// Down queued, 2 frames run (the first dispatches it), up queued, 1 frame run.
void ScriptPlayer::tap(DesignPoint at) {
    touch(engine::TouchPhase::Began, kScriptTouchId, at);
    runFrames(kTapHeldFrames);
    touch(engine::TouchPhase::Ended, kScriptTouchId, at);
    runFrames(1);
}

// Frames as tap's, so a script keeps its timeline in both front ends.
void ScriptPlayer::click(int x, int y) {
    if (!hooks_.mouseButton) {
        engine::log("RUNNER: click needs the window");
        runFrames(kTapHeldFrames + 1);
        return;
    }
    hooks_.mouseButton(x, y, true);
    runFrames(kTapHeldFrames);
    hooks_.mouseButton(x, y, false);
    runFrames(1);
}

void ScriptPlayer::resizeWindow(int wide, int high) {
    if (hooks_.resize) {
        hooks_.resize(wide, high);
    } else {
        engine::log("RUNNER: resize needs the window");
    }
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

// Both ends of a drag are looked up before it starts, so it moves along one line.
bool ScriptPlayer::touchCommand(const ScriptCommand& command, std::string& error) {
    const std::optional<DesignPoint> from = locate(command.from);
    if (!from) {
        error = noNodeNamed(command.from.node);
        return false;
    }
    if (command.verb == ScriptVerb::Drag) {
        const std::optional<DesignPoint> to = locate(command.to);
        if (!to) {
            error = noNodeNamed(command.to.node);
            return false;
        }
        drag(*from, *to, command.frames);
    } else if (command.verb == ScriptVerb::Moves) {
        const std::optional<DesignPoint> second = locate(command.to);
        if (!second) {
            error = noNodeNamed(command.to.node);
            return false;
        }
        // Queued together, dispatched in one frame: the engine sends them as one set.
        touch(engine::TouchPhase::Moved, command.touchId, *from);
        touch(engine::TouchPhase::Moved, command.secondTouchId, *second);
        runFrames(1);
    } else if (command.verb == ScriptVerb::Tap) {
        tap(*from);
    } else {
        touchEvent(command.verb, command.touchId, *from);
    }
    return true;
}

bool ScriptPlayer::run(const ScriptCommand& command, std::string& error) {
    if (delivery_.engineLine && isEngineLine(command.verb)) {
        delivery_.engineLine(command);
        return true;
    }
    switch (command.verb) {
        case ScriptVerb::Wait:
        case ScriptVerb::Frames:
            runFrames(command.frames);
            return true;
        case ScriptVerb::Down:
        case ScriptVerb::Move:
        case ScriptVerb::Moves:
        case ScriptVerb::Up:
        case ScriptVerb::Tap:
        case ScriptVerb::Drag:
            return touchCommand(command, error);
        case ScriptVerb::KeyBack:
            if (delivery_.backKey) {
                delivery_.backKey();
            } else {
                engine::Director::instance().queueBackKey();
            }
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
        case ScriptVerb::Pixel:
            return tracePixel(command, error);
        case ScriptVerb::State:
            writeState();
            return true;
        case ScriptVerb::Effect:
            runEffect(command);
            break;
        case ScriptVerb::Transition:
            presentTransition(command);
            return true;
        case ScriptVerb::Nodes:
            writeNodes();
            return true;
        case ScriptVerb::Resize:
            resizeWindow(command.windowX, command.windowY);
            return true;
        case ScriptVerb::Click:
            click(command.windowX, command.windowY);
            return true;
        case ScriptVerb::Quit:
            return true;
    }
    return true;
}
