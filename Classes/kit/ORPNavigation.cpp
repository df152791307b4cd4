/*
 * Passes screen changes and loop control to the one director and keeps no state of its own. Only
 * the animated presentView adds logic: it checks the kind and the scene on top, then puts a
 * transition scene in the running scene's place.
 */
#include "kit/ORPNavigation.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/SceneTransition.h"

// Only the counts are compared, so reordering either enumeration would still compile and pick the
// wrong transitions.
static_assert(kORPTransitionCount == engine::kTransitionKindCount,
              "each kind is the engine's transition of the same number");

namespace {

engine::Director& director() {
    return engine::Director::instance();
}

}  // namespace

// The kinds are the engine's, number for number, so they carry its names.
std::string_view transitionName(ORPTransition transition) {
    return engine::transitionKindName(static_cast<engine::TransitionKind>(transition));
}

void ORPNavigation::presentView(engine::Scene* scene, ORPTransition transition, float duration) {
    const int kind = static_cast<int>(transition);
    // The enum can hold any int through a cast, so the range is tested before the engine sees the
    // kind.
    if (!engine::isTransitionKind(kind)) return;
    const std::vector<engine::Scene*> stack = director().sceneStack();
    // A transition to the scene on screen would exit and enter that very scene.
    if (scene && !stack.empty() && stack.back() == scene) return;
    engine::SceneTransition* animated =
        engine::SceneTransition::create(static_cast<engine::TransitionKind>(kind), duration, scene);
    // If no transition was created, the current scene simply keeps running.
    if (animated) director().replaceScene(animated);
}

void ORPNavigation::presentView(engine::Scene* scene) {
    director().replaceScene(scene);
}

void ORPNavigation::presentViewAlone(engine::Scene* scene) {
    director().replaceAllScenes(scene);
}

void ORPNavigation::pushView(engine::Scene* scene) {
    director().pushScene(scene);
}

void ORPNavigation::popView() {
    director().popScene();
}

void ORPNavigation::popToRootView() {
    director().popToRootScene();
}

void ORPNavigation::end() {
    director().end();
}

void ORPNavigation::pause() {
    director().pause();
}

void ORPNavigation::resume() {
    director().resume();
}
