// Natives of the host's bridge class com.tobrinex.zuvinoparlet.AndroidJNI, called on Java
// threads: each converts its arguments and calls the game's entry point of its name, traced
// as "native NAME ARG" exactly as the runner's java line calls it.

#include <jni.h>

#include <string>

#include "engine/platform/JavaBridge.h"
#include "engine/platform/NativeEntryPoints.h"

namespace {

// The entry points are registered when the library loads, so a call always finds its own.
void callEntryPoint(const char* name, const std::string& argument = {}) {
    (void)engine::NativeEntryPoints::instance().call(name, argument);
}

}  // namespace

// A null string reads as "", which asks for the scale of 0.
extern "C" JNIEXPORT void JNICALL Java_com_tobrinex_zuvinoparlet_AndroidJNI_ScaleMyView(
    JNIEnv* env, jclass /*bridge*/, jstring value) {
    callEntryPoint("ScaleMyView", engine::JavaBridge::toString(env, value));
}

extern "C" JNIEXPORT void JNICALL Java_com_tobrinex_zuvinoparlet_AndroidJNI_isAdColonyAdAvailable(
    JNIEnv* /*env*/, jclass /*bridge*/) {
    callEntryPoint("isAdColonyAdAvailable");
}

extern "C" JNIEXPORT void JNICALL
Java_com_tobrinex_zuvinoparlet_AndroidJNI_AdColonyVideoShown(JNIEnv* /*env*/, jclass /*bridge*/) {
    callEntryPoint("AdColonyVideoShown");
}
