#pragma once
// What the Java host's native calls do in the game (its class AndroidJNI declares them; the
// JNI functions in jni/AndroidJNI.cpp convert the arguments and call these). They may run
// on a Java thread: each only publishes the view-scale request, writes a stored setting or
// shows the message box, all of which any thread may do. Registered under the natives'
// names with engine::NativeEntryPoints, so the headless runner's "java NAME ARG" calls
// them the way the host would.

#include <string_view>

namespace hostentry {

inline constexpr const char* kAdAvailableKey = "isAdColonyAdAvailable";
inline constexpr const char* kAdAvailableMessage = "AdColony ad Available";
inline constexpr const char* kVideoShownMessage = "AdColony Video Compelte";

void ScaleMyView(std::string_view value);  // the view-scale request, as text
void isAdColonyAdAvailable();              // message box; "isAdColonyAdAvailable" = true, flushed
void AdColonyVideoShown();                 // message box; "isAdColonyAdAvailable" = false, flushed

void registerAll();  // the three, under their native names

}  // namespace hostentry
