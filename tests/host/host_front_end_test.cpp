// The host front end as the Java host drives it, without the VM: input handed over from a
// thread of the host's own reaches the game at the next frame, on the frame's thread, at
// the view points of the surface's pixels; pause and resume are the application's own;
// and a script becomes the frame-by-frame events the host's input thread delivers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostFrontEnd.h"
#include "HostScriptTimeline.h"
#include "engine/base/Ref.h"
#include "engine/core/Application.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/platform/JavaBridgeLaunch.h"
#include "engine/platform/NativeEntryPoints.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// What reached the game: touches with their view points, the back key, the lifecycle and
// the ticks of a one-second timer, each with the thread it ran on.
struct Reached {
    std::vector<std::string> events;
    // Parallel to events: add() pushes to both, so entry i here is the thread on which event i
    // ran.
    std::vector<std::thread::id> threads;
    // Kept out of events, so that a test can compare the whole event list without counting timer
    // firings in it.
    int ticks = 0;
    void add(std::string event) {
        events.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    }
};
// Global because the application and the recorder are built inside the factory, out of a test's
// reach. It has no lock: a test must read it when no frame is running, and SetUp replaces it with
// an empty one.
Reached reached;

class InputRecorder : public Ref, public StandardTouchDelegate, public KeyDelegate {
public:
    static InputRecorder* create() {
        auto* recorder = new InputRecorder();
        // The creator's reference goes to the autorelease pool, so callers of create() must not
        // release the pointer they get.
        recorder->autorelease();
        return recorder;
    }
    void touchesBegan(const TouchSet& touches, Event*) override { add("began", touches); }
    void touchesMoved(const TouchSet& touches, Event*) override { add("moved", touches); }
    void touchesEnded(const TouchSet& touches, Event*) override { add("ended", touches); }
    void touchesCancelled(const TouchSet& touches, Event*) override { add("cancelled", touches); }
    void keyBackClicked() override { reached.add("back"); }
    void tick(float) { ++reached.ticks; }

private:
    // Makes one event per callback, not per touch: the phase, then " id@x,y" for each touch in the
    // set's order. Two fingers moving in one callback read "moved 7@165,235 8@5,10".
    void add(const char* phase, const TouchSet& touches) {
        std::string event = phase;
        for (const auto& touch : touches) {
            const Point at = touch->locationInView();
            // %g drops trailing zeros, so a whole coordinate prints as 160 and the expected
            // strings stay short; it takes a double, hence the casts.
            event += formatText(" %d@%g,%g", touch->id(), static_cast<double>(at.x),
                                static_cast<double>(at.y));
        }
        reached.add(event);
    }
};

class RecordingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto& director = Director::instance();
        // NoBorder takes the larger of the two ratios, so the design covers the surface and the
        // overflow is cropped. At 1080 x 1920 the ratios are 3.375 and 4, and 4 wins.
        director.setDesignResolution({320, 480}, ResolutionPolicy::NoBorder);
        Scene* scene = Scene::create();
        director.runWithScene(scene);
        InputRecorder* recorder = InputRecorder::create();
        director.touchDispatcher().addStandardDelegate(recorder, 0);
        director.keyDispatcher().addDelegate(recorder);
        // The interval is one second of game time, which the pause test reads off as one tick per
        // 60 frames.
        director.scheduler().schedule(recorder, selector(&InputRecorder::tick), 1);
        return true;
    }
    void applicationDidEnterBackground() override {
        reached.add("background");
        // The application itself halts the director here, and startAnimation() below is its
        // counterpart; the pause test counts ticks across this pair.
        Director::instance().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        reached.add("foreground");
        Director::instance().startAnimation();
    }
};

class HostFrontEndTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reached = {};
        // The process id keeps test programs running at the same time from sharing a trace or a
        // script file.
        folder_ = std::filesystem::path(testing::TempDir()) /
                  ("host_front_end_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::string error;
        // A failed assertion leaves SetUp here, before the factory is installed.
        ASSERT_TRUE(HostFrontEnd::instance().configure(headlessOptions(), error)) << error;
        // The lambda runs at launch, not now: prepareLaunch() has to come before the application
        // is constructed.
        setApplicationFactory([] {
            HostFrontEnd::instance().prepareLaunch();
            return std::make_unique<RecordingApplication>();
        });
    }
    // The host shuts down before the folder goes, because its trace path lies in that folder.
    // Tests that have already shut it down reach this as a second call, and the exit code is
    // dropped because those that care check it themselves.
    void TearDown() override {
        (void)HostFrontEnd::instance().shutdown();
        setApplicationFactory(nullptr);
        std::filesystem::remove_all(folder_);
        EngineTest::TearDown();
    }

    // The surface comes up and the first frame enters the scene.
    void launch(int width, int height) {
        // This uses up one frame, so input handed over afterwards needs a further frame() to
        // arrive. A failed assertion returns from this helper alone, not from the test that called
        // it.
        HostLaunch::surfaceReady(width, height);
        ASSERT_TRUE(HostFrontEnd::instance().frame());
    }

    RunOptions headlessOptions() const {
        RunOptions options;
        options.headless = true;
        options.tracePath = (folder_ / "trace").string();
        return options;
    }

    std::string writeScript(const std::string& text) {
        const std::filesystem::path path = folder_ / "host.script";
        // The temporary stream is flushed and closed at the end of this statement, so the script
        // is complete before its path is returned. The name is fixed: a second call overwrites the
        // first script.
        std::ofstream(path) << text;
        return path.string();
    }

    std::filesystem::path folder_;
};

using ThreadsHostFrontEnd = HostFrontEndTest;

TEST_F(ThreadsHostFrontEnd, InputFromTheUiThreadReachesTheGameAtTheNextFrameOnTheFrameThread) {
    launch(640, 960);
    HostFrontEnd& host = HostFrontEnd::instance();
    std::thread ui([&host] {
        host.touch(TouchPhase::Began, 7, {320, 480});
        host.touch(TouchPhase::Began, 8, {0, 0});
        host.touch(TouchPhase::Moved, 7, {330, 470});
        host.touch(TouchPhase::Moved, 8, {10, 20});
        host.backKey();
    });
    // Joining before the check means that the five inputs have been handed over in full and that
    // any leak into the game would already show.
    ui.join();
    EXPECT_TRUE(reached.events.empty()) << "nothing reaches the game between frames";

    ASSERT_TRUE(host.frame());
    // The surface has two pixels a point, so 330,470 becomes 165,235. The two moves arrive as one
    // event with both touches, while the two begins stay separate and keep their order.
    EXPECT_EQ(reached.events, (std::vector<std::string>{"began 7@160,240", "began 8@0,0",
                                                        "moved 7@165,235 8@5,10", "back"}));
    for (const std::thread::id thread : reached.threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(HostFrontEndTest, SurfacePixelsBecomeViewPointsThroughTheFitAndTheCrop) {
    struct Case {
        int width, height;
        Point pixels;
        const char* reached;
    };
    // In the cropped cases the visible left edge is 100 / 4 = 25 points in, so pixel 0 reads 25
    // and pixel 1080 reads (1080 + 100) / 4 = 295. The height is uncut: 1920 / 4 = 480.
    const Case cases[] = {
        {320, 480, {100, 50}, "began 1@100,50"},
        {640, 960, {100, 50}, "began 1@50,25"},
        // 1080 x 1920: the height fits at 4 pixels a point; 100 pixels of each side are cut.
        {1080, 1920, {0, 0}, "began 1@25,0"},
        {1080, 1920, {1080, 1920}, "began 1@295,480"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formatText("%d x %d", c.width, c.height));
        // Each case launches anew within one test, so SetUp's clearing has to be repeated here.
        reached = {};
        launch(c.width, c.height);
        HostFrontEnd::instance().touch(TouchPhase::Began, 1, c.pixels);
        // The frame inside launch() ran before this touch was handed over; this one delivers it.
        ASSERT_TRUE(HostFrontEnd::instance().frame());
        EXPECT_EQ(reached.events, std::vector<std::string>{c.reached});
        (void)HostFrontEnd::instance().shutdown();
        std::string error;
        // The shutdown above ended this case's run. Configuring again readies the host for the
        // next size, and after the last case for TearDown.
        ASSERT_TRUE(HostFrontEnd::instance().configure(headlessOptions(), error)) << error;
    }
}

TEST_F(HostFrontEndTest, PauseStopsGameTimeUntilResumeAndBothAreTraced) {
    launch(320, 480);
    HostFrontEnd& host = HostFrontEnd::instance();
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(host.frame());
    // The frame of the launch and these 60 make one second of game time, enough for one tick and
    // short of a second one.
    EXPECT_EQ(reached.ticks, 1);

    host.pause();
    // 180 frames are three seconds at 60 a second; a timer still running would have added three
    // ticks.
    for (int i = 0; i < 180; ++i)
        ASSERT_TRUE(host.frame()) << "a paused game still takes its frames";
    EXPECT_EQ(reached.ticks, 1) << "three seconds paused are no game time";
    host.resume();
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(host.frame());
    // One more tick after 60 more frames shows that the paused time is neither counted nor caught
    // up on resume.
    EXPECT_EQ(reached.ticks, 2);
    EXPECT_EQ(reached.events, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_EQ(traced("app"), (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(HostFrontEndTest, InputBeforeTheLaunchWaitsForIt) {
    HostFrontEnd& host = HostFrontEnd::instance();
    host.touch(TouchPhase::Began, 3, {10, 10});
    // The refused frame must leave the touch queued, or the launch below would have nothing to
    // deliver.
    EXPECT_FALSE(host.frame()) << "no frame runs before the surface";
    launch(320, 480);
    // The one frame in launch() both enters the scene and delivers the touch; at one pixel a point
    // 10,10 stays as it is.
    EXPECT_EQ(reached.events, std::vector<std::string>{"began 3@10,10"});
}

TEST_F(HostFrontEndTest, AGameThatNeverLaunchedEndsTheRunAsFailed) {
    HostLaunch::surfaceReady(0, 480);  // no size: the renderer waits for one that has
    EXPECT_FALSE(HostFrontEnd::instance().frame());
    // The exit codes differ by cause: 1 here for a run without a launch, 2 for a failed engine
    // line, 0 for a good run.
    EXPECT_EQ(HostFrontEnd::instance().shutdown(), 1);
}

TEST_F(HostFrontEndTest, EngineLinesPlayOnTheFrameThreadAndAFailedOneEndsTheRun) {
    launch(320, 480);
    HostFrontEnd& host = HostFrontEnd::instance();
    // The text from # on is a remark within the line and must not keep the command from playing.
    host.engineLine("state   # the stack");
    ASSERT_TRUE(host.frame());
    // Asserted, not expected, because the next line indexes the first entry.
    ASSERT_EQ(traced("state").size(), 1u);
    EXPECT_EQ(traced("state")[0], "scene=Scene stack=Scene");

    host.engineLine("pixel @Nowhere");
    EXPECT_FALSE(host.frame()) << "the run stops at the line, as the runner's does";
    // Asking again shows that the failure lasts: later frames are refused too.
    EXPECT_FALSE(host.frame());
    EXPECT_EQ(host.shutdown(), 2);
}

TEST_F(HostFrontEndTest, ShutdownPlaysTheLinesHandedOverAfterTheLastFrame) {
    launch(320, 480);
    HostFrontEnd::instance().engineLine("state");
    // No frame runs between the line and this call, so the state entry traced below can come from
    // the shutdown alone.
    EXPECT_EQ(HostFrontEnd::instance().shutdown(), 0);
    EXPECT_EQ(traced("state").size(), 1u);
    EXPECT_FALSE(HostLaunch::hasView());
}

TEST_F(HostFrontEndTest, AScriptBecomesTheEventsOfEachFrameInSurfacePixels) {
    launch(640, 960);
    // The script's java line needs a registered native of this name, since an unknown one is
    // refused on reading. Its body is empty because this test plays nothing.
    NativeEntryPoints::instance().add("hostTestPing", [](const std::string&) {});
    const std::string path = writeScript(
        "tap 384 512\n"
        "key back\n"
        "background\n"
        "frames 2\n"
        "foreground\n"
        "java hostTestPing a b\n"
        "state   # the stack\n"
        "moves 1 0 0 2 768 1024\n");
    std::string error;
    const std::optional<HostTimeline> timeline = readHostTimeline(path, error);
    ASSERT_TRUE(timeline) << error;
    std::vector<std::string> described;
    for (const HostEvent& event : timeline->events)
        described.push_back(describeHostEvent(event));
    // The leading number is the frame. The tap takes frames 0 to 2 and the key frame 3; the pause
    // falls on 4 and "frames 2" moves on to 6, where the remaining lines fall together. Script
    // points span 768 x 1024 with y upwards: 384,512 is the middle, 320,480, and 0,0 is the lower
    // left pixel corner, 0,960.
    EXPECT_EQ(described, (std::vector<std::string>{
                             "0 began 1 320 480", "2 ended 1 320 480", "3 back", "4 pause",
                             "6 resume", "6 java hostTestPing a b", "6 line state   # the stack",
                             "6 moved 1 0 960", "6 moved 2 640 0"}));
    // One more than the last event's frame number, as frames count from 0.
    EXPECT_EQ(timeline->frames, 7);
    EXPECT_TRUE(traced("state").empty()) << "reading the script plays nothing";
}

TEST_F(HostFrontEndTest, ScriptsTheHostCannotPlayAreRefusedNamingTheLine) {
    launch(320, 480);
    struct Case {
        const char* script;
        const char* message;
    };
    // Lines are numbered from 1, so the fault in the second line of the first script reads ":2:".
    // In the drag one end is a point and the other a name, and a single name is enough to refuse
    // it.
    const Case cases[] = {
        {"wait 1\ntap @Play_Image\n", ":2: the host plays touches at points only"},
        {"drag 1 1 @Panel+5+5 0.5\n", ":1: the host plays touches at points only"},
        {"resize 100 100\n", ":1: resize and click are lines of the desktop window"},
        {"click 3 4\n", ":1: resize and click are lines of the desktop window"},
        {"java noSuchNative\n", "noSuchNative"},
        {"tap 1\n", ":1:"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(readHostTimeline(writeScript(c.script), error)) << c.script;
        // A search, not a comparison, so the message may carry more text, such as the script's
        // path, around the expected part.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.script << " said: " << error;
    }
    std::string error;
    // A file that is not there fails in the same way as a bad line, through the return value and
    // the error text.
    EXPECT_FALSE(readHostTimeline((folder_ / "missing.script").string(), error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
