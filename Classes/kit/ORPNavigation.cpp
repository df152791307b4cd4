#include "kit/ORPNavigation.h"

#include <array>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace {

constexpr std::array<std::string_view, kORPTransitionCount> kTransitionNames = {
    "CrossFade",
    "FadeThroughBlack",
    "TilesFadeBottomLeft",
    "RowsFadeDown",
    "TilesFadeTopRight",
    "RowsFadeUp",
    "FlipDiagonal",
    "FlipHorizontal",
    "FlipVertical",
    "JumpZoom",
    "MoveInFromBottom",
    "MoveInFromLeft",
    "MoveInFromRight",
    "MoveInFromTop",
    "PageTurn",
    "Wipe",
    "WipeHorizontal",
    "WipeInOut",
    "WipeOutIn",
    "WipeRadialCounterClockwise",
    "WipeRadialClockwise",
    "WipeVertical",
    "RotoZoom",
    "ShrinkGrow",
    "SlideInFromBottom",
    "SlideInFromLeft",
    "SlideInFromRight",
    "SlideInFromTop",
    "SplitColumns",
    "SplitRows",
    "TurnOffTiles",
    "ZoomFlipDiagonal",
    "ZoomFlipHorizontal",
    "ZoomFlipVertical",
};

engine::Director& director() {
    return engine::Director::instance();
}

}  // namespace

std::string_view transitionName(ORPTransition transition) {
    const int kind = static_cast<int>(transition);
    if (kind < 0 || kind >= kORPTransitionCount) return {};
    return kTransitionNames[static_cast<size_t>(kind)];
}

void ORPNavigation::presentView(engine::Scene* scene, ORPTransition transition, float duration) {
    const std::string_view name = transitionName(transition);
    if (name.empty()) return;
    engine::log(
        "NAVIGATION: transition %.*s (%g s) is not built yet; the scene is replaced at once",
        static_cast<int>(name.size()), name.data(), static_cast<double>(duration));
    presentView(scene);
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
