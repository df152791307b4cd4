/*
 * Follows a run through three calls: beginCommand and endCommand bracket a line and keep the
 * finger count, and afterFrame counts frames and starts check once every kFramesPerCheck of them.
 * The check goes from the director and its scene stack to the node transforms, memory and the
 * game's guide, and stops at the first problem. That problem goes through report into broken_,
 * which ends all further watching.
 */
#include "MonkeyWatch.h"

#include <cmath>
#include <vector>

#include "MonkeyMemory.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kFramesPerCheck = kFramesPerSecond;
constexpr std::size_t kMaxSceneDepth = 2;

std::string sceneName(const engine::Scene* scene) {
    return scene->name().empty() ? "an unnamed scene" : scene->name();
}

// Where a node sits in its scene: names from the scene down, a child's index where it has none.
std::string pathOf(const engine::Node& node) {
    std::string path;
    // The path grows from the node upwards: "star", then "[2]/star", then "home/[2]/star".
    for (const engine::Node* at = &node; at; at = at->parent()) {
        std::string step = at->name();
        if (step.empty() && at->parent()) {
            const auto& siblings = at->parent()->children();
            for (std::size_t i = 0; i < siblings.size(); ++i)
                if (siblings[i] == at) step = "[" + std::to_string(i) + "]";
        }
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

bool isFinite(const engine::AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

// The first node of the tree whose transform is not finite; null when there is none.
const engine::Node* firstNonFinite(const engine::Node& node) {
    // Only the node's own transform to its parent is tested, parents first, so a child is not
    // blamed for a fault higher up.
    if (!isFinite(node.nodeToParentTransform())) return &node;
    for (const engine::Node* child : node.children()) {
        if (const engine::Node* found = firstNonFinite(*child)) return found;
    }
    return nullptr;
}

std::string stackProblem(const std::vector<engine::Scene*>& stack) {
    // The back of the stack is its top, so the names read bottom to top; an empty stack gives "0
    // deep ()".
    if (stack.empty() || stack.size() > kMaxSceneDepth) {
        std::string names;
        for (const engine::Scene* scene : stack)
            names += (names.empty() ? "" : " > ") + sceneName(scene);
        return "the scene stack is " + std::to_string(stack.size()) + " deep (" + names + ")";
    }
    if (stack.back()->name().empty()) return "an unnamed scene is on top of the stack";
    return {};
}

}  // namespace

MonkeyWatch::MonkeyWatch(MonkeyGameGuide* game) : game_(game) {}

void MonkeyWatch::beginCommand(const ScriptCommand& command) {
    switch (command.verb) {
        case ScriptVerb::Down:
            // A set of ids: a second down of the same finger counts once, and an up for a finger
            // that is not down changes nothing.
            fingers_.insert(command.touchId);
            break;
        case ScriptVerb::Up:
            fingers_.erase(command.touchId);
            break;
        case ScriptVerb::Tap:
        case ScriptVerb::Drag:
            // These verbs have no up line to match, so the finger counts until endCommand clears
            // it.
            passingFingers_ = 1;
            break;
        default:
            break;
    }
}

void MonkeyWatch::endCommand() {
    passingFingers_ = 0;
}

int MonkeyWatch::fingersDown() const {
    return static_cast<int>(fingers_.size()) + passingFingers_;
}

void MonkeyWatch::afterFrame() {
    if (!broken_.empty()) return;
    auto& director = engine::Director::instance();
    // A stopped loop (the app in the background) runs no frame: nothing of the game moved.
    if (director.frameCount() != lastDirectorFrame_) {
        lastDirectorFrame_ = director.frameCount();
        if (const engine::Scene* running = director.runningScene())
            screensVisited_.insert(sceneName(running));
        if (game_) game_->frame(fingersDown());
    }
    // Frames of a stopped loop count here too, so the checks go on in the background. The first
    // one comes after kFramesPerCheck frames, not on the first.
    if (++framesSeen_ % kFramesPerCheck == 0) check();
}

void MonkeyWatch::check() {
    auto& director = engine::Director::instance();
    if (director.hasEnded()) return report("the game ended the director");
    const std::vector<engine::Scene*> stack = director.sceneStack();
    if (std::string problem = stackProblem(stack); !problem.empty()) return report(problem);
    for (const engine::Scene* scene : stack) {
        if (const engine::Node* node = firstNonFinite(*scene))
            return report("the transform of " + pathOf(*node) + " is not finite");
    }
    // A shift by 20 turns bytes into whole MB, so the bound reads 2048; a process just over it
    // also reads 2048.
    if (const std::size_t resident = residentBytes(); resident > kResidentLimitBytes)
        return report("the process holds " + std::to_string(resident >> 20) + " MB, over the " +
                      std::to_string(kResidentLimitBytes >> 20) + " MB bound");
    if (game_) {
        if (std::string problem = game_->check(fingersDown()); !problem.empty())
            return report(problem);
    }
}

void MonkeyWatch::report(const std::string& what) {
    // WatchedPlayer calls this directly as well, so the guard that keeps the first fault has to
    // stand here and not only in afterFrame.
    if (!broken_.empty()) return;
    broken_ = engine::formatText("%.3f s: ", engine::Director::instance().now()) + what;
}
