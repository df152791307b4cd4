// The game library's load and unload, as the Java VM calls them.

#include <jni.h>

#include <memory>

#include "AppDelegate.h"
#include "bridge/HostEntryPoints.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeLaunch.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::JavaBridge::setVm(vm);
    engine::setApplicationFactory([] { return std::make_unique<AppDelegate>(); });
    // The AndroidJNI natives go through the entry points, which exist from the load on.
    hostentry::registerAll();
    return engine::kJniVersion;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    engine::HostLaunch::reset();
    engine::JavaBridge::setVm(nullptr);
}
