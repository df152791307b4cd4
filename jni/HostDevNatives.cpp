// Natives of the desktop Java host's own class org.zuvinoparlet.host.DevHost: they take the
// runner's command line and turn a script into the events the host's input thread delivers.
// A phone app calls none of them. The game is installed here the way main() installs it.

#include <jni.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AppDelegate.h"
#include "CommandLine.h"
#include "GameState.h"
#include "HeadlessHooks.h"
#include "HostFrontEnd.h"
#include "HostScriptTimeline.h"
#include "bridge/GoogleAnalytics.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeLaunch.h"

namespace {

using engine::JavaBridge;
using engine::LocalRef;

void installGame() {
    HeadlessHooks& hooks = headlessHooks();
    hooks.beforeLaunch = [](const RunOptions& options) {
        resetGameState();
        GoogleAnalytics::configure(
            {options.analyticsEndpoint, options.analyticsAppName, options.analyticsPropertyId});
    };
    hooks.state = describeGameState;
    // The engine is set up for the run before the application exists, as the runner does.
    engine::setApplicationFactory([] {
        HostFrontEnd::instance().prepareLaunch();
        return std::make_unique<AppDelegate>();
    });
}

std::vector<std::string> readStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> strings;
    const jsize count = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count; ++i) {
        LocalRef<jstring> text(env, static_cast<jstring>(env->GetObjectArrayElement(array, i)));
        strings.push_back(JavaBridge::toString(env, text.get()));
    }
    return strings;
}

void throwIllegalArgument(JNIEnv* env, const std::string& message) {
    LocalRef<jclass> type(env, env->FindClass("java/lang/IllegalArgumentException"));
    if (type) env->ThrowNew(type.get(), message.c_str());
}

}  // namespace

// Takes the runner's options for the launch to come; null, or what is wrong with them.
extern "C" JNIEXPORT jstring JNICALL Java_org_zuvinoparlet_host_DevHost_nativeConfigure(
    JNIEnv* env, jclass /*host*/, jobjectArray arguments) {
    const std::vector<std::string> words = readStrings(env, arguments);
    const std::vector<std::string_view> views(words.begin(), words.end());
    const CommandLineResult parsed = parseCommandLine(views);
    std::string error = parsed.error;
    if (error.empty()) {
        installGame();
        (void)HostFrontEnd::instance().configure(parsed.options, error);
    }
    if (error.empty()) return nullptr;
    // A reference of its own for Java: the LocalRef deletes the one it holds.
    const LocalRef<jstring> message = JavaBridge::toJavaString(env, error);
    return static_cast<jstring>(env->NewLocalRef(message.get()));
}

// The configured script's events, one "FRAME KIND ..." line each, after one "frames N"
// line; null when no script was given. A script the host cannot play throws
// IllegalArgumentException with the runner's message. Render thread, after the launch.
extern "C" JNIEXPORT jobjectArray JNICALL
Java_org_zuvinoparlet_host_DevHost_nativeScript(JNIEnv* env, jclass /*host*/) {
    const std::string& path = HostFrontEnd::instance().options().scriptPath;
    if (path.empty()) return nullptr;
    std::string error;
    const std::optional<HostTimeline> timeline = readHostTimeline(path, error);
    if (!timeline) {
        throwIllegalArgument(env, error);
        return nullptr;
    }
    LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    const auto count = static_cast<jsize>(timeline->events.size() + 1);
    jobjectArray lines = env->NewObjectArray(count, stringClass.get(), nullptr);
    if (!lines) return nullptr;  // OutOfMemoryError is pending
    const std::string header = "frames " + std::to_string(timeline->frames);
    env->SetObjectArrayElement(lines, 0, JavaBridge::toJavaString(env, header).get());
    for (jsize i = 1; i < count; ++i) {
        const HostEvent& event = timeline->events[static_cast<std::size_t>(i - 1)];
        env->SetObjectArrayElement(lines, i,
                                   JavaBridge::toJavaString(env, describeHostEvent(event)).get());
    }
    return lines;
}

// A script line that reads the engine (state, nodes, pixel, snapshot), for the next frame.
extern "C" JNIEXPORT void JNICALL
Java_org_zuvinoparlet_host_DevHost_nativeScriptLine(JNIEnv* env, jclass /*host*/, jstring line) {
    HostFrontEnd::instance().engineLine(JavaBridge::toString(env, line));
}
