// The Java bridge as the desktop build sees it, with no Java VM: every call is traced and
// nothing else happens, and a call the VM could not make is refused with a reason. Text
// conversion between UTF-8 and Java's UTF-16. The launch the host's renderer drives: the
// first surface launches the application, later ones bring the game back to the foreground.
// (tests/jvm runs the same bridge against a real VM.)

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Notifications.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeLaunch.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// JNI writes class names with slashes. The trace holds this name, a dot and the method, without
// the signature.
constexpr const char* kHost = "com/example/Host";

class JavaBridgeWithoutVm : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Done for every test, so none depends on a VM that was set earlier in the process.
        JavaBridge::setVm(nullptr);
    }
};

TEST_F(JavaBridgeWithoutVm, EveryCallIsTracedAndNothingElseHappens) {
    struct Case {
        const char* method;
        // Void calls return false by hand, which lets one EXPECT_FALSE serve all kinds: without a
        // VM an object comes back empty and a boolean comes back false.
        std::function<bool()> call;  // true when the call gave something back
    };
    const Case cases[] = {
        {"showMore",
         [] {
             return bool(JavaBridge::callStaticObject(kHost, "showMore", "()Lcom/example/Host;"));
         }},
        {"hideMore",
         [] {
             JavaBridge::callStaticVoid(kHost, "hideMore", "()Lcom/example/Host;");
             return false;
         }},
        {"showInterstitialAd",
         [] {
             JavaBridge::callStaticVoid(kHost, "showInterstitialAd", "()V");
             return false;
         }},
        {"call_multilang",
         [] {
             JavaBridge::callStaticVoid(kHost, "call_multilang", "(Ljava/lang/String;)V", {"5"});
             return false;
         }},
        {"isReady", [] { return JavaBridge::callStaticBoolean(kHost, "isReady", "()Z"); }},
        {"adshow",
         [] {
             // There is no object to call on, yet the call is traced: the name comes from the
             // class passed in.
             JavaBridge::callVoid(nullptr, kHost, "adshow", "()V");
             return false;
         }},
        {"isShown", [] { return JavaBridge::callBoolean(nullptr, kHost, "isShown", "()Z"); }},
        {"self",
         [] {
             return bool(JavaBridge::callObject(nullptr, kHost, "self", "()Ljava/lang/Object;"));
         }},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_FALSE(c.call()) << c.method;
        expected.push_back(std::string(kHost) + "." + c.method);
    }
    // Comparing the whole list, not just looking for entries, shows that each call is traced once,
    // in order, and that nothing else is.
    EXPECT_EQ(traced("java"), expected);
    // Refusals are written to the log, so an empty one means that every signature above was
    // accepted.
    EXPECT_TRUE(traced("log").empty());
    EXPECT_EQ(JavaBridge::vm(), nullptr);
    EXPECT_EQ(JavaBridge::env(), nullptr);
}

TEST_F(JavaBridgeWithoutVm, ArgumentsThatFitTheSignatureAreAccepted) {
    // Five parameters: String, int, boolean, int array and Object. nullptr fits the array because
    // it is a reference, and a text fits Object as well as String.
    JavaBridge::callStaticVoid(kHost, "many", "(Ljava/lang/String;IZ[ILjava/lang/Object;)V",
                               {"text", 7, true, nullptr, "as object"});
    JavaBridge::callStaticVoid(kHost, "count", "()J");  // any result may be dropped
    EXPECT_EQ(traced("java"),
              (std::vector<std::string>{"com/example/Host.many", "com/example/Host.count"}));
    EXPECT_TRUE(traced("log").empty());
}

// A refusal must leave two marks: one log line that starts with the reason, and the usual trace
// entry for the call.
TEST_F(JavaBridgeWithoutVm, ACallTheVmCouldNotMakeIsRefusedWithAReason) {
    struct Case {
        std::function<void()> call;
        const char* reason;
    };
    // Four kinds of mistake, in this order: the wrong number of arguments; an argument of the
    // wrong type, such as the text "7" for an int or a text for a Host; a signature that does not
    // parse (no result type, no brackets, a class name without its semicolon, something after the
    // result, void as a parameter); and a result of another kind than the call asks for. A count
    // or type mismatch quotes the signature as part of the method, a parse failure quotes it
    // separately.
    const Case cases[] = {
        {[] { JavaBridge::callStaticVoid(kHost, "m", "()V", {"extra"}); },
         "JNI: com/example/Host.m()V cannot take the 1 argument(s) given"},
        {[] { JavaBridge::callStaticVoid(kHost, "m", "(Ljava/lang/String;)V"); },
         "JNI: com/example/Host.m(Ljava/lang/String;)V cannot take the 0 argument(s) given"},
        {[] { JavaBridge::callStaticVoid(kHost, "m", "(I)V", {"7"}); },
         "JNI: com/example/Host.m(I)V cannot take the 1 argument(s) given"},
        {[] { JavaBridge::callStaticVoid(kHost, "m", "(Ljava/lang/String;)V", {7}); },
         "JNI: com/example/Host.m(Ljava/lang/String;)V cannot take the 1 argument(s) given"},
        {[] { JavaBridge::callStaticVoid(kHost, "m", "(Lcom/example/Host;)V", {"text"}); },
         "JNI: com/example/Host.m(Lcom/example/Host;)V cannot take the 1 argument(s) given"},
        {[] { JavaBridge::callStaticVoid(kHost, "m", "()"); },
         "JNI: com/example/Host.m: \"()\" is not a method signature"},
        {[] { JavaBridge::callStaticVoid(kHost, "m", "V"); },
         "JNI: com/example/Host.m: \"V\" is not a method signature"},
        {[] { JavaBridge::callStaticVoid(kHost, "m", "(Ljava/lang/String)V"); },
         "JNI: com/example/Host.m: \"(Ljava/lang/String)V\" is not a method signature"},
        {[] { JavaBridge::callStaticVoid(kHost, "m", "()VV"); },
         "JNI: com/example/Host.m: \"()VV\" is not a method signature"},
        {[] { JavaBridge::callStaticVoid(kHost, "m", "(V)V"); },
         "JNI: com/example/Host.m: \"(V)V\" is not a method signature"},
        {[] { (void)JavaBridge::callStaticBoolean(kHost, "m", "()V"); },
         "JNI: com/example/Host.m()V does not return a boolean"},
        {[] { (void)JavaBridge::callStaticObject(kHost, "m", "()Z"); },
         "JNI: com/example/Host.m()Z does not return a reference"},
        {[] { (void)JavaBridge::callObject(nullptr, kHost, "m", "()I"); },
         "JNI: com/example/Host.m()I does not return a reference"},
    };
    for (const Case& c : cases) {
        // Restarted for each case, so that the single entries expected below are this case's own.
        Trace::instance().startCapture();
        c.call();
        const std::vector<std::string> logged = traced("log");
        // ASSERT, because logged[0] is read next and would not exist in an empty list.
        ASSERT_EQ(logged.size(), 1u) << c.reason;
        // rfind from position 0 can only match at the very start, so this tests for a prefix; the
        // log line may go on after the reason.
        EXPECT_EQ(logged[0].rfind(c.reason, 0), 0u) << logged[0];
        // The call is traced even when its signature cannot be read, since the entry needs only
        // class and method.
        EXPECT_EQ(traced("java"), std::vector<std::string>{"com/example/Host.m"}) << c.reason;
    }
}

TEST(JavaText, Utf8AndUtf16CarryEveryCharacterBothWays) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The texts cover UTF-8 lengths from one to four bytes and the edges between them. U+FFFF is
    // the last character that fits one UTF-16 unit; U+1F600 needs the pair D83D DE00, and U+10FFFF
    // is the last character there is. The zero byte needs an explicit length of 3, since a plain
    // literal would end at it.
    const Case cases[] = {
        {"", u""},
        {"ScaleMyView 100", u"ScaleMyView 100"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(JavaText, MalformedInputBecomesReplacementCharacters) {
    struct Utf8Case {
        std::string utf8;
        std::u16string utf16;
    };
    // A sequence that is cut short gives one replacement for the part that was still valid: F0 9F
    // 98 could have become a character, so it counts as one. Where the second byte already rules
    // the sequence out, each byte is replaced by itself: E0 needs A0 to BF next, so E0 80 AF gives
    // three. F4 90 fails the same way, as F4 allows no more than 8F. The literal before "A" is
    // split because A is a hex digit and would be read as part of \x98.
    const Utf8Case fromUtf8[] = {
        {"\x80", u"\uFFFD"},                                // a continuation byte alone
        {"a\xC3", u"a\uFFFD"},                              // cut short at the end
        {"\xC3(", u"\uFFFD("},                              // the breaking byte is kept
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong, three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xF0\x9F\x98", u"\uFFFD"},                        // four bytes cut to three
        {"\xF0\x9F\x98"
         "A",
         u"\uFFFDA"},
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
    };
    for (const Utf8Case& c : fromUtf8) {
        // PrintToString escapes the bytes, so a failure message stays readable though the text is
        // not valid UTF-8.
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
    }
    struct Utf16Case {
        std::u16string utf16;
        std::string utf8;
    };
    // A surrogate without its partner becomes U+FFFD, which is EF BF BD in UTF-8. The high one
    // before 'a' must not swallow the letter, and a pair in the wrong order counts as two lone
    // halves.
    const Utf16Case fromUtf16[] = {
        {std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},
        {std::u16string(1, char16_t(0xDE00)), "\xEF\xBF\xBD"},
        {std::u16string{char16_t(0xD83D), u'a'},
         "\xEF\xBF\xBD"
         "a"},
        {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Utf16Case& c : fromUtf16)
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
}

// Records what the launch does to the application, and the frame size it launched into.
std::vector<std::string> events;

class RecordingApplication : public Application {
public:
    // Construction and launch are recorded apart, so a test can tell an application that was only
    // created from one that was launched.
    RecordingApplication() { events.push_back("create"); }
    ~RecordingApplication() override { events.push_back("destroy"); }
    bool applicationDidFinishLaunching() override {
        // Read during the launch, which shows that the view already has its size by then. The int
        // casts keep decimals out of the text.
        const Size frame = Director::instance().frameSize();
        events.push_back("launch " + std::to_string(int(frame.width)) + "x" +
                         std::to_string(int(frame.height)));
        return true;
    }
    void applicationDidEnterBackground() override { events.push_back("background"); }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }
};

class HostLaunchTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is global and outlives each test, so entries from the one before have to go.
        events.clear();
        setApplicationFactory([] { return std::make_unique<RecordingApplication>(); });
        // Registered under this fixture's address, which is what TearDown uses to take the
        // observer away again.
        Notifications::instance().observe(this, HostLaunch::kComeToForeground,
                                          [] { events.push_back("come to foreground"); });
    }
    // The observer goes first, since it is tied to this fixture. The reset then ends the
    // application, whose destructor still writes to the global list, and the factory is cleared so
    // that later tests start without one.
    void TearDown() override {
        Notifications::instance().forget(this);
        HostLaunch::reset();
        setApplicationFactory(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(HostLaunchTest, TheFirstSurfaceCreatesTheViewAndLaunchesTheApplication) {
    HostLaunch::surfaceReady(1080, 1920);
    EXPECT_EQ(events, (std::vector<std::string>{"create", "launch 1080x1920"}));
    EXPECT_TRUE(HostLaunch::hasView());
    ASSERT_NE(HostLaunch::application(), nullptr);
    EXPECT_EQ(Application::current(), HostLaunch::application());
    // A notification would arrive at a frame, not at once, so two frames have to pass before its
    // absence means anything.
    frames(2);
    EXPECT_EQ(events.size(), 2u) << "the first surface is no return to the foreground";
}

TEST_F(HostLaunchTest, LaterSurfacesBringTheGameToTheForegroundAtTheNextFrame) {
    HostLaunch::surfaceReady(1080, 1920);
    // Kept to show at the end that the same application is still running and was not replaced.
    Application* launched = HostLaunch::application();
    events.clear();

    HostLaunch::surfaceReady(720, 1280);
    HostLaunch::surfaceReady(720, 1280);
    EXPECT_TRUE(events.empty()) << "observers run on the engine thread, at the next frame";
    frames(1);
    // Two surfaces give two notifications: they are not merged, even though both arrive at the
    // same frame.
    EXPECT_EQ(events, (std::vector<std::string>{"come to foreground", "come to foreground"}));
    // One more frame shows that the notifications were delivered once and do not repeat.
    frames(1);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(HostLaunch::application(), launched);
    EXPECT_EQ(director().frameSize(), (Size{1080, 1920})) << "the view keeps its first size";
}

TEST_F(HostLaunchTest, WithNoApplicationRegisteredNothingLaunchesUntilOneIs) {
    // Takes back the factory that SetUp registered.
    setApplicationFactory(nullptr);
    HostLaunch::surfaceReady(1080, 1920);
    EXPECT_FALSE(HostLaunch::hasView());
    // ASSERT guards the [0] on the next line.
    ASSERT_EQ(traced("log").size(), 1u);
    EXPECT_NE(traced("log")[0].find("no application is registered"), std::string::npos);

    setApplicationFactory([] { return std::make_unique<RecordingApplication>(); });
    // The refused attempt left no view behind, so the same surface now counts as a first one.
    HostLaunch::surfaceReady(1080, 1920);
    EXPECT_EQ(events, (std::vector<std::string>{"create", "launch 1080x1920"}));
}

TEST_F(HostLaunchTest, ASurfaceWithoutAnAreaLaunchesNothing) {
    // One side of zero is enough to be refused, as is a negative size. Each attempt logs one line,
    // hence the three counted below.
    const Size empty[] = {{0, 480}, {320, 0}, {-1, -1}};
    for (const Size& size : empty) {
        HostLaunch::surfaceReady(int(size.width), int(size.height));
        EXPECT_FALSE(HostLaunch::hasView());
    }
    EXPECT_EQ(traced("log").size(), 3u);
    EXPECT_TRUE(events.empty());
    // Still the size the test began with: the refused surfaces did not reach the Director.
    EXPECT_EQ(director().frameSize(), (Size{320, 480}));

    HostLaunch::surfaceReady(768, 1024);
    EXPECT_EQ(events, (std::vector<std::string>{"create", "launch 768x1024"}));
}

TEST_F(HostLaunchTest, ResetEndsTheApplicationAndTheNextSurfaceLaunchesAgain) {
    HostLaunch::surfaceReady(1080, 1920);
    HostLaunch::reset();
    EXPECT_FALSE(HostLaunch::hasView());
    EXPECT_EQ(HostLaunch::application(), nullptr);
    EXPECT_EQ(Application::current(), nullptr);
    // Launches at the new size, unlike a later surface without a reset, because the old view is
    // gone.
    HostLaunch::surfaceReady(768, 1024);
    EXPECT_EQ(events, (std::vector<std::string>{"create", "launch 1080x1920", "destroy", "create",
                                                "launch 768x1024"}));
}

}  // namespace
