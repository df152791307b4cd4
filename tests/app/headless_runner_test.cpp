// The headless runner end to end on a recording application: where and in which frame each
// scripted event arrives, how time passes in the foreground and the background, how a run
// stops (quit, the director ending, a bad host call, a malformed script) and that it leaves
// the engine as clean as it found it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessHooks.h"
#include "HeadlessRunner.h"
#include "ScriptPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/platform/NativeEntryPoints.h"
#include "engine/render/Png.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Director;
using engine::TouchPhase;

// One touch as the layer received it. The view point has y running down from the window's top, in
// points and not in design units; frames count from 1.
struct Seen {
    TouchPhase phase;
    int id;
    engine::Point view;  // as the platform reported it
    uint64_t frame;      // the director's frame that dispatched it
};

// What the application saw during a run, along with two switches a test may set before it. The
// runner makes and destroys the application itself, so the tests cannot ask it afterwards and read
// this instead.
struct Recording {
    std::vector<Seen> touches;
    std::vector<uint64_t> backKeys;
    std::vector<std::string> lifecycle;
    uint32_t firstRandom = 0;
    int launches = 0;
    bool backEndsTheDirector = false;                // else the back key pushes a scene named Top
    std::function<void(engine::Scene&)> dressScene;  // adds a test's nodes to Main
};
// Shared by the application, its layer and the tests. SetUp empties it, so a test sets its
// switches after that and before run().
Recording recording;

// The only node in Main that listens for input. The scene Top, pushed by the back key, has no such
// layer, so touches reaching Top leave no entry.
class RecordingLayer : public engine::Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        // Touches and keys are both opt-in for a layer; without these two calls the handlers below
        // would stay silent and the recording empty.
        setTouchEnabled(true);
        setKeyEventsEnabled(true);
        return true;
    }
    void touchesBegan(const engine::TouchSet& t, engine::Event*) override {
        note(TouchPhase::Began, t);
    }
    void touchesMoved(const engine::TouchSet& t, engine::Event*) override {
        note(TouchPhase::Moved, t);
    }
    void touchesEnded(const engine::TouchSet& t, engine::Event*) override {
        note(TouchPhase::Ended, t);
    }
    void keyBackClicked() override {
        // The frame is noted before the director is ended or given a new scene, so it is the frame
        // that delivered the key.
        recording.backKeys.push_back(Director::instance().frameCount());
        if (recording.backEndsTheDirector) {
            Director::instance().end();
            // An ended director gets no further scene: the test of ending expects the script to
            // stop here.
            return;
        }
        engine::Scene* top = engine::Scene::create();
        top->setName("Top");
        Director::instance().pushScene(top);
    }

private:
    // Copies the values out of each touch instead of keeping the touch, so the recording stays
    // valid after the engine is torn down. The frame count is read during dispatch, which ties the
    // entry to the frame that delivered it.
    void note(TouchPhase phase, const engine::TouchSet& touches) {
        for (const auto& touch : touches) {
            recording.touches.push_back(
                {phase, touch->id(), touch->locationInView(), Director::instance().frameCount()});
        }
    }
};

class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        ++recording.launches;
        // Drawn first thing at launch, before the scene is built, so it is the first number after
        // the runner's seeding as long as nothing else draws earlier.
        // TheSeedDecidesTheRandomSequence relies on that.
        recording.firstRandom = engine::Random::instance().next();
        // Registered during launch because the runner checks the script's java lines against the
        // known names after launch and before the first line runs.
        engine::NativeEntryPoints::instance().add("recordCall", [](const std::string& arg) {
            recording.lifecycle.push_back("call " + arg);
        });
        engine::Scene* scene = engine::Scene::create();
        scene->setName("Main");
        scene->addChild(engine::makeAutoreleased<RecordingLayer>());
        // The test's nodes are added before the scene starts running, so the first script line can
        // already name them.
        if (recording.dressScene) recording.dressScene(*scene);
        Director::instance().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        recording.lifecycle.push_back("background");
        // Stopping the animation is what holds the director's frame count still while the script
        // waits in the background; the foreground handler starts it again.
        Director::instance().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        recording.lifecycle.push_back("foreground");
        Director::instance().startAnimation();
    }
};

class HeadlessRunner : public testing::Test {
protected:
    void SetUp() override {
        // Clears what the previous test recorded, its switches and its dressScene function
        // included.
        recording = {};
        engine::setLogToStderr(false);
        directory_ = std::filesystem::path(testing::TempDir()) /
                     ("runner_" + std::to_string(getpid()) + "_" +
                      std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(directory_);
        options_.headless = true;
        options_.seed = engine::Random::kDefaultSeed;
        options_.tracePath = (directory_ / "out.trace").string();
    }
    void TearDown() override {
        (void)engine::Trace::instance().stopCapture();
        // Tests install hooks that refer to their own local variables. Clearing them here keeps a
        // later run from calling into variables that are gone.
        headlessHooks() = {};
        engine::setLogToStderr(true);
        // The director is reset after the hooks are gone and before the directory is removed, so
        // the next test starts from an empty scene stack.
        Director::reset();
        std::filesystem::remove_all(directory_);
    }

    // Runs the script through the whole runner; the trace it writes is kept in trace_.
    int run(const std::string& script) {
        options_.scriptPath = (directory_ / "t.script").string();
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // when the runner reads it.
        std::ofstream(options_.scriptPath) << script;
        // The capture is opened ahead of the runner so that lines from the launch are in trace_
        // too, and a run refused before launch leaves it empty.
        engine::Trace::instance().startCapture();
        const int code = runHeadless(options_, [] { return std::make_unique<RecordingApp>(); });
        trace_ = engine::Trace::instance().stopCapture();
        return code;
    }
    // Picks the lines of one kind. A line reads "0.017 state scene=Main", so the kind starts after
    // the first space.
    std::vector<std::string> traceOf(std::string_view kind) const {
        std::vector<std::string> lines;
        for (const auto& line : trace_) {
            const auto space = line.find(' ');
            // The space after the kind is part of the comparison, so "node" does not also match a
            // longer word such as "nodes". With no space in the line, npos + 1 wraps to 0 and the
            // comparison simply starts at the front.
            if (line.compare(space + 1, kind.size() + 1, std::string(kind) + " ") == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    std::filesystem::path directory_;
    RunOptions options_;
    std::vector<std::string> trace_;
};

// The design area of 768 by 1024 covers a window of 320 by 480 points, so x is divided by 2.4 and
// y by 32/15, then taken from 480. For (76.8, 102.4): x is 32, y is 480 - 48 = 432.
TEST(DesignUnits, MapOntoTheWindowWithYDown) {
    struct Case {
        DesignPoint design;
        engine::Point view;
    };
    for (const Case& c : {Case{{0, 0}, {0, 480}}, Case{{768, 1024}, {320, 0}},
                          Case{{384, 512}, {160, 240}}, Case{{76.8, 102.4}, {32, 432}}}) {
        const engine::Point view = designToView(c.design);
        EXPECT_NEAR(view.x, c.view.x, 1e-4) << c.design.x << "," << c.design.y;
        EXPECT_NEAR(view.y, c.view.y, 1e-4) << c.design.x << "," << c.design.y;
    }
}

TEST_F(HeadlessRunner, ATapIsDownForTwoFramesThenUp) {
    ASSERT_EQ(run("tap 384 512\n"), 0);
    ASSERT_EQ(recording.touches.size(), 2u);
    EXPECT_EQ(recording.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(recording.touches[0].id, 1);
    // The first event arrives in frame 1. The finger stays down through frames 1 and 2 and lifts
    // in frame 3, so a tap costs three frames; the time sums in other tests count on that.
    EXPECT_EQ(recording.touches[0].frame, 1u);
    EXPECT_EQ(recording.touches[0].view, (engine::Point{160, 240}));
    EXPECT_EQ(recording.touches[1].phase, TouchPhase::Ended);
    EXPECT_EQ(recording.touches[1].frame, 3u);
    EXPECT_EQ(recording.touches[1].view, (engine::Point{160, 240}));
}

TEST_F(HeadlessRunner, ADragHoldsStillThenMovesOncePerFrameOntoItsEnd) {
    // 0.05 seconds at 60 frames a second are 3 moves. The finger rests for frames 1 to 3, moves in
    // 4, 5 and 6, and lifts in 7.
    ASSERT_EQ(run("drag 0 0 768 1024 0.05\n"), 0);  // three moving frames
    const auto& t = recording.touches;
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_EQ(t[0].frame, 1u);
    EXPECT_EQ(t[0].view, (engine::Point{0, 480}));
    // Each move covers a third of the way: x grows by 320/3, and y falls by 160 from 480 because
    // the drag goes up the screen.
    const engine::Point expected[] = {{320.0f / 3, 320}, {640.0f / 3, 160}, {320, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t[1 + i].phase, TouchPhase::Moved);
        EXPECT_EQ(t[1 + i].frame, 4u + i) << "after three still frames, one move a frame";
        EXPECT_NEAR(t[1 + i].view.x, expected[i].x, 1e-3);
        EXPECT_NEAR(t[1 + i].view.y, expected[i].y, 1e-3);
    }
    // The earlier moves are compared with a tolerance, the last one exactly: rounding along the
    // way must not leave the finger short of its target.
    EXPECT_EQ(t[3].view, (engine::Point{320, 0})) << "the last move is exactly the end point";
    EXPECT_EQ(t[4].phase, TouchPhase::Ended);
    EXPECT_EQ(t[4].frame, 7u);
    EXPECT_EQ(t[4].view, (engine::Point{320, 0}));
}

TEST_F(HeadlessRunner, SingleTouchEventsKeepTheirIdsAndTakeAFrameEach) {
    // Two fingers are down at once, and each event carries the id the script gave, not one made up
    // by order of arrival. Finger 3 lifts last although it came down first.
    ASSERT_EQ(run("down 3 0 1024\ndown 4 768 0\nmove 3 384 512\nup 4 768 0\nup 3 1 1\n"), 0);
    std::vector<std::pair<int, uint64_t>> idsAndFrames;
    for (const Seen& s : recording.touches)
        idsAndFrames.emplace_back(s.id, s.frame);
    EXPECT_EQ(idsAndFrames,
              (std::vector<std::pair<int, uint64_t>>{{3, 1}, {4, 2}, {3, 3}, {4, 4}, {3, 5}}));
    // The design area's upper-left corner is the view's origin, and its lower-right corner is
    // (320, 480).
    EXPECT_EQ(recording.touches[0].view, (engine::Point{0, 0}));
    EXPECT_EQ(recording.touches[1].view, (engine::Point{320, 480}));
}

TEST_F(HeadlessRunner, WaitsRunWholeFramesOfVirtualTime) {
    // 0.5 seconds are 30 frames. 0.0084 seconds are only 0.504 of a frame, yet one whole frame
    // runs. With 2 more that makes 33 frames, or 0.550 seconds; the state lines themselves take no
    // time.
    ASSERT_EQ(run("wait 0.5\nstate\nwait 0.0084\nframes 2\nstate\n"), 0);
    const auto states = traceOf("state");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0].starts_with("0.500 state ")) << states[0];
    EXPECT_TRUE(states[1].starts_with("0.550 state ")) << states[1];  // 30 + 1 + 2 frames
}

TEST_F(HeadlessRunner, InTheBackgroundOnlyTheClockMoves) {
    std::vector<double> frameTimes;
    // The hook writes to a local of this test and stays installed until TearDown clears it.
    headlessHooks().afterFrame = [&](double dt) { frameTimes.push_back(dt); };
    ASSERT_EQ(run("frames 2\nbackground\nwait 1\nforeground\ntap 10 10\nstate\n"), 0);
    EXPECT_EQ(recording.lifecycle, (std::vector<std::string>{"background", "foreground"}));
    // Going to the background and coming back leave one app line each in the trace.
    EXPECT_EQ(traceOf("app").size(), 2u);
    EXPECT_EQ(Director::instance().frameCount(), 0u) << "reset at the end of the run";
    ASSERT_EQ(recording.touches.size(), 2u);
    // Two frames ran before the background. The 60 spent there are not counted by the director, so
    // the tap arrives in frame 3.
    EXPECT_EQ(recording.touches[0].frame, 3u) << "the background frames ran nothing";
    const auto states = traceOf("state");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(states[0].starts_with("1.083 state ")) << states[0];  // 2 + 60 + 3 frames
    // 2 frames before, 60 in the background and 3 for the tap: 65 calls, and 65/60 gives the 1.083
    // seconds above.
    EXPECT_EQ(frameTimes.size(), 65u) << "the per-frame hook sees background frames too";
    // Exact equality is meant: the step is a fixed 1/60 and not a measured time, which keeps runs
    // repeatable.
    EXPECT_TRUE(std::all_of(frameTimes.begin(), frameTimes.end(),
                            [](double dt) { return dt == 1.0 / 60; }));
}

TEST_F(HeadlessRunner, StateNamesTheSceneStackAndTheGamesPairs) {
    // Whatever text the hook returns is put behind the engine's own scene and stack pairs.
    headlessHooks().state = [] { return std::string("level=2 lives=3"); };
    // The key takes the second frame and pushes Top, which is the running scene by the third: 3/60
    // is the 0.050 of the second state line. The stack is listed from the bottom up.
    ASSERT_EQ(run("frames 1\nstate\nkey back\nframes 1\nstate\n"), 0);
    const auto states = traceOf("state");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], "0.017 state scene=Main stack=Main level=2 lives=3");
    EXPECT_EQ(states[1], "0.050 state scene=Top stack=Main>Top level=2 lives=3");
}

TEST_F(HeadlessRunner, TheDirectorEndingStopsTheScript) {
    recording.backEndsTheDirector = true;
    // The key arrives in frame 3, after two plain frames. Ending the director is a normal way out,
    // so the exit code is 0 though two lines are left unplayed.
    ASSERT_EQ(run("frames 2\nkey back\ntap 1 1\nstate\n"), 0);
    EXPECT_EQ(recording.backKeys, (std::vector<uint64_t>{3}));
    EXPECT_TRUE(recording.touches.empty());
    EXPECT_TRUE(traceOf("state").empty());
}

TEST_F(HeadlessRunner, QuitStopsTheScript) {
    ASSERT_EQ(run("frames 1\nquit\ntap 1 1\n"), 0);
    EXPECT_TRUE(recording.touches.empty());
}

TEST_F(HeadlessRunner, HostCallsReachTheirEntryPointWithTheWholeArgument) {
    // All that follows the entry point's name is one argument, spaces included; with nothing after
    // the name the call still happens, with an empty string.
    ASSERT_EQ(run("java recordCall one two\njava recordCall\n"), 0);
    EXPECT_EQ(recording.lifecycle, (std::vector<std::string>{"call one two", "call "}));
    EXPECT_EQ(traceOf("native").size(), 2u);
}

// The names are the ones the application registered when it launched: the script is
// checked against them before its first line runs.
TEST_F(HeadlessRunner, AnUnknownEntryPointStopsTheRunWithTwoBeforeAnyLineRuns) {
    testing::internal::CaptureStderr();
    const int code = run("tap 1 1\njava recordCall x\njava noSuchThing x\ntap 2 2\n");
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(message.find("script " + options_.scriptPath +
                           ":3: java: no native entry point named \"noSuchThing\""),
              std::string::npos)
        << message;
    // The application has to launch first, since the names are registered by it. A malformed
    // script, by contrast, is refused with no launch at all.
    EXPECT_EQ(recording.launches, 1);
    EXPECT_TRUE(recording.touches.empty()) << "no line ran";
    EXPECT_TRUE(recording.lifecycle.empty()) << "not even the known host call";
}

TEST_F(HeadlessRunner, AMessageShowsTheScriptsControlBytesEscaped) {
    testing::internal::CaptureStderr();
    const int code = run("tap @Radio\x1b[2J\n");
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    // The escape byte comes out as the four printable characters \x1b, so a message quoting a
    // script cannot steer the terminal it is shown on.
    EXPECT_NE(message.find(":1: no node named \"Radio\\x1b[2J\" in the running scene"),
              std::string::npos)
        << message;
    EXPECT_EQ(message.find('\x1b'), std::string::npos) << "no raw escape reaches the terminal";
}

// The frame is in the parent's coordinates, so a child of a scaled or rotated parent lands
// elsewhere in the window. The node is handed back for further changes; the parent it was added to
// keeps it.
engine::Node* addNode(engine::Node& parent, const char* name, engine::Rect frame) {
    engine::Node* node = engine::Node::create();
    node->setName(name);
    node->setPosition(frame.origin);  // the anchor is the lower-left corner
    node->setContentSize(frame.size);
    parent.addChild(node);
    return node;
}

// World centres in points, design units in the comments (x 2.4, y 32/15).
void addNamedNodes(engine::Scene& scene) {
    addNode(scene, "Radio_Icon", {80, 105, 40, 30});                       // (100, 120): 240, 256
    engine::Node* twinOnTop = addNode(scene, "Twin", {250, 290, 20, 20});  // 624, 640
    // The higher z order outranks the order of adding, so a search by name meets the Twin inside
    // Frame first.
    scene.reorderChild(twinOnTop, 1);  // drawn after Frame, though added before it
    engine::Node* frame = addNode(scene, "Frame", {90, 160, 60, 35});
    // The size of 60 by 35 doubles to 120 by 70 from the corner (90, 160), which puts the centre
    // at (150, 195) points.
    frame->setScale(2);  // spans (90, 160) to (210, 230): 360, 416
    engine::Node* cut = addNode(*frame, "Cut_Injury[1]", {20, 30, 10, 20});
    // The centre lies (5, 10) from the corner and a clockwise quarter turn makes that (10, -5),
    // hence (30, 25) in Frame. Doubled and added to (90, 160) this is (150, 210).
    cut->setRotation(90);  // about its corner: (30, 25) in Frame, (150, 210): 360, 448
    addNode(*frame, "Twin", {0, 0, 20, 20});  // (110, 180): 264, 384
    engine::Node* hidden = addNode(scene, "Hidden_Panel", {0, 0, 0, 0});
    // Only the parent is hidden; the child's own flag stays on. The tests use this to tell a
    // node's own visibility from whether it can be seen.
    hidden->setVisible(false);
    addNode(*hidden, "Toy_Thumb[8]", {200, 405, 30, 30});  // (215, 420): 516, 896
}

TEST_F(HeadlessRunner, PositionsNamingNodesGoToTheirCentresInDrawingOrder) {
    recording.dressScene = addNamedNodes;
    // An offset after a name is in design units with y up. @Twin+24-32 starts from the Twin in
    // Frame at (264, 384) and gives (288, 352), which is (120, 315) in the view. The drag of 0
    // seconds still makes one move.
    ASSERT_EQ(run("tap @Cut_Injury[1]\n"
                  "down 2 @Twin+24-32\n"
                  "up 2 @Radio_Icon+0+0\n"
                  "drag @Toy_Thumb[8] @Twin-24+0 0\n"),
              0);
    const engine::Point expected[] = {
        {150, 270},  // tap: the rotated child of the scaled Frame
        {150, 270},  // and up
        {120, 315},  // down: the first Twin in drawing order, moved by the offset
        {100, 360},  // up: Radio_Icon
        {215, 60},   // drag: a node under a hidden parent is found all the same
        {100, 300},  // one move onto the first Twin, moved
        {100, 300},  // and up
    };
    // Checked with an assertion that ends the test, because the loop below indexes the touches by
    // the expected count.
    ASSERT_EQ(recording.touches.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(recording.touches[i].view.x, expected[i].x, 1e-3) << "touch " << i;
        EXPECT_NEAR(recording.touches[i].view.y, expected[i].y, 1e-3) << "touch " << i;
    }
}

// A parent is listed before its children, siblings in drawing order, so the raised Twin comes
// last. The layer was given no name and does not appear. visible takes the parents into account:
// Toy_Thumb[8] is 0 under its hidden panel.
TEST_F(HeadlessRunner, NodesListsEveryNamedNodeWithItsCentreAndVisibility) {
    recording.dressScene = addNamedNodes;
    ASSERT_EQ(run("nodes\n"), 0);
    std::vector<std::string> lines;
    for (const std::string& line : traceOf("node"))
        lines.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "node Main 384.0 512.0 visible=1",  // the scene, the whole window
                         "node Radio_Icon 240.0 256.0 visible=1",
                         "node Frame 360.0 416.0 visible=1",
                         "node Cut_Injury[1] 360.0 448.0 visible=1",
                         "node Twin 264.0 384.0 visible=1",
                         "node Hidden_Panel 0.0 0.0 visible=0",
                         "node Toy_Thumb[8] 516.0 896.0 visible=0",
                         "node Twin 624.0 640.0 visible=1",
                     }));
}

// The name is looked up in the scene its touch will reach: once the back key has pushed
// the empty scene Top, Radio_Icon is gone, though Top only runs from the next frame.
TEST_F(HeadlessRunner, ANameNotInTheRunningSceneStopsTheRunWithTwoNamingItsLine) {
    recording.dressScene = addNamedNodes;
    testing::internal::CaptureStderr();
    const int code = run("tap @Radio_Icon\nkey back\ntap @Radio_Icon+1+1\ntap 1 1\n");
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(message.find("script " + options_.scriptPath +
                           ":3: no node named \"Radio_Icon\" in the running scene"),
              std::string::npos)
        << message;
    // The two entries are the down and the up of the first tap.
    EXPECT_EQ(recording.touches.size(), 2u) << "the lines before it ran, the ones after not";
}

TEST_F(HeadlessRunner, AMalformedScriptRunsNothing) {
    testing::internal::CaptureStderr();
    const int code = run("tap 1 1\nstate\nwait soon\n");
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(message.find(":3: wait: \"soon\" is not a number"), std::string::npos) << message;
    // The whole script is parsed before anything else happens, so an error on its last line still
    // means no launch, no trace lines and no trace file.
    EXPECT_EQ(recording.launches, 0);
    EXPECT_TRUE(trace_.empty());
    EXPECT_FALSE(std::filesystem::exists(options_.tracePath)) << "not even the trace is opened";
}

TEST_F(HeadlessRunner, SnapshotsAreDrawnOnRequestOrGoThroughTheHook) {
    const std::filesystem::path picture = directory_ / "a.png";
    // The window of 320 by 480 points becomes a picture of 640 by 960 pixels.
    options_.scale = 2;
    ASSERT_EQ(run("snapshot " + picture.string() + "\nstate\n"), 0);
    const engine::DecodedImage written = engine::loadPngFile(picture);
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(written.image->width(), 640) << "the window at the content scale";
    EXPECT_EQ(written.image->height(), 960);
    EXPECT_EQ(traceOf("state").size(), 1u);

    std::vector<std::string> asked;
    // With a hook installed the runner passes the path on and goes by the answer: false counts as
    // a picture that was not written.
    headlessHooks().snapshot = [&](const std::string& path) {
        asked.push_back(path);
        return path == "good.png";
    };
    // The second run uses the same fixture, and its trace replaces the first one's in trace_. The
    // exit code is 1, the one for a failed run, and not the 2 of a bad script.
    EXPECT_EQ(run("snapshot good.png\nsnapshot bad.png\nstate\n"), 1)
        << "a snapshot that was not written fails the run";
    EXPECT_EQ(asked, (std::vector<std::string>{"good.png", "bad.png"}));
    EXPECT_EQ(traceOf("state").size(), 1u) << "and it still plays to the end";
}

// A swatch of one colour over the cleared frame; its centre is (120, 210) points, so
// (288, 448) in design units and pixel (240, 540) at scale 2.
void addSwatch(engine::Scene& scene) {
    engine::LayerColor* swatch = engine::LayerColor::create({200, 40, 10, 255}, 40, 20);
    swatch->setName("Swatch");
    swatch->setPosition({100, 200});
    scene.addChild(swatch);
}

TEST_F(HeadlessRunner, PixelsAreReadFromTheFrameDrawnAtTheContentScale) {
    recording.dressScene = addSwatch;
    options_.scale = 2;
    // The swatch spans 100 to 140 by 200 to 220 points, so in design units its right edge is at
    // 336 and its top edge at about 469.3. The probes sit closely on either side: 335.8 reads
    // pixel column 279, the last one inside, and 336.2 reads column 280.
    ASSERT_EQ(run("frames 1\n"
                  "pixel @Swatch\n"
                  "pixel 335.8 448\n"  // just inside the right edge, 140 points
                  "pixel 336.2 448\n"  // just past it
                  "pixel 288 468\n"    // just under the top edge, 220 points
                  "pixel 288 470.4\n"  // just over it
                  "pixel 768.5 448\n"),
              0);
    std::vector<std::string> lines;
    for (const std::string& line : traceOf("pixel"))
        lines.push_back(line.substr(line.find(' ') + 1));
    // Colours are written as red, green, blue and alpha in hex: 200, 40, 10, 255 is C8280AFF. A
    // point beyond the window's 768 units reads "outside" and does not fail the run.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "pixel 288.0 448.0 C8280AFF",
                         "pixel 335.8 448.0 C8280AFF",
                         "pixel 336.2 448.0 000000FF",
                         "pixel 288.0 468.0 C8280AFF",
                         "pixel 288.0 470.4 000000FF",
                         "pixel 768.5 448.0 outside",
                     }));
}

TEST_F(HeadlessRunner, APixelOfANameNotInTheSceneStopsTheRunWithTwo) {
    recording.dressScene = addSwatch;
    testing::internal::CaptureStderr();
    // Unlike a point outside the window, an unknown name ends the run at its line, even with an
    // offset behind it. The pixel line before it is in the trace, the one after it is not.
    const int code = run("frames 1\npixel @Swatch\npixel @Nothing+1+1\npixel @Swatch\n");
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(message.find("script " + options_.scriptPath +
                           ":3: no node named \"Nothing\" in the running scene"),
              std::string::npos)
        << message;
    EXPECT_EQ(traceOf("pixel").size(), 1u) << "the lines before it ran, the ones after not";
}

TEST_F(HeadlessRunner, TheSeedDecidesTheRandomSequence) {
    options_.seed = 42;
    ASSERT_EQ(run(""), 0);
    // Seeding again and drawing once must give the number the application drew at launch, which
    // also shows that nothing drew between the runner's seeding and the launch.
    engine::Random::instance().seed(42);
    EXPECT_EQ(recording.firstRandom, engine::Random::instance().next());
}

TEST_F(HeadlessRunner, WithoutAScriptItLaunchesAndEnds) {
    options_.scriptPath.clear();
    engine::Trace::instance().startCapture();
    // Calls the runner directly, since run() would set a script path again. The capture started
    // above is closed by TearDown.
    EXPECT_EQ(runHeadless(options_, [] { return std::make_unique<RecordingApp>(); }), 0);
    EXPECT_EQ(recording.launches, 1);
}

TEST_F(HeadlessRunner, TheTraceFileHoldsTheRunAndTheEngineEndsClean) {
    options_.scale = 2;
    ASSERT_EQ(run("frames 1\nstate\n"), 0);
    std::ifstream file(options_.tracePath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    // The file on disk and the capture in memory must hold the same lines; the check for emptiness
    // below keeps two empty lists from passing.
    EXPECT_EQ(lines, trace_);
    EXPECT_FALSE(lines.empty());
    // The runner has to take down the application and the director's scenes itself, because these
    // checks come before TearDown resets anything.
    EXPECT_EQ(engine::Application::current(), nullptr);
    EXPECT_EQ(Director::instance().runningScene(), nullptr);
    EXPECT_TRUE(Director::instance().sceneStack().empty());
}

TEST_F(HeadlessRunner, ATraceThatCannotBeWrittenFailsBeforeLaunch) {
    options_.tracePath = (directory_ / "no" / "such" / "dir" / "t.trace").string();
    testing::internal::CaptureStderr();
    const int code = run("state\n");
    const std::string message = testing::internal::GetCapturedStderr();
    // Opening the trace fails ahead of the launch with exit code 1: the script is sound, so this
    // is not the 2 that a script error gives.
    EXPECT_EQ(code, 1);
    EXPECT_NE(message.find("RUNNER: cannot write the trace"), std::string::npos) << message;
    EXPECT_EQ(recording.launches, 0);
}

}  // namespace
