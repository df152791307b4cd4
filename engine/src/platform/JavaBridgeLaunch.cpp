/*
 * Starts the application the first time a surface with a real size arrives. The factory has to be
 * registered before that; launch() calls it, gives the Director its frame size and then lets the
 * application finish launching. Later surfaces only post a foreground notification. All of it
 * lives in one static LaunchState, whose mutex covers the factory alone.
 */
#include "engine/platform/JavaBridgeLaunch.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Notifications.h"

namespace engine {
namespace {
struct LaunchState {
    std::mutex factoryMutex;  // the factory is registered on the loading thread
    ApplicationFactory factory;
    bool hasView = false;
    std::unique_ptr<Application> application;
};

LaunchState& state() {
    static LaunchState launch;
    return launch;
}

// Returns a copy, so the factory runs with the mutex released and may itself call
// setApplicationFactory().
ApplicationFactory registeredFactory() {
    std::lock_guard lock(state().factoryMutex);
    return state().factory;
}

void launch(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("JNI: renderer reported a %d x %d surface; waiting for one with a size", width, height);
        return;
    }
    const ApplicationFactory factory = registeredFactory();
    std::unique_ptr<Application> application = factory ? factory() : nullptr;
    if (!application) {
        log("JNI: renderer is ready but no application is registered; call "
            "setApplicationFactory() when the library loads");
        return;
    }
    LaunchState& launch = state();
    Director::instance().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    // Set only once an application exists, so after a zero-sized surface or a missing factory the
    // next surfaceReady() tries again. A false from applicationDidFinishLaunching() does not undo
    // it.
    launch.hasView = true;
    launch.application = std::move(application);
    if (!launch.application->applicationDidFinishLaunching()) {
        log("JNI: the application did not finish launching");
    }
}
}  // namespace

void setApplicationFactory(ApplicationFactory factory) {
    std::lock_guard lock(state().factoryMutex);
    state().factory = std::move(factory);
}

void HostLaunch::surfaceReady(int width, int height) {
    if (!state().hasView) {
        launch(width, height);
        return;
    }
    // A new graphics context: the software renderer keeps no GPU state to rebuild, so only
    // the scenes are told, on the engine thread at the next frame.
    Director::instance().post([] { Notifications::instance().post(kComeToForeground); });
}

bool HostLaunch::hasView() {
    return state().hasView;
}

Application* HostLaunch::application() {
    return state().application.get();
}

// The factory stays registered, so the next surfaceReady() builds a fresh application.
void HostLaunch::reset() {
    LaunchState& launch = state();
    launch.application.reset();
    launch.hasView = false;
}

}  // namespace engine
