// The Java bridge and the game library's entry points against a real Java VM started in this
// process, with small Java classes of the test's own (CallRecorder records the calls that
// reach it, NativeCaller calls native code from a Java thread) beside the Java host's, whose
// EngineRenderer reports its surface as the host's render thread does.

#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "JavaVm.h"
#include "engine/core/Notifications.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeLaunch.h"
#include "support/EngineTest.h"

// Declared here so that its address can be bound to the Java class in SetUp; the function is
// linked into this program and not found through a library load.
extern "C" JNIEXPORT void JNICALL Java_org_zuvinoparlet_engine_EngineRenderer_nativeInit(
    JNIEnv* env, jclass renderer, jint width, jint height);

namespace {
using namespace engine;

constexpr const char* kRecorder = "org/zuvinoparlet/jvmtest/CallRecorder";
// No parameters, and the result is the class itself: the method hands out a recorder object for
// the instance calls.
constexpr const char* kRecorderSignature = "()Lorg/zuvinoparlet/jvmtest/CallRecorder;";
constexpr const char* kNativeCaller = "org/zuvinoparlet/jvmtest/NativeCaller";
constexpr const char* kRenderer = "org/zuvinoparlet/engine/EngineRenderer";
// JNI promises a native frame room for 16 local references, so 64 rounds that each left one behind
// would go well past it.
constexpr int kEchoesPerNativeCall = 64;

// What the native method NativeCaller.reached saw, written on the Java thread.
struct Reached {
    // Guards the fields below, which the Java thread writes and the test's thread reads.
    std::mutex mutex;
    std::string text;
    std::thread::id thread;
    // Starts out false, so the check fails if the native method did not run at all.
    bool bridgeHadTheCallersEnv = false;
    std::vector<std::string> echoes;
};
// Global because a JNI native has a fixed parameter list, with no room for a pointer to the test's
// own data.
Reached reached;

// Runs on the Java thread, as the host's calls into the game do. It calls back into Java
// many times, so local references the bridge failed to release would pile up in its frame.
void JNICALL nativeReached(JNIEnv* env, jclass, jstring text) {
    const std::string received = JavaBridge::toString(env, text);
    std::vector<std::string> echoes;
    for (int i = 0; i < kEchoesPerNativeCall; ++i) {
        // The wrapper lives for one round of the loop, so each result is released before the next
        // call makes another.
        LocalRef<jobject> echo = JavaBridge::callStaticObject(
            kRecorder, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {received});
        echoes.push_back(JavaBridge::toString(env, static_cast<jstring>(echo.get())));
    }
    // Taken after the calls into Java are done, so that no lock is held while Java code runs.
    std::lock_guard lock(reached.mutex);
    reached.text = received;
    reached.thread = std::this_thread::get_id();
    // On a thread that Java started, the bridge must find the environment the VM already gave it;
    // the comparison is with the one passed in.
    reached.bridgeHadTheCallersEnv = JavaBridge::env() == env;
    reached.echoes = std::move(echoes);
}

// One VM for the whole program: a process can create only one. It is never destroyed;
// the process ends with it.
class JavaVmEnvironment : public testing::Environment {
public:
    void SetUp() override {
        JNIEnv* env = jvmtest::startJavaVm();
        ASSERT_NE(env, nullptr);
        JavaVM* vm = nullptr;
        env->GetJavaVM(&vm);
        // startJavaVm() hands the VM to JNI_OnLoad; this checks that the bridge kept that same VM
        // before a test relies on it.
        ASSERT_EQ(JavaBridge::vm(), vm);
        // Without this binding, Java's call of the native method would end in an
        // UnsatisfiedLinkError.
        jvmtest::registerNative(env, kNativeCaller, "reached", "(Ljava/lang/String;)V",
                                reinterpret_cast<void*>(&nativeReached));
        // "(II)V" stands for two ints and no result, matching the jint width and height of the
        // declaration above.
        jvmtest::registerNative(
            env, kRenderer, "nativeInit", "(II)V",
            reinterpret_cast<void*>(&Java_org_zuvinoparlet_engine_EngineRenderer_nativeInit));
    }
};

class JavaVmTest : public enginetest::EngineTest {
protected:
    // The recorder's log is static Java data that outlasts a test, so it is emptied here, and
    // capture starts afterwards to keep that look out of the trace.
    void SetUp() override {
        EngineTest::SetUp();
        env_ = JavaBridge::env();
        ASSERT_NE(env_, nullptr);
        (void)javaCalls();
        Trace::instance().startCapture();
    }

    // The calls CallRecorder saw since the last look.
    std::vector<std::string> javaCalls() {
        // The look is itself a bridge call: it leaves a takeCalls entry in the java trace, which
        // decides whether a test reads the trace before or after it.
        LocalRef<jobject> taken =
            JavaBridge::callStaticObject(kRecorder, "takeCalls", "()Ljava/lang/String;");
        std::istringstream lines(JavaBridge::toString(env_, static_cast<jstring>(taken.get())));
        std::vector<std::string> calls;
        // An empty log gives no lines and so an empty vector.
        for (std::string line; std::getline(lines, line);)
            calls.push_back(line);
        return calls;
    }

    // Builds the form in which the bridge traces a call: the class name with slashes, a dot, the
    // method.
    static std::string recorderCall(const char* method) {
        return std::string(kRecorder) + "." + method;
    }

    // Belongs to the test's thread; code on other threads must ask the bridge for its own.
    JNIEnv* env_ = nullptr;
};

using JavaBridgeCalls = JavaVmTest;

TEST_F(JavaBridgeCalls, StaticCallsReachTheJavaMethodByName) {
    struct Case {
        const char* method;
        // A plain function pointer, so the lambdas in the table can capture nothing and use just
        // the constants above.
        void (*call)();
        const char* recorded;
    };
    const Case cases[] = {
        {"ping", [] { JavaBridge::callStaticVoid(kRecorder, "ping", "()V"); }, "ping"},
        {"instance", [] { JavaBridge::callStaticVoid(kRecorder, "instance", kRecorderSignature); },
         "instance"},
        {"say",
         [] { JavaBridge::callStaticVoid(kRecorder, "say", "(Ljava/lang/String;)V", {"5"}); },
         "say 5 (1 chars, 1 code points)"},
        {"several",
         [] {
             JavaBridge::callStaticVoid(kRecorder, "several", "(Ljava/lang/String;IZ)V",
                                        {"x", -42, true});
         },
         "several x -42 true"},
        {"isReady", [] { EXPECT_TRUE(JavaBridge::callStaticBoolean(kRecorder, "isReady", "()Z")); },
         "isReady"},
    };
    for (const Case& c : cases) {
        Trace::instance().startCapture();
        c.call();
        // Checked before javaCalls(), whose own entry would otherwise make the list one longer.
        EXPECT_EQ(traced("java"), std::vector<std::string>{recorderCall(c.method)});
        EXPECT_EQ(javaCalls(), std::vector<std::string>{c.recorded});
        EXPECT_TRUE(traced("log").empty()) << c.method;
    }
}

TEST_F(JavaBridgeCalls, InstanceCallsReachTheObjectAStaticCallReturned) {
    LocalRef<jobject> recorder =
        JavaBridge::callStaticObject(kRecorder, "instance", kRecorderSignature);
    // The calls below need a real object, so an empty result ends the test here.
    ASSERT_TRUE(recorder);
    JavaBridge::callVoid(recorder.get(), kRecorder, "poke", "()V");
    EXPECT_TRUE(JavaBridge::callBoolean(recorder.get(), kRecorder, "isPoked", "()Z"));
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"instance", "poke", "isPoked"}));
    // takeCalls comes last because the check above has already looked at the recorder's log.
    EXPECT_EQ(traced("java"),
              (std::vector<std::string>{recorderCall("instance"), recorderCall("poke"),
                                        recorderCall("isPoked"), recorderCall("takeCalls")}));
}

TEST_F(JavaBridgeCalls, AnObjectOfAnotherClassIsRefused) {
    LocalRef<jobject> recorder =
        JavaBridge::callStaticObject(kRecorder, "instance", kRecorderSignature);
    // Restarted so that the log holds just what the refused call writes.
    Trace::instance().startCapture();
    // String does have an isEmpty, so the lookup alone would succeed. Using its method on a
    // recorder is undefined in JNI, which is why the bridge has to compare the object's class
    // first and answer false.
    EXPECT_FALSE(JavaBridge::callBoolean(recorder.get(), "java/lang/String", "isEmpty", "()Z"));
    EXPECT_EQ(traced("log"),
              std::vector<std::string>{
                  "JNI: java/lang/String.isEmpty called on an object of another class"});
    EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(JavaBridgeCalls, TextCrossesIntactBothWays) {
    // The samples include characters of two, three and four UTF-8 bytes and a zero byte inside the
    // text, given with its length so that it is not cut there. JNI's own modified UTF-8 writes the
    // last two kinds differently from standard UTF-8, so they show whether the bridge converts
    // properly.
    const std::string texts[] = {"", "ScaleMyView 90", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
                                 "\xF0\x9F\x98\x80", std::string("a\0b", 3)};
    for (const std::string& text : texts) {
        LocalRef<jobject> echo = JavaBridge::callStaticObject(
            kRecorder, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {text});
        // Asserted first, because toString() below needs a reference to read.
        ASSERT_TRUE(echo);
        EXPECT_EQ(JavaBridge::toString(env_, static_cast<jstring>(echo.get())), text);
    }
    // Java sees a character outside the BMP as one code point in two UTF-16 units.
    JavaBridge::callStaticVoid(kRecorder, "say", "(Ljava/lang/String;)V", {"\xF0\x9F\x98\x80"});
    EXPECT_EQ(javaCalls(),
              std::vector<std::string>{"say \xF0\x9F\x98\x80 (2 chars, 1 code points)"});
    // Bytes that are not UTF-8 arrive as replacement characters, not as garbage.
    JavaBridge::callStaticVoid(kRecorder, "say", "(Ljava/lang/String;)V", {"\xC3("});
    // \xC3 opens a two-byte character, but "(" cannot continue it. The lone byte becomes U+FFFD,
    // the bytes EF BF BD, and the "(" survives, which makes two characters.
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"say \xEF\xBF\xBD( (2 chars, 2 code points)"});
}

TEST_F(JavaBridgeCalls, AMissingClassOrMethodIsASilentNoOp) {
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
    };
    // Each row breaks a different part of the lookup: the class, the method name, the signature,
    // static against instance, and the form of the class name.
    const Case cases[] = {
        {"org/zuvinoparlet/jvmtest/Absent", "ping", "()V"},
        {kRecorder, "absent", "()V"},
        {kRecorder, "ping", "(I)V"},  // the name exists, not with this signature
        {kRecorder, "poke", "()V"},   // an instance method called as static
        {"org.zuvinoparlet.jvmtest.CallRecorder", "ping", "()V"},  // dots name no class
    };
    for (const Case& c : cases) {
        Trace::instance().startCapture();
        // The row whose signature wants an int has to pass one. string_view compares the text; ==
        // on two const char* would compare addresses.
        if (std::string_view(c.signature) == "(I)V") {
            JavaBridge::callStaticVoid(c.className, c.method, c.signature, {1});
        } else {
            JavaBridge::callStaticVoid(c.className, c.method, c.signature);
        }
        // The same name is tried with a boolean and then an object result, since each kind of call
        // has its own fallback: false, and an empty reference.
        EXPECT_FALSE(JavaBridge::callStaticBoolean(c.className, c.method, "()Z"));
        EXPECT_FALSE(JavaBridge::callStaticObject(c.className, c.method, "()Ljava/lang/Object;"));
        // A failed JNI lookup leaves a Java error pending, and most JNI calls are not allowed
        // while one is. The bridge therefore has to clear it before returning.
        EXPECT_FALSE(env_->ExceptionCheck()) << c.className << "." << c.method;
        EXPECT_TRUE(traced("log").empty()) << c.className << "." << c.method;
        const std::string name = std::string(c.className) + "." + c.method;
        // Three attempts, three entries: the trace records what was asked for, whether or not Java
        // had it.
        EXPECT_EQ(traced("java"), (std::vector<std::string>{name, name, name}));
        EXPECT_TRUE(javaCalls().empty()) << c.className << "." << c.method;
    }
    // A good call after the failed ones would break if a pending error or a wrongly remembered
    // lookup were left behind.
    JavaBridge::callStaticVoid(kRecorder, "ping", "()V");
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"ping"}) << "the bridge still works";
}

TEST_F(JavaBridgeCalls, AnExceptionTheJavaMethodThrowsIsClearedAndReported) {
    JavaBridge::callStaticVoid(kRecorder, "fail", "()V");
    EXPECT_FALSE(env_->ExceptionCheck());
    // The line names the method, then gives the exception as Java prints it: its class, a colon
    // and the message.
    EXPECT_EQ(traced("log"),
              std::vector<std::string>{"JNI: org/zuvinoparlet/jvmtest/CallRecorder.fail threw "
                                       "java.lang.IllegalStateException: no ads today"});
    JavaBridge::callStaticVoid(kRecorder, "ping", "()V");
    // "fail" is in the list, so the method did run before it threw, and the exception did not
    // hinder the next call.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"fail", "ping"}));
}

using ThreadsJavaBridge = JavaVmTest;

TEST_F(ThreadsJavaBridge, AJavaThreadCallingANativeMethodReachesOurCode) {
    const std::string text = "ScaleMyView \xE2\x82\xAC";
    // The VM prints its -Xcheck:jni warnings to standard output, so the capture surrounds this one
    // call and nothing else.
    testing::internal::CaptureStdout();
    JavaBridge::callStaticVoid(kNativeCaller, "callFromNewThread", "(Ljava/lang/String;)V", {text});
    const std::string vmWarnings = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(env_->ExceptionCheck());

    // The Java helper has to have waited for its thread by now; the lock then makes that thread's
    // writes visible here.
    std::lock_guard lock(reached.mutex);
    EXPECT_EQ(reached.text, text);
    // A default id stands for no thread and is the field's first value, so this fails if the
    // native method was not reached.
    EXPECT_NE(reached.thread, std::thread::id());
    EXPECT_NE(reached.thread, std::this_thread::get_id()) << "it ran on the Java thread";
    EXPECT_TRUE(reached.bridgeHadTheCallersEnv);
    // Expects 64 copies of the text, so one echo that is missing or damaged fails the comparison.
    EXPECT_EQ(reached.echoes, std::vector<std::string>(kEchoesPerNativeCall, text));
    // -Xcheck:jni warns when a native frame holds more local references than it planned for.
    EXPECT_EQ(vmWarnings.find("JNI local refs"), std::string::npos) << vmWarnings;
}

TEST_F(ThreadsJavaBridge, ANativeThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    bool attachedWhileRunning = false;
    JNIEnv* threadEnv = nullptr;
    JNIEnv* threadEnvAgain = nullptr;
    std::thread native([&] {
        // A std::thread is unknown to the VM at first, so this first request has to attach it.
        threadEnv = JavaBridge::env();
        JavaBridge::callStaticVoid(kRecorder, "ping", "()V");
        // Asks Java, while the thread still runs, for a live thread of the name the bridge gave it
        // on attaching.
        attachedWhileRunning = JavaBridge::callStaticBoolean(
            kRecorder, "hasLiveThread", "(Ljava/lang/String;)Z", {"engine-native"});
        threadEnvAgain = JavaBridge::env();
    });
    // After the join the thread has ended completely, cleanup at its exit included, and the locals
    // it wrote can be read without a lock.
    native.join();
    EXPECT_NE(threadEnv, nullptr);
    // Each attached thread has a JNIEnv of its own, so sharing the test's pointer would be an
    // error.
    EXPECT_NE(threadEnv, env_);
    EXPECT_EQ(threadEnvAgain, threadEnv) << "attached once, then found";
    EXPECT_TRUE(attachedWhileRunning);
    // The same question as inside the thread now gets the opposite answer: the VM no longer counts
    // it as live.
    EXPECT_FALSE(JavaBridge::callStaticBoolean(kRecorder, "hasLiveThread", "(Ljava/lang/String;)Z",
                                               {"engine-native"}));
    // hasLiveThread does not record itself, so the ping from the native thread stands alone.
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"ping"});
}

// Records what the launch does to the application.
std::vector<std::string> events;

class RecordingApplication : public Application {
public:
    // Noted apart from the launch, so the list shows both that the factory ran and that it ran
    // before the launch.
    RecordingApplication() { events.push_back("create"); }
    bool applicationDidFinishLaunching() override {
        // The surface's size must already be with the director at this point; 1080 and 1920 give
        // "launch 1080x1920".
        const Size frame = Director::instance().frameSize();
        events.push_back("launch " + std::to_string(int(frame.width)) + "x" +
                         std::to_string(int(frame.height)));
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class RendererInit : public JavaVmTest {
protected:
    void SetUp() override {
        JavaVmTest::SetUp();
        events.clear();
        // Registered under this fixture's address, which is the key that TearDown uses to remove
        // it.
        Notifications::instance().observe(this, "event_come_to_foreground",
                                          [] { events.push_back("come to foreground"); });
    }
    void TearDown() override {
        // The observer goes before the fixture does, so no later notification finds an entry for a
        // test that has ended.
        Notifications::instance().forget(this);
        // The launched application would outlive the test; without the reset, the next surface
        // would count as a return to the foreground instead of a launch.
        HostLaunch::reset();
        JavaVmTest::TearDown();
    }
    // What the engine's Java renderer does when its surface is created.
    static void surfaceCreated(int width, int height) {
        // Goes through the Java class and its bound native instead of calling the C++ function
        // directly, so the binding is tested along with the launch.
        JavaBridge::callStaticVoid(kRenderer, "nativeInit", "(II)V", {width, height});
    }
};

TEST_F(RendererInit, LaunchesTheApplicationOnceThenComesToTheForeground) {
    setApplicationFactory([] { return std::make_unique<RecordingApplication>(); });
    surfaceCreated(1080, 1920);
    // No frame has run yet: creation and launch both happen within the call itself.
    EXPECT_EQ(events, (std::vector<std::string>{"create", "launch 1080x1920"}));
    surfaceCreated(1080, 1920);
    // With an application already there, the second surface creates and launches nothing. Its
    // notification is queued and arrives with the next frame.
    EXPECT_EQ(events.size(), 2u) << "the notification waits for the engine thread";
    frames(1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"create", "launch 1080x1920", "come to foreground"}));
    frames(1);
    // A further frame adds nothing, so the notification is delivered once and not repeated.
    EXPECT_EQ(events.size(), 3u);
    // Removes this test's factory; a later launch needs one to be registered again.
    setApplicationFactory(nullptr);
}

TEST_F(RendererInit, TheLibraryLoadRegisteredTheGamesApplication) {
    // Loading is repeated because the test before may have cleared the factory that the first load
    // registered.
    ASSERT_EQ(JNI_OnLoad(JavaBridge::vm(), nullptr), JNI_VERSION_1_4);
    surfaceCreated(768, 1024);
    // The cast gives null for an application of another class, so this tells the game's own from a
    // test's.
    EXPECT_NE(dynamic_cast<AppDelegate*>(HostLaunch::application()), nullptr);
    EXPECT_EQ(director().frameSize(), (Size{768, 1024}));
    // The launch only hands over the first scene; a frame has to run before the director reports
    // it as running.
    frames(1);
    EXPECT_NE(director().runningScene(), nullptr);
}

}  // namespace

// Registers the VM environment before RUN_ALL_TESTS, so that the VM is up before the first fixture
// asks for its JNIEnv.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest owns its environments.
    testing::AddGlobalTestEnvironment(std::make_unique<JavaVmEnvironment>().release());
    return RUN_ALL_TESTS();
}
