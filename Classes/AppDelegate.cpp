#include "AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace {
constexpr engine::Size kDesignResolution{320, 480};
constexpr double kFrameInterval = 1.0 / 60;
}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = engine::Director::instance();
    director.setDesignResolution(kDesignResolution, engine::ResolutionPolicy::NoBorder);
    director.setAnimationInterval(kFrameInterval);
    // The first screen arrives with the front screens; until then the game starts empty.
    engine::Scene* first = engine::Scene::create();
    first->setName("Scene");
    director.runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::instance().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
}
