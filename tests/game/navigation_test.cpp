// Scene navigation: the facade over the director's scene stack, the transition kinds (the
// engine's transitions of the same numbers), the screens' factory convention, and what the
// back key does on each screen.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BackKey.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Assets.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneTransition.h"
#include "kit/ORPNavigation.h"
#include "support/EngineTest.h"

namespace {

// Drives scene changes through ORPNavigation and BackKey, then judges them by the director's scene
// stack and by the lines captured in the trace. Scene requests are followed by at least one
// stepped frame before the stack is read. Director, trace, audio engine and asset folder are
// shared singletons, so loops over several cases reset the director after each case, and the back
// key tests undo their registrations on teardown. Small layer classes stand in for real screens
// where a test needs a failing init, a key handler or a sign of destruction.
engine::Scene* namedScene(const std::string& name) {
    engine::Scene* scene = engine::Scene::create();
    scene->setName(name);
    return scene;
}

// Falls back to "(none)" so that a failed check prints a readable name instead of dereferencing
// null. During a transition the running scene is the transition itself, which bears the name of
// the scene it brings in.
std::string runningName() {
    const engine::Scene* running = engine::Director::instance().runningScene();
    return running ? running->name() : "(none)";
}

// Joins the names from the bottom of the stack to the top. The separator goes before each name but
// the first, so PlayArea_1 with PaintView pushed on it reads "PlayArea_1>PaintView".
std::string stackNames() {
    std::string names;
    for (const engine::Scene* scene : engine::Director::instance().sceneStack()) {
        names += (names.empty() ? "" : ">") + scene->name();
    }
    return names;
}

class NavigationTest : public enginetest::EngineTest {};

TEST_F(NavigationTest, PresentViewReplacesTheRunningSceneAtOnce) {
    runScene("SplashActivity");
    ORPNavigation::presentView(namedScene("HelloWorld"));
    frames(1);
    EXPECT_EQ(runningName(), "HelloWorld");
    EXPECT_EQ(stackNames(), "HelloWorld");
    // Comparing the whole list, with the entry left by runScene, also catches a surplus scene
    // change.
    EXPECT_EQ(traced("scene"),
              (std::vector<std::string>{"run SplashActivity", "replace HelloWorld"}));
}

TEST_F(NavigationTest, PushPopAndPopToRootWalkTheStack) {
    runScene("PlayArea_1");
    ORPNavigation::pushView(namedScene("PaintView"));
    frames(1);
    EXPECT_EQ(stackNames(), "PlayArea_1>PaintView");
    EXPECT_EQ(runningName(), "PaintView");
    ORPNavigation::popView();
    frames(1);
    EXPECT_EQ(stackNames(), "PlayArea_1");
    EXPECT_EQ(runningName(), "PlayArea_1");

    // No frame separates the two pushes, so both must be taken in one frame. The pop to the root
    // then has two levels to unwind, which a single popView would not manage.
    ORPNavigation::pushView(namedScene("A"));
    ORPNavigation::pushView(namedScene("B"));
    frames(1);
    ORPNavigation::popToRootView();
    frames(1);
    EXPECT_EQ(stackNames(), "PlayArea_1");
    EXPECT_EQ(runningName(), "PlayArea_1");
}

// The flags are read with no frame in between: each call has to take effect at once.
TEST_F(NavigationTest, PauseResumeAndEndDriveTheSceneLoop) {
    runScene();
    ORPNavigation::pause();
    EXPECT_TRUE(director().isPaused());
    ORPNavigation::resume();
    EXPECT_FALSE(director().isPaused());
    ORPNavigation::end();
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(NavigationTest, AKindOutsideTheEnumerationLeavesTheRunningScene) {
    // The last kind is 33, so 34 is the first number past the end; -1 lies just below the range
    // and 1000 far above it.
    for (const int kind : {34, -1, 1000}) {
        runScene("LevelScreen");
        // Started after runScene, so that its own "run" entry stays out and an empty list means
        // that nothing happened.
        engine::Trace::instance().startCapture();
        ORPNavigation::presentView(namedScene("StoryScene"), static_cast<ORPTransition>(kind),
                                   1.0f);
        frames(2);
        EXPECT_EQ(runningName(), "LevelScreen") << kind;
        EXPECT_TRUE(traced("scene").empty()) << kind;
        EXPECT_TRUE(traced("log").empty()) << kind;
        engine::Director::reset();
    }
}

TEST_F(NavigationTest, AValidKindPresentsTheEnginesTransitionOfThatNumber) {
    for (const ORPTransition kind :
         {ORPTransition::CrossFade, ORPTransition::PageTurn, ORPTransition::ZoomFlipVertical}) {
        SCOPED_TRACE(std::string(transitionName(kind)));
        runScene("LevelScreen");
        engine::Trace::instance().startCapture();
        engine::Scene* story = namedScene("StoryScene");
        ORPNavigation::presentView(story, kind, 0.5f);
        frames(1);
        // While the transition plays, the director runs a SceneTransition in place of the story,
        // hence the cast.
        const auto* transition =
            dynamic_cast<const engine::SceneTransition*>(director().runningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(static_cast<int>(transition->kind()), static_cast<int>(kind));
        EXPECT_EQ(transition->duration(), 0.5f);
        EXPECT_EQ(runningName(), "StoryScene") << "the transition carries its scene's name";
        // At 60 frames a second, 0.5 s takes 30 frames. One has passed already, so 31 more carry
        // the transition safely past its end.
        frames(31);
        // Compares pointers, because the name alone could not tell the story from the transition
        // that bears the same name.
        EXPECT_EQ(director().runningScene(), story);
        // The end of the transition must not log a second replacement; it shows only as "done" in
        // the transition lines.
        EXPECT_EQ(traced("scene"), std::vector<std::string>{"replace StoryScene"});
        EXPECT_EQ(
            traced("transition"),
            (std::vector<std::string>{std::string(transitionName(kind)) + " 0.5 s to StoryScene",
                                      "done StoryScene"}));
        EXPECT_TRUE(traced("log").empty());
        engine::Director::reset();
    }
}

// Outgoing and incoming scene would be the same object here, so the request has to be dropped
// before a transition is built.
TEST_F(NavigationTest, ATransitionToTheSceneOnScreenDoesNothing) {
    engine::Scene* level = runScene("LevelScreen");
    engine::Trace::instance().startCapture();
    ORPNavigation::presentView(level, ORPTransition::CrossFade, 1.0f);
    frames(2);
    EXPECT_EQ(director().runningScene(), level);
    EXPECT_TRUE(traced("scene").empty());
}

TEST_F(NavigationTest, TheThirtyFourKindsKeepTheirNumbersAndNames) {
    struct Case {
        ORPTransition kind;
        int value;
        const char* name;
    };
    // Pins sample numbers by hand. The loop below only proves that the two enumerations agree,
    // which would still hold if both were reordered together.
    const Case cases[] = {
        {ORPTransition::CrossFade, 0, "CrossFade"},
        {ORPTransition::JumpZoom, 9, "JumpZoom"},
        {ORPTransition::PageTurn, 14, "PageTurn"},
        {ORPTransition::WipeVertical, 21, "WipeVertical"},
        {ORPTransition::SlideInFromBottom, 24, "SlideInFromBottom"},
        {ORPTransition::TurnOffTiles, 30, "TurnOffTiles"},
        {ORPTransition::ZoomFlipVertical, 33, "ZoomFlipVertical"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.kind), c.value) << c.name;
        EXPECT_EQ(transitionName(c.kind), c.name);
    }
    for (int kind = 0; kind < kORPTransitionCount; ++kind) {
        EXPECT_EQ(transitionName(static_cast<ORPTransition>(kind)),
                  engine::transitionKindName(static_cast<engine::TransitionKind>(kind)))
            << "kind " << kind << " is the engine's transition of that number";
    }
    // A set drops duplicates, so its size equals the count only if the names all differ. It holds
    // views, not copies, so the names must outlive it.
    std::set<std::string_view> names;
    for (int kind = 0; kind < kORPTransitionCount; ++kind) {
        names.insert(transitionName(static_cast<ORPTransition>(kind)));
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kORPTransitionCount));
    // One empty name would still count as distinct, so it is ruled out separately.
    EXPECT_FALSE(names.contains(""));
}

// A screen following the factory convention; init fails when asked to.
class ConventionScreen : public engine::Layer {
public:
    // Static because create() takes no arguments and runs init itself, which leaves no instance to
    // configure beforehand. The value outlives a test, so whoever sets it must set it back.
    static inline bool failInit = false;
    static ConventionScreen* create() { return engine::makeAutoreleased<ConventionScreen>(); }
    static engine::Scene* scene() { return ORPScreenScene<ConventionScreen>("HelloWorld"); }
    // When failure is asked for, the && stops before Layer::init runs.
    bool init() override { return !failInit && Layer::init(); }
};

TEST_F(NavigationTest, AScreensSceneCarriesItsClassNameAndItsLayer) {
    runScene("SplashActivity");
    engine::Scene* scene = ConventionScreen::scene();
    ASSERT_EQ(scene->childCount(), 1u);
    EXPECT_NE(dynamic_cast<ConventionScreen*>(scene->children().front()), nullptr);
    ORPNavigation::presentView(scene);
    frames(1);
    EXPECT_EQ(traced("scene").back(), "replace HelloWorld");

    // With init failing, create() yields null, yet scene() still returns a scene, only without a
    // child.
    ConventionScreen::failInit = true;
    EXPECT_EQ(ConventionScreen::create(), nullptr);
    EXPECT_EQ(ConventionScreen::scene()->childCount(), 0u) << "a failed init adds nothing";
    ConventionScreen::failInit = false;
}

// The back key's table, checked through what each screen's press leaves in the trace.
class BackKeyTest : public enginetest::EngineTest {
protected:
    // Registers factories rather than finished scenes, so that each press gets a fresh destination
    // even after the director was reset. The asset folder points at the fixtures, where the
    // looping tone is looked up.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Assets::instance().setUserDirectory(ZUV_SOURCE_DIR "/tests/fixtures/audio");
        setBackKeyScenes([] { return namedScene("HelloWorld"); },
                         [] { return namedScene("LevelScreen"); });
    }
    // Takes back what SetUp registered globally before the base class cleans up, so that later
    // tests find neither these scenes nor this folder.
    void TearDown() override {
        setBackKeyScenes(nullptr, nullptr);
        engine::AudioEngine::instance().shutdown();
        engine::Assets::instance().setUserDirectory({});
        EngineTest::TearDown();
    }

    // What the trace shows of a press, without time stamps.
    std::vector<std::string> pressTrace() const {
        // Keeps the captured order across the four kinds, which separate traced() calls per kind
        // would lose. Text up to the first space is the time stamp: "0.017 scene replace
        // HelloWorld" becomes "scene replace HelloWorld".
        std::vector<std::string> lines;
        for (const std::string& line : engine::Trace::instance().captured()) {
            const std::string event = line.substr(line.find(' ') + 1);
            for (const char* kind : {"log ", "java ", "effect ", "scene "}) {
                // rfind from position 0 can match only at the start, so a kind mentioned later in
                // a line does not count.
                if (event.rfind(kind, 0) == 0) lines.push_back(event);
            }
        }
        return lines;
    }
};

TEST_F(BackKeyTest, EachScreenDoesWhatItsRowSays) {
    const std::vector<std::string> tellsTheHost = {
        "log Open Web View......", "java com/tobrinex/zuvinoparlet/zuvinoparlet.getInstance",
        "log Back Key Click"};
    // Takes the list by value, so the splash row still gets tellsTheHost without the stop line.
    auto withStop = [](std::vector<std::string> lines) {
        lines.insert(lines.begin(), "effect stop-all");
        return lines;
    };
    struct Case {
        const char* name;
        BackKeyScreen screen;
        std::vector<std::string> traced;
        std::string runningAfter;
    };
    // Each screen runs alone on the stack here, so even the paint view logs a plain "replace".
    const Case cases[] = {
        {"SplashActivity", BackKeyScreen::Splash, tellsTheHost, "SplashActivity"},
        {"HelloWorld", BackKeyScreen::Home, withStop(tellsTheHost), "HelloWorld"},
        {"LevelScreen",
         BackKeyScreen::LevelScreen,
         {"effect stop-all", "scene replace HelloWorld"},
         "HelloWorld"},
        {"StoryScene",
         BackKeyScreen::Story,
         {"effect stop-all", "scene replace LevelScreen"},
         "LevelScreen"},
        {"PlayArea_1",
         BackKeyScreen::PlayArea,
         {"effect stop-all", "scene replace LevelScreen"},
         "LevelScreen"},
        {"PaintView",
         BackKeyScreen::PaintView,
         {"effect stop-all", "scene replace LevelScreen"},
         "LevelScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runScene(c.name);
        // A looping effect cannot run out by itself, so its absence later proves that the press
        // stopped it. It starts before the capture to keep its own line out of the comparison.
        const uint32_t loop = engine::AudioEngine::instance().playEffect("tone.m4a", true);
        engine::Trace::instance().startCapture();
        BackKey(c.screen);
        frames(1);
        EXPECT_EQ(pressTrace(), c.traced);
        EXPECT_EQ(runningName(), c.runningAfter);
        EXPECT_EQ(engine::AudioEngine::instance().hasEffect(loop),
                  c.screen == BackKeyScreen::Splash)
            << "only the splash keeps its effects";
        // The splash row leaves the loop playing, so it is stopped before the next row starts
        // another.
        engine::AudioEngine::instance().stopAllEffects();
        engine::Director::reset();
    }
}

// A paint view that hands its back key to the table, as the screen does.
class BackKeyLayer : public engine::Layer {
public:
    static BackKeyLayer* create() { return engine::makeAutoreleased<BackKeyLayer>(); }
    bool init() override {
        if (!Layer::init()) return false;
        // Enables key events on the layer, so that the back key queued at the director reaches
        // keyBackClicked.
        setKeyEventsEnabled(true);
        return true;
    }
    void keyBackClicked() override { BackKey(BackKeyScreen::PaintView); }
};

// The treatment room's layer, which says when it is destroyed.
class RoomLayer : public engine::Layer {
public:
    // The flag is handed over after construction, and only if a layer was made.
    static RoomLayer* create(bool* destroyed) {
        RoomLayer* layer = engine::makeAutoreleased<RoomLayer>();
        if (layer) layer->destroyed_ = destroyed;
        return layer;
    }
    ~RoomLayer() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    // Not owned. It points to a variable of the test, which must outlive the layer; while it is
    // null, the destructor reports nothing.
    bool* destroyed_ = nullptr;
};

// Leaving a pushed view has to empty the whole stack. Replacing only the top would leave
// PlayArea_1 paused under LevelScreen and its layer alive, which the flag would reveal.
TEST_F(BackKeyTest, BackInThePaintViewLeavesTheLevelScreenAloneAndReleasesTheRoomBeneath) {
    bool roomDestroyed = false;
    engine::Scene* room = runScene("PlayArea_1");
    room->addChild(RoomLayer::create(&roomDestroyed));
    engine::Scene* paint = namedScene("PaintView");
    paint->addChild(BackKeyLayer::create());
    ORPNavigation::pushView(paint);
    frames(1);
    director().queueBackKey();
    frames(2);
    EXPECT_EQ(stackNames(), "LevelScreen");
    EXPECT_EQ(runningName(), "LevelScreen");
    EXPECT_TRUE(roomDestroyed) << "the room paused beneath the paint view must not stay alive";
    EXPECT_EQ(traced("scene").back(), "replace-all LevelScreen");
}

TEST_F(BackKeyTest, BackKeepsTheScreenWhenNoDestinationIsRegistered) {
    // Overwrites the factories that SetUp registered.
    setBackKeyScenes(nullptr, nullptr);
    runScene("StoryScene");
    BackKey(BackKeyScreen::Story);
    frames(1);
    EXPECT_EQ(runningName(), "StoryScene");
    EXPECT_EQ(traced("log"), std::vector<std::string>{
                                 "BACK: no level screen scene is registered; the screen stays"});
}

}  // namespace
