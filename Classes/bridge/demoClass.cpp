/*
 * Forwards the game's ad, promotion and host-switch requests to Java methods chosen by class, name
 * and signature. Most are single static calls; the banner calls first fetch the activity and then
 * call a method on it. The ad availability query does not enter Java at all: it reads the stored
 * setting that the host's own calls write.
 */
#include "bridge/demoClass.h"

#include <string>

#include "engine/platform/JavaBridge.h"
#include "engine/platform/Settings.h"

namespace {

using engine::JavaBridge;

constexpr const char* kVoidSignature = "()V";
constexpr const char* kAdAvailableKey = "isAdColonyAdAvailable";

// The promotion calls return the activity; the game wants only their effect.
void callPromotion(const char* method) {
    // JNI looks a method up by its full signature, return type included, so the activity type must
    // be named even though the result is dropped.
    JavaBridge::callStaticVoid(kHostActivityClass, method, kHostActivitySignature);
}

void callOnActivity(const char* method) {
    // Kept in a local variable so the reference lasts through the call below, to which get() only
    // lends it.
    const engine::LocalRef<jobject> activity =
        JavaBridge::callStaticObject(kHostActivityClass, "getAd", kHostActivitySignature);
    JavaBridge::callVoid(activity.get(), kHostActivityClass, method, kVoidSignature);
}

}  // namespace

void demoClass::ORPPromotion_ShowMoreButton() {
    callPromotion("showMore");
}

void demoClass::ORPPromotion_HideMoreButton() {
    callPromotion("hideMore");
}

void demoClass::ORPPromotion_ShowHomeScreenPopup(bool show) {
    callPromotion(show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() {
    JavaBridge::callStaticVoid(kEngineActivityClass, "showInterstitialAd", kVoidSignature);
}

void demoClass::getInstance() {
    callPromotion("getInstance");
}

void demoClass::Show_Banner() {
    callOnActivity("adshow");
}

void demoClass::Hide_Banner() {
    callOnActivity("adhide");
}

void demoClass::My_LanguageCodeIs(int code) {
    // The Java method takes a String, so the code travels as decimal text: 3 is passed as "3".
    JavaBridge::callStaticVoid(kHostActivityClass, "call_multilang", "(Ljava/lang/String;)V",
                               {std::to_string(code)});
}

void demoClass::setMultiTouchOn(bool on) {
    // The flag selects one of two argument-free methods and is not itself passed to Java.
    JavaBridge::callStaticVoid(kEngineGLViewClass, on ? "multitouchon" : "multitouchoff",
                               kVoidSignature);
}

void demoClass::ShowAdColonyAd() {
    JavaBridge::callStaticVoid(kMakerActivityClass, "showAdColonyVideoAd", kVoidSignature);
}

bool demoClass::isAdcolonyAdAvailable() {
    return engine::Settings::instance().getBool(kAdAvailableKey);
}
