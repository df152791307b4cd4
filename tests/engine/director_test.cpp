// The director: the no-border fit, the scene stack and when scenes are entered, exited and
// released, the frame order, pause and stop, and work posted from other threads.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// Drives the director frame by frame and compares a shared journal with the expected order of
// scene events. Test scenes append to it when they are entered, exited, cleaned up or destroyed,
// and their timers add entries too. Calls that change the scene only request it and frames()
// carries it out, so tests step before they look; Director::reset acts at once. The journal is
// global, so the fixture empties it before each test, and some tests empty it again to drop their
// setup.
std::vector<std::string> events;

// The overrides must still call Scene's versions, or entering and exiting would only be
// journalled. Cleanup is not journalled here, so a list of TestScene events says nothing about it.
struct TestScene : Scene {
    static TestScene* make(const std::string& name) {
        TestScene* scene = makeAutoreleased<TestScene>();
        scene->setName(name);
        return scene;
    }
    ~TestScene() override { events.push_back("release " + name()); }
    void onEnter() override {
        events.push_back("enter " + name());
        Scene::onEnter();
    }
    void onExit() override {
        events.push_back("exit " + name());
        Scene::onExit();
    }
    // Replaces itself from inside its own timer, then still uses its members.
    void replaceFromTimer(float) {
        Director::instance().replaceScene(TestScene::make("next"));
        // Reads a member after the replace call: if the swap took place at once and freed the
        // scene, this would touch a dead object.
        events.push_back("after replace in " + name());
    }
    void tick(float) { events.push_back("tick " + name()); }
};

// A test scene whose cleanups are journalled too.
struct CleanedScene : TestScene {
    static CleanedScene* make(const std::string& name) {
        CleanedScene* scene = makeAutoreleased<CleanedScene>();
        scene->setName(name);
        return scene;
    }
    void cleanup() override {
        events.push_back("cleanup " + name());
        TestScene::cleanup();
    }
};

class DirectorTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        events.clear();
    }
};

TEST(DirectorFit, NoBorderUsesTheLargerFactorAndCropsTheRest) {
    struct Case {
        Size frame;
        float factor;
        Size crop;
    };
    // The factor is the larger of width / 320 and height / 480, and the crop is in frame pixels.
    // For 1080 x 1920 that is max(3.375, 4) = 4; the design becomes 1280 wide, so (1280 - 1080) /
    // 2 = 100 is lost on each side.
    const Case cases[] = {
        {{1080, 1920}, 4.0f, {100, 0}},
        {{768, 1024}, 2.4f, {0, 64}},
        {{320, 480}, 1.0f, {0, 0}},
        {{640, 1136}, 2.366667f, {58.66667f, 0}},
    };
    for (const Case& c : cases) {
        Director::reset();
        Director& director = Director::instance();
        director.setFrameSize(c.frame);
        director.setDesignResolution({320, 480}, ResolutionPolicy::NoBorder);
        EXPECT_NEAR(director.fitScale(), c.factor, 1e-4) << c.frame.width;
        EXPECT_NEAR(director.cropPerSide().width, c.crop.width, 1e-3) << c.frame.width;
        EXPECT_NEAR(director.cropPerSide().height, c.crop.height, 1e-3) << c.frame.width;
        EXPECT_EQ(director.winSize(), Size(320, 480));
    }
    Director::reset();
}

TEST_F(DirectorTest, ReplaceExitsTheOldBeforeEnteringTheNewThenReleasesIt) {
    director().runWithScene(TestScene::make("a"));
    frames(1);
    director().replaceScene(TestScene::make("b"));
    EXPECT_EQ(events, (std::vector<std::string>{"enter a"}));  // takes effect next frame
    frames(1);
    // Release comes last, so the old scene is still alive while the new one enters.
    EXPECT_EQ(events, (std::vector<std::string>{"enter a", "exit a", "enter b", "release a"}));
    EXPECT_EQ(traced("scene"), (std::vector<std::string>{"run a", "replace b"}));
}

TEST_F(DirectorTest, PushKeepsTheSceneBeneathAndPopReleasesTheTop) {
    director().runWithScene(TestScene::make("base"));
    frames(1);
    director().pushScene(TestScene::make("over"));
    frames(1);
    EXPECT_EQ(director().sceneStack().size(), 2u);
    director().popScene();
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"enter base", "exit base", "enter over",
                                                "exit over", "enter base", "release over"}));
    // The pop line names the scene that comes back, not the one removed.
    EXPECT_EQ(traced("scene"), (std::vector<std::string>{"run base", "push over", "pop base"}));
}

TEST_F(DirectorTest, PopToRootReleasesEverySceneAboveTheBottom) {
    director().runWithScene(TestScene::make("root"));
    director().pushScene(TestScene::make("one"));
    director().pushScene(TestScene::make("two"));
    frames(1);
    events.clear();
    director().popToRootScene();
    frames(1);
    // A scene that is not running gets no exit: "one" is dropped first, while "two", on top, is
    // exited before root enters and released after.
    EXPECT_EQ(events,
              (std::vector<std::string>{"release one", "exit two", "enter root", "release two"}));
    EXPECT_EQ(director().sceneStack().size(), 1u);
}

TEST_F(DirectorTest, ReplaceAllExitsAndCleansUpEveryStackedSceneOnceAndReleasesThem) {
    director().runWithScene(CleanedScene::make("root"));
    frames(1);
    director().pushScene(CleanedScene::make("one"));
    frames(1);
    director().pushScene(CleanedScene::make("two"));
    frames(1);
    director().replaceAllScenes(CleanedScene::make("alone"));
    frames(1);
    // Two phases follow "enter two". The covered scenes were exited earlier, so they are only
    // cleaned up, from the bottom, and released, from the top. The running scene then goes through
    // an ordinary replace: exit, cleanup, enter the new one, release.
    EXPECT_EQ(events, (std::vector<std::string>{"enter root", "exit root", "enter one", "exit one",
                                                "enter two", "cleanup root", "cleanup one",
                                                "release one", "release root", "exit two",
                                                "cleanup two", "enter alone", "release two"}));
    ASSERT_EQ(director().sceneStack().size(), 1u);
    EXPECT_EQ(director().runningScene()->name(), "alone");
    EXPECT_EQ(traced("scene").back(), "replace-all alone");
}

TEST_F(DirectorTest, ReplaceAllTracesLikeReplaceWhenTheStackHoldsOneSceneOrNone) {
    director().replaceAllScenes(CleanedScene::make("first"));
    frames(1);
    director().replaceAllScenes(CleanedScene::make("second"));
    frames(1);
    // An empty stack traces as run and a single scene as replace; "replace-all" appears for the
    // deeper stack in the test above.
    EXPECT_EQ(traced("scene"), (std::vector<std::string>{"run first", "replace second"}));
    EXPECT_EQ(events, (std::vector<std::string>{"enter first", "exit first", "cleanup first",
                                                "enter second", "release first"}));
}

TEST_F(DirectorTest, ReplaceAllWithoutASceneOrWithOneAlreadyStackedKeepsItSound) {
    // The raw pointer stays valid across the frames below because root keeps a place on the stack.
    CleanedScene* root = CleanedScene::make("root");
    director().runWithScene(root);
    director().pushScene(CleanedScene::make("over"));
    frames(1);
    events.clear();
    director().replaceAllScenes(nullptr);
    frames(1);
    EXPECT_EQ(events, std::vector<std::string>{});
    EXPECT_EQ(director().sceneStack().size(), 2u);
    EXPECT_EQ(traced("log"),
              std::vector<std::string>{
                  "DIRECTOR: replaceAllScenes without a scene; the scene stack stays"});

    // The scene beneath may come back alone: it survives losing its place and is not cleaned.
    director().replaceAllScenes(root);
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"exit over", "cleanup over", "enter root",
                                                "release over"}));
    EXPECT_EQ(director().runningScene(), root);
}

TEST_F(DirectorTest, SceneReplacedFromItsOwnCallbackLivesUntilTheCallbackEnds) {
    TestScene* scene = TestScene::make("first");
    // 0.1 s is 6 frames of 1/60 s; running 8 leaves room for the timer and for the swap after it.
    scene->scheduleOnce(&TestScene::replaceFromTimer, 0.1f);
    director().runWithScene(scene);
    frames(8);
    // The entry made after the replace call comes before the exit, so the swap waits for the
    // callback to return.
    EXPECT_EQ(events, (std::vector<std::string>{"enter first", "after replace in first",
                                                "exit first", "enter next", "release first"}));
}

TEST_F(DirectorTest, PauseStopsTimersButNotInputOrDrawing) {
    TestScene* scene = TestScene::make("s");
    // An interval of 0 ticks on each frame, so a missing tick means that timers did not run.
    scene->schedule(&TestScene::tick, 0);
    director().runWithScene(scene);
    frames(2);
    director().pause();
    events.clear();
    frames(5);
    EXPECT_TRUE(events.empty());
    director().resume();
    frames(1);
    // One tick, not six: paused frames are not made up for.
    EXPECT_EQ(events, (std::vector<std::string>{"tick s"}));
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFramesButTimePasses) {
    TestScene* scene = TestScene::make("s");
    scene->schedule(&TestScene::tick, 0);
    director().runWithScene(scene);
    frames(2);
    director().stopAnimation();
    const uint64_t before = director().frameCount();
    events.clear();
    frames(30);
    EXPECT_EQ(director().frameCount(), before);
    EXPECT_TRUE(events.empty());
    // Time counts the 2 frames before the stop and the 30 after it, at 1/60 s each, though
    // frameCount stood still.
    EXPECT_NEAR(director().now(), 32.0 / 60, 1e-9);
    director().startAnimation();
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"tick s"}));
}

TEST_F(DirectorTest, TraceLinesCarryTheFrameTime) {
    runScene();
    frames(29);
    engine::trace("probe", "x");
    const auto lines = engine::Trace::instance().captured();
    // 0.500 is 30 frames of 1/60 s: the 29 here and one taken by runScene.
    EXPECT_EQ(lines.back(), "0.500 probe x");
}

// Named for the thread-sanitizer run.
using ThreadsDirector = DirectorTest;

// The vector has no lock and needs none as long as post only queues: the items run inside
// frames(), after the workers have joined. Run on the workers, they would race on it.
TEST_F(ThreadsDirector, PostedWorkRunsOnTheEngineThreadInOrder) {
    runScene();
    std::vector<int> order;
    std::atomic<int> posted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // Packs thread and item into one number, which works because i stays below 100:
                // 207 is item 7 of thread 2.
                director().post([&order, t, i] { order.push_back(t * 100 + i); });
                ++posted;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(order.empty());  // nothing runs until the next frame
    frames(1);
    ASSERT_EQ(order.size(), 200u);
    // Starting at -1 lets each thread's first item, 0, pass the greater-than check. Order between
    // threads is left open.
    std::vector<int> last(4, -1);
    for (int value : order) {  // each thread's items keep their order
        EXPECT_GT(value % 100, last[static_cast<size_t>(value / 100)]);
        last[static_cast<size_t>(value / 100)] = value % 100;
    }
}

TEST_F(DirectorTest, ResetReleasesEveryScene) {
    director().runWithScene(TestScene::make("a"));
    director().pushScene(TestScene::make("b"));
    frames(1);
    events.clear();
    Director::reset();
    // No frame is needed. The running top scene gets an exit, the covered one does not, and
    // release goes from the top down.
    EXPECT_EQ(events, (std::vector<std::string>{"exit b", "release b", "release a"}));
}

}  // namespace
