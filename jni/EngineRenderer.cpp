// Natives of the engine's Java renderer (org.zuvinoparlet.engine.EngineRenderer), called on
// its GL thread, which is the engine thread.

#include <jni.h>

#include "engine/platform/JavaBridgeLaunch.h"

// The surface is ready: the first call launches the game, later ones follow a recreated
// graphics context.
extern "C" JNIEXPORT void JNICALL Java_org_zuvinoparlet_engine_EngineRenderer_nativeInit(
    JNIEnv* /*env*/, jclass /*renderer*/, jint width, jint height) {
    engine::HostLaunch::surfaceReady(width, height);
}
