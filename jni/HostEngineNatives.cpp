// The engine's side of the host contract, as natives of the engine's Java classes: the
// renderer's (org.zuvinoparlet.engine.EngineRenderer, called on its render thread, the
// engine thread) and the activity's input and lifecycle (EngineActivity, called on the
// UI thread). Each converts its arguments and hands over to HostFrontEnd.

#include <jni.h>

#include <algorithm>
#include <vector>

#include "HostFrontEnd.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace {

using engine::TouchPhase;

// One touch set as the activity reports it: ids and positions side by side. Arrays of
// different lengths give the touches all three describe; a null array gives none.
void handOverTouches(JNIEnv* env, TouchPhase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!ids || !xs || !ys) return;
    const jsize idCount = env->GetArrayLength(ids);
    const jsize count = std::min({idCount, env->GetArrayLength(xs), env->GetArrayLength(ys)});
    if (count != idCount) {
        engine::log("HOST: %d touch ids came with %d positions; the extra ids are dropped",
                    static_cast<int>(idCount), static_cast<int>(count));
    }
    std::vector<jint> idValues(static_cast<std::size_t>(count));
    std::vector<jfloat> xValues(idValues.size());
    std::vector<jfloat> yValues(idValues.size());
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    for (std::size_t i = 0; i < idValues.size(); ++i)
        HostFrontEnd::instance().touch(phase, idValues[i], {xValues[i], yValues[i]});
}

// Premultiplied RGBA bytes to the premultiplied ARGB ints of a Java image.
std::vector<jint> toArgb(const engine::Image& image) {
    std::vector<jint> argb(static_cast<std::size_t>(image.width()) *
                           static_cast<std::size_t>(image.height()));
    const uint8_t* bytes = image.data();
    for (std::size_t i = 0; i < argb.size(); ++i, bytes += engine::Image::kBytesPerPixel) {
        const uint32_t pixel = uint32_t{bytes[3]} << 24 | uint32_t{bytes[0]} << 16 |
                               uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]};
        argb[i] = static_cast<jint>(pixel);
    }
    return argb;
}

}  // namespace

// Render thread.

extern "C" JNIEXPORT jboolean JNICALL
Java_org_zuvinoparlet_engine_EngineRenderer_nativeRender(JNIEnv* /*env*/, jclass /*renderer*/) {
    return HostFrontEnd::instance().frame() ? JNI_TRUE : JNI_FALSE;
}

// Draws the frame; size gets its width and height, and argb its pixels when it holds them
// all. False when nothing is drawn yet or argb is too small (size says what it needs).
extern "C" JNIEXPORT jboolean JNICALL Java_org_zuvinoparlet_engine_EngineRenderer_nativeCopyFrame(
    JNIEnv* env, jclass /*renderer*/, jintArray argb, jintArray size) {
    const engine::Image* frame = HostFrontEnd::instance().drawFrame();
    if (!frame || !size || env->GetArrayLength(size) < 2) return JNI_FALSE;
    const jint dimensions[] = {frame->width(), frame->height()};
    env->SetIntArrayRegion(size, 0, 2, dimensions);
    const jsize pixels = frame->width() * frame->height();
    if (!argb || env->GetArrayLength(argb) < pixels) return JNI_FALSE;
    const std::vector<jint> converted = toArgb(*frame);
    env->SetIntArrayRegion(argb, 0, pixels, converted.data());
    return JNI_TRUE;
}

// The host is done with the game: the run's exit code.
extern "C" JNIEXPORT jint JNICALL
Java_org_zuvinoparlet_engine_EngineRenderer_nativeDestroy(JNIEnv* /*env*/, jclass /*renderer*/) {
    return HostFrontEnd::instance().shutdown();
}

// UI thread.

extern "C" JNIEXPORT void JNICALL Java_org_zuvinoparlet_engine_EngineActivity_nativeTouchesBegin(
    JNIEnv* /*env*/, jclass /*activity*/, jint id, jfloat x, jfloat y) {
    HostFrontEnd::instance().touch(TouchPhase::Began, id, {x, y});
}

extern "C" JNIEXPORT void JNICALL Java_org_zuvinoparlet_engine_EngineActivity_nativeTouchesMove(
    JNIEnv* env, jclass /*activity*/, jintArray ids, jfloatArray xs, jfloatArray ys) {
    handOverTouches(env, TouchPhase::Moved, ids, xs, ys);
}

extern "C" JNIEXPORT void JNICALL Java_org_zuvinoparlet_engine_EngineActivity_nativeTouchesEnd(
    JNIEnv* /*env*/, jclass /*activity*/, jint id, jfloat x, jfloat y) {
    HostFrontEnd::instance().touch(TouchPhase::Ended, id, {x, y});
}

extern "C" JNIEXPORT void JNICALL Java_org_zuvinoparlet_engine_EngineActivity_nativeTouchesCancel(
    JNIEnv* env, jclass /*activity*/, jintArray ids, jfloatArray xs, jfloatArray ys) {
    handOverTouches(env, TouchPhase::Cancelled, ids, xs, ys);
}

extern "C" JNIEXPORT void JNICALL
Java_org_zuvinoparlet_engine_EngineActivity_nativeKeyBack(JNIEnv* /*env*/, jclass /*activity*/) {
    HostFrontEnd::instance().backKey();
}

extern "C" JNIEXPORT void JNICALL
Java_org_zuvinoparlet_engine_EngineActivity_nativeOnPause(JNIEnv* /*env*/, jclass /*activity*/) {
    HostFrontEnd::instance().pause();
}

extern "C" JNIEXPORT void JNICALL
Java_org_zuvinoparlet_engine_EngineActivity_nativeOnResume(JNIEnv* /*env*/, jclass /*activity*/) {
    HostFrontEnd::instance().resume();
}
