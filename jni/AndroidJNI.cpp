// Natives of the host's bridge class com.tobrinex.zuvinoparlet.AndroidJNI, called on Java
// threads: each converts its arguments and hands over to the game.

#include <jni.h>

#include <string>

#include "bridge/HostEntryPoints.h"
#include "engine/platform/JavaBridge.h"

// A null string reads as "", which asks for the scale of 0.
extern "C" JNIEXPORT void JNICALL Java_com_tobrinex_zuvinoparlet_AndroidJNI_ScaleMyView(
    JNIEnv* env, jclass /*bridge*/, jstring value) {
    hostentry::ScaleMyView(engine::JavaBridge::toString(env, value));
}

extern "C" JNIEXPORT void JNICALL Java_com_tobrinex_zuvinoparlet_AndroidJNI_isAdColonyAdAvailable(
    JNIEnv* /*env*/, jclass /*bridge*/) {
    hostentry::isAdColonyAdAvailable();
}

extern "C" JNIEXPORT void JNICALL
Java_com_tobrinex_zuvinoparlet_AndroidJNI_AdColonyVideoShown(JNIEnv* /*env*/, jclass /*bridge*/) {
    hostentry::AdColonyVideoShown();
}
