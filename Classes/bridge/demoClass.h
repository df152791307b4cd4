#pragma once
// demoClass is the game's way into the app's Java part: ads, the maker's cross-promotion
// and a few host switches, each one static Java call through engine::JavaBridge (traced as
// "java CLASS.METHOD"). A host without the class or method makes the call a no-op, so the
// game runs the same with or without the Java part. The calls listed last do nothing: the
// hosts this game ships with have nothing behind them.

// The Java classes the calls go to (JNI names, with slashes).
inline constexpr const char* kHostActivityClass = "com/tobrinex/zuvinoparlet/zuvinoparlet";
inline constexpr const char* kHostActivitySignature = "()Lcom/tobrinex/zuvinoparlet/zuvinoparlet;";
inline constexpr const char* kEngineActivityClass = "org/zuvinoparlet/engine/EngineActivity";
inline constexpr const char* kEngineGLViewClass = "org/zuvinoparlet/engine/EngineGLSurfaceView";
inline constexpr const char* kMakerActivityClass = "com/tobrinex/ads/AdColonyActivity";

class demoClass {
public:
    static void ORPPromotion_ShowMoreButton();                // showMore
    static void ORPPromotion_HideMoreButton();                // hideMore
    static void ORPPromotion_ShowHomeScreenPopup(bool show);  // mainScreenTrue / mainScreenFalse
    static void ShowFullScreenAd();           // the engine activity's showInterstitialAd
    static void getInstance();                // the back key's call; result ignored
    static void Show_Banner();                // getAd, then adshow on the activity
    static void Hide_Banner();                // getAd, then adhide on the activity
    static void My_LanguageCodeIs(int code);  // call_multilang with "%d"
    static void setMultiTouchOn(bool on);     // the GL view's multitouchon / off
    static void ShowAdColonyAd();             // the maker activity's video ad
    static bool isAdcolonyAdAvailable();      // the stored setting "isAdColonyAdAvailable"

    // Nothing behind them.
    static void LoadORPPromotion() {}
    static void Initialize_AdmobBanner() {}
    static void ShowAdmobBanner(bool /*show*/) {}
    static void Open_Share_Sheet() {}
    static void StartAnimation() {}
    static void StopAnimation() {}
    static void ConfigureAdColony() {}
    static bool isValidForAdColonyAd() { return false; }

    demoClass() = delete;
};
