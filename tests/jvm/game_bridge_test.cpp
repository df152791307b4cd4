// The game's side of the Java host against a real Java VM started in this process: every
// demoClass call reaches a Java method of its name and signature, and the host's natives,
// called from a Java thread of its own, change the view scale, the stored settings and show
// the message box. The stand-in host classes record what reaches them in HostCallLog.

#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameState.h"
#include "JavaVm.h"
#include "ScaleMyView.h"
#include "bridge/demoClass.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Settings.h"
#include "support/EngineTest.h"

extern "C" {
// Declared here so that SetUp can take their addresses. They are linked into this program instead
// of being loaded by Java's System.loadLibrary, so they are bound to their classes explicitly.
JNIEXPORT void JNICALL Java_com_tobrinex_zuvinoparlet_AndroidJNI_ScaleMyView(JNIEnv*, jclass,
                                                                             jstring);
JNIEXPORT void JNICALL Java_com_tobrinex_zuvinoparlet_AndroidJNI_isAdColonyAdAvailable(JNIEnv*,
                                                                                       jclass);
JNIEXPORT void JNICALL Java_com_tobrinex_zuvinoparlet_AndroidJNI_AdColonyVideoShown(JNIEnv*,
                                                                                    jclass);
}

namespace {
using namespace engine;

// JNI looks classes up by names with slashes; the dotted Java form would find nothing.
constexpr const char* kCallLog = "org/zuvinoparlet/host/HostCallLog";
constexpr const char* kAndroidJni = "com/tobrinex/zuvinoparlet/AndroidJNI";
constexpr const char* kNativeCaller = "org/zuvinoparlet/jvmtest/NativeCaller";

// One VM for the whole program (a process can create only one); the process ends with it.
class JavaVmEnvironment : public testing::Environment {
public:
    // GoogleTest runs this before the first test, so the fixtures can count on a VM and on bound
    // natives.
    void SetUp() override {
        JNIEnv* env = jvmtest::startJavaVm();
        ASSERT_NE(env, nullptr);
        // The signature must be that of the Java declaration, here one String and no result. A
        // mismatch fails at once in registerNative, not later at the call.
        jvmtest::registerNative(
            env, kAndroidJni, "ScaleMyView", "(Ljava/lang/String;)V",
            reinterpret_cast<void*>(&Java_com_tobrinex_zuvinoparlet_AndroidJNI_ScaleMyView));
        jvmtest::registerNative(
            env, kAndroidJni, "isAdColonyAdAvailable", "()V",
            reinterpret_cast<void*>(
                &Java_com_tobrinex_zuvinoparlet_AndroidJNI_isAdColonyAdAvailable));
        jvmtest::registerNative(
            env, kAndroidJni, "AdColonyVideoShown", "()V",
            reinterpret_cast<void*>(&Java_com_tobrinex_zuvinoparlet_AndroidJNI_AdColonyVideoShown));
    }
};

class GameBridgeTest : public enginetest::EngineTest {
protected:
    // Each test begins with reset game state, an empty host log and an empty trace, since the VM
    // and its static Java data outlive a single test.
    void SetUp() override {
        EngineTest::SetUp();
        resetGameState();
        Settings::instance().openInMemory();
        // A JNIEnv belongs to one thread: this one is for the test's thread and must not be used
        // from another.
        env_ = JavaBridge::env();
        ASSERT_NE(env_, nullptr);
        (void)hostCalls();
        // The discarded hostCalls() above empties what earlier tests left in the Java log. Capture
        // starts after it, so that its own bridge call stays out of the trace.
        Trace::instance().startCapture();
    }
    void TearDown() override {
        resetGameState();
        EngineTest::TearDown();
    }

    // The calls the host classes saw since the last look.
    std::vector<std::string> hostCalls() {
        // Taking empties the log on the Java side, so a second look sees just the calls made
        // since. The wrapper releases the local reference when this method returns.
        LocalRef<jobject> taken =
            JavaBridge::callStaticObject(kCallLog, "takeCalls", "()Ljava/lang/String;");
        std::istringstream lines(JavaBridge::toString(env_, static_cast<jstring>(taken.get())));
        std::vector<std::string> calls;
        // Splits the one returned string into a call per line; a string without lines gives an
        // empty vector, which is how a test sees that nothing was reached.
        for (std::string line; std::getline(lines, line);)
            calls.push_back(line);
        return calls;
    }

    // The host calling one of its natives on a thread of its own.
    void callNativeOnHostThread(const char* method, JavaArgument value) {
        // The tests read the results as soon as this returns, so the Java helper has to wait for
        // the thread it starts. Method name and value both travel as Java strings.
        JavaBridge::callStaticVoid(kNativeCaller, "callGameNative",
                                   "(Ljava/lang/String;Ljava/lang/String;)V", {method, value});
        ASSERT_FALSE(env_->ExceptionCheck());
    }

    JNIEnv* env_ = nullptr;
};

using DemoClassCalls = GameBridgeTest;

TEST_F(DemoClassCalls, EveryCallReachesTheJavaMethodOfItsNameAndSignature) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> reached;
    };
    // Expected calls are compared in order. The banner entries need two: getAd first, then the
    // show or hide.
    const Case cases[] = {
        {"ShowMoreButton", demoClass::ORPPromotion_ShowMoreButton, {"zuvinoparlet.showMore"}},
        {"HideMoreButton", demoClass::ORPPromotion_HideMoreButton, {"zuvinoparlet.hideMore"}},
        {"ShowHomeScreenPopup(true)",
         [] { demoClass::ORPPromotion_ShowHomeScreenPopup(true); },
         {"zuvinoparlet.mainScreenTrue"}},
        {"ShowHomeScreenPopup(false)",
         [] { demoClass::ORPPromotion_ShowHomeScreenPopup(false); },
         {"zuvinoparlet.mainScreenFalse"}},
        {"getInstance", demoClass::getInstance, {"zuvinoparlet.getInstance"}},
        {"ShowFullScreenAd", demoClass::ShowFullScreenAd, {"EngineActivity.showInterstitialAd"}},
        {"Show_Banner", demoClass::Show_Banner, {"zuvinoparlet.getAd", "zuvinoparlet.adshow"}},
        {"Hide_Banner", demoClass::Hide_Banner, {"zuvinoparlet.getAd", "zuvinoparlet.adhide"}},
        {"My_LanguageCodeIs",
         [] { demoClass::My_LanguageCodeIs(7); },
         {"zuvinoparlet.call_multilang 7"}},
        {"setMultiTouchOn(true)",
         [] { demoClass::setMultiTouchOn(true); },
         {"EngineGLSurfaceView.multitouchon"}},
        {"setMultiTouchOn(false)",
         [] { demoClass::setMultiTouchOn(false); },
         {"EngineGLSurfaceView.multitouchoff"}},
        {"ShowAdColonyAd", demoClass::ShowAdColonyAd, {"AdColonyActivity.showAdColonyVideoAd"}},
    };
    for (const Case& c : cases) {
        // Restarted for each case, so that the log check below covers this call alone and a
        // failure names the right case.
        Trace::instance().startCapture();
        c.call();
        EXPECT_EQ(hostCalls(), c.reached) << c.name;
        // The bridge clears an exception thrown by Java and writes it to the log, so an empty log
        // is needed to know that the method ended normally.
        EXPECT_TRUE(traced("log").empty()) << c.name;
        EXPECT_FALSE(env_->ExceptionCheck()) << c.name;
    }
}

TEST_F(DemoClassCalls, TheEmptyCallsReachNothing) {
    demoClass::LoadORPPromotion();
    demoClass::Initialize_AdmobBanner();
    demoClass::ShowAdmobBanner(true);
    demoClass::Open_Share_Sheet();
    demoClass::StartAnimation();
    demoClass::StopAnimation();
    demoClass::ConfigureAdColony();
    EXPECT_FALSE(demoClass::isValidForAdColonyAd());
    // This look must come before the trace check, which expects its takeCalls entry.
    EXPECT_TRUE(hostCalls().empty());
    // The bridge traces a call even when Java has no such method, so a trace holding just the
    // look's own entry proves that nothing was even tried.
    EXPECT_EQ(traced("java"), std::vector<std::string>{std::string(kCallLog) + ".takeCalls"});
}

using ThreadsHostNatives = GameBridgeTest;

TEST_F(ThreadsHostNatives, ScaleMyViewFromAHostThreadPublishesTheRequest) {
    struct Case {
        const char* value;  // null: a null Java string
        float scalePixels;
        const char* logged;
    };
    // The text is cut to a whole number, logged, and stored less one: "90.9" logs 90 and gives 89.
    // A null string counts as 0 and gives -1.
    const Case cases[] = {
        {"100", 99, "100 View Scale"},
        {"90.9", 89, "90 View Scale"},
        {nullptr, -1, "0 View Scale"},
    };
    for (const Case& c : cases) {
        // Drops the request of the case before, so that the values below can come from this call
        // alone.
        ViewScale::reset();
        Trace::instance().startCapture();
        // The null case passes a literal nullptr instead of a const char* that happens to be null,
        // so the argument is built as a null reference and not as text.
        if (c.value) {
            callNativeOnHostThread("ScaleMyView", c.value);
        } else {
            callNativeOnHostThread("ScaleMyView", nullptr);
        }
        EXPECT_FLOAT_EQ(ViewScale::scalePixels(), c.scalePixels) << (c.value ? c.value : "null");
        EXPECT_TRUE(ViewScale::isScaleWithAnimation());
        EXPECT_EQ(traced("log"), std::vector<std::string>{c.logged});
    }
}

TEST_F(ThreadsHostNatives, AdColonyNativesShowTheMessageAndStoreTheSetting) {
    struct Case {
        const char* native;
        const char* message;
        bool available;
    };
    // The order matters: nothing is reset between the cases, so the second has to turn a stored
    // true back into false.
    const Case cases[] = {
        {"isAdColonyAdAvailable", "\"AdColony ad Available\" \"AdColony ad Available\"", true},
        {"AdColonyVideoShown", "\"AdColony Video Compelte\" \"AdColony Video Compelte\"", false},
    };
    for (const Case& c : cases) {
        Trace::instance().startCapture();
        // These natives take no argument; the null fills the String parameter of the Java helper's
        // signature.
        callNativeOnHostThread(c.native, nullptr);
        EXPECT_EQ(traced("messagebox"), std::vector<std::string>{c.message}) << c.native;
        const std::string written =
            std::string("isAdColonyAdAvailable=") + (c.available ? "true" : "false");
        // The write has to be followed by a flush, and the exact list rules out a second write.
        EXPECT_EQ(traced("setting"), (std::vector<std::string>{written, "flush"})) << c.native;
        // Reads the setting back through the game's own query, on the test's thread, after a Java
        // thread stored it.
        EXPECT_EQ(demoClass::isAdcolonyAdAvailable(), c.available) << c.native;
    }
}

}  // namespace

// The program has its own main because the VM environment must be registered before RUN_ALL_TESTS,
// which runs its SetUp ahead of the tests.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest owns its environments.
    testing::AddGlobalTestEnvironment(std::make_unique<JavaVmEnvironment>().release());
    return RUN_ALL_TESTS();
}
