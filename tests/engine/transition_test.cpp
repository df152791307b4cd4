// Scene transitions: every kind from the outgoing picture to the incoming one on the
// director's clock, the order of exits and enters around them, what they release, and how a
// change asked for during one, touches and a pause are handled.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/action/Move.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneTransition.h"
#include "support/EngineTest.h"
#include "support/GlSideBySide.h"
#include "support/ImageDifference.h"

namespace {
using namespace engine;

// A small window keeps 34 transitions of 60 frames quick; 48 x 64 still holds the 12 x 16
// tiles as whole pixels.
constexpr Size kWindow{48, 64};
// Two of these four colours always differ by at least 170 in some channel, as green and blue do in
// the last one (60 against 230). Even an even blend of two is then about 85 away from either, far
// past the 16 that the middle-of-transition checks ask for.
constexpr Color4B kRed{220, 30, 30, 255};
constexpr Color4B kGreen{30, 200, 60, 255};
constexpr Color4B kBlue{40, 60, 230, 255};
constexpr Color4B kYellow{240, 220, 40, 255};

// A scene of two colours split down the middle (or across it), which says in the trace when
// it enters and exits and in a flag when it is destroyed.
class TwoToneScene : public Scene {
public:
    // The arguments go on to the five-argument init below. The result is autoreleased, so a test
    // holds a bare pointer that is good only while the director, a transition or a parent keeps
    // the scene.
    static TwoToneScene* create(const std::string& name, Color4B first, Color4B second, bool across,
                                bool* destroyed = nullptr) {
        return makeAutoreleased<TwoToneScene>(name, first, second, across, destroyed);
    }
    using Scene::init;
    // This overload would hide the base class's init, which the using declaration above keeps
    // visible.
    bool init(const std::string& name, Color4B first, Color4B second, bool across,
              bool* destroyed) {
        if (!Scene::init()) return false;
        setName(name);
        destroyed_ = destroyed;
        // The size is read only after Scene::init has succeeded, and the colour layers are cut to
        // it, so the design resolution has to be set before a scene is made.
        const Size size = contentSize();
        // The first colour fills the whole scene and the second is added after it, to cover one
        // half.
        addChild(LayerColor::create(first, size.width, size.height));
        LayerColor* half = across ? LayerColor::create(second, size.width, size.height / 2)
                                  : LayerColor::create(second, size.width / 2, size.height);
        // Scene coordinates run upwards, so the across half is the upper one. In the 48 x 64
        // window it is 48 x 32 at (0, 32), and the side half is 24 x 64 at (24, 0). Pixel probes
        // count y from the top and find the upper half at y 0 to 31.
        half->setPosition(across ? Point{0, size.height / 2} : Point{size.width / 2, 0});
        addChild(half);
        return true;
    }
    ~TwoToneScene() override {
        // The flag belongs to the test and must outlive the scene. Without one, the destruction
        // goes unreported.
        if (destroyed_) *destroyed_ = true;
    }
    void onEnter() override {
        Scene::onEnter();
        // The line is written after the base class has entered, while the exit line below comes
        // before the base class exits. Tests compare these lines in order, so moving either call
        // can change what they see.
        trace("life", name() + " enter");
    }
    void onExit() override {
        trace("life", name() + " exit");
        Scene::onExit();
    }

private:
    bool* destroyed_ = nullptr;
};

using enginetest::maxDifference;

// Each pixel of the picture against mix(a, b) = a·(1-t) + b·t.
int maxDifferenceFromMix(const Image& picture, const Image& a, const Image& b, double t) {
    // Gives the largest error of any pixel in red, green or blue; alpha is left out. The loops
    // follow the size of picture, so a and b must be at least as large.
    int most = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Color4B p = picture.pixel(x, y), u = a.pixel(x, y), v = b.pixel(x, y);
            const auto mix = [t](int from, int to) {
                // The exact mix is rounded once per channel. From 220 to 40 at t 0.25 it is 165 +
                // 10 = 175.
                return static_cast<int>(std::lround(from * (1 - t) + to * t));
            };
            most = std::max({most, std::abs(p.r - mix(u.r, v.r)), std::abs(p.g - mix(u.g, v.g)),
                             std::abs(p.b - mix(u.b, v.b))});
        }
    }
    return most;
}

// Each test gets a director with the small window and a software renderer already set, and steps
// time by hand with frames(). A change of scene takes effect on the next frame, which is why so
// many counts below have one frame more than the time they stand for.
class TransitionTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base fixture is set up first, since prepare() changes the director's settings on top
        // of it.
        prepare();
    }
    // After a Director::reset() too: the small window and the renderer.
    void prepare() {
        // Scenes take their size from the window, so this has to come before outgoing() or
        // incoming() is called.
        director().setDesignResolution(kWindow, ResolutionPolicy::NoBorder);
        director().setRenderer(&renderer);
    }
    // The outgoing scene is split left and right and the incoming one top and bottom. Each quarter
    // of the window therefore pairs a different two colours: red with yellow at the top left,
    // green with yellow at the top right, red with blue and green with blue below. One pixel tells
    // both which scene is seen and which part of it.
    TwoToneScene* outgoing(bool* destroyed = nullptr) {
        return TwoToneScene::create("Out", kRed, kGreen, false, destroyed);
    }
    TwoToneScene* incoming(bool* destroyed = nullptr) {
        return TwoToneScene::create("In", kBlue, kYellow, true, destroyed);
    }
    // The picture is returned by value, so a test can keep several and compare them after later
    // frames are drawn.
    Image frame() { return renderer.screen(); }

    // The director is given only a pointer to this, so a test that sets another renderer has to
    // put this one back before its own goes away.
    Renderer renderer;
};

// The parameter is the number of a TransitionKind, cast back in each test.
class EveryKind : public TransitionTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryKind, RunsFromTheOutgoingToTheIncomingPictureOnTheClock) {
    const auto kind = static_cast<TransitionKind>(GetParam());
    const std::string kindName(transitionKindName(kind));
    bool outDestroyed = false;
    director().runWithScene(outgoing(&outDestroyed));
    frames(1);
    const Image outAlone = frame();
    // Capturing starts once the outgoing scene is on screen, so its own enter line is not among
    // those expected at the end.
    Trace::instance().startCapture();

    TwoToneScene* in = incoming();
    SceneTransition* transition = SceneTransition::create(kind, 1.0f, in);
    ASSERT_NE(transition, nullptr);
    // The callback writes to the same channel as the scenes, which lets one list check its place
    // after the exit and the enter.
    transition->setDidFinish([](Scene* scene) { trace("life", scene->name() + " did-finish"); });
    director().replaceScene(transition);
    frames(1);  // the change lands
    ASSERT_EQ(director().runningScene(), transition);
    EXPECT_EQ(transition->progress(), 0.0f);
    EXPECT_TRUE(in->isRunning()) << "the incoming scene runs during the transition";
    const Image atStart = frame();
    // The clock gives 60 frames a second, so 30 of them are half of the one second asked for.
    frames(30);
    EXPECT_EQ(transition->progress(), 0.5f);
    const Image half = frame();
    frames(30);
    EXPECT_TRUE(transition->isDone());
    EXPECT_EQ(director().runningScene(), transition) << "the end lands at the next frame";
    const Image atEnd = frame();
    // Reaching progress 1 does not hand over by itself. The transition stays the running scene for
    // the frame that shows its end, and this further frame puts the incoming scene in its place.
    frames(1);
    EXPECT_EQ(director().runningScene(), in);
    const Image inAlone = frame();

    EXPECT_EQ(maxDifference(atStart, outAlone), 0) << "progress 0 shows the outgoing scene";
    EXPECT_EQ(maxDifference(atEnd, inAlone), 0) << "progress 1 shows the incoming scene";
    EXPECT_GT(maxDifference(half, atStart), 16) << "the middle is neither end";
    EXPECT_GT(maxDifference(half, atEnd), 16) << "the middle is neither end";
    EXPECT_TRUE(outDestroyed) << "the outgoing scene is released with the transition";
    // The incoming scene enters once, when the transition starts. A second enter or an exit at the
    // hand-over would show as an extra line here.
    EXPECT_EQ(traced("life"), (std::vector<std::string>{"Out exit", "In enter", "In did-finish"}));
    // The change is logged under the name of the incoming scene, not as a transition.
    EXPECT_EQ(traced("scene"), std::vector<std::string>{"replace In"});
    EXPECT_EQ(traced("transition"), (std::vector<std::string>{kindName + " 1 s to In", "done In"}));
}

// The scene pictures go through the renderer's own targets at its scale, so the GPU renderer
// shows the same frames as the software one at the phone's two pixels a point.
TEST_P(EveryKind, TheGpuRendererDrawsTheSameFrames) {
    gltest::GpuRenderer gpu;
    GLTEST_START_OR_SKIP(gpu);
    // At two pixels a point the 48 x 64 window is drawn as 96 x 128 pixels.
    director().setContentScale(2);
    director().runWithScene(outgoing());
    frames(1);
    director().replaceScene(
        SceneTransition::create(static_cast<TransitionKind>(GetParam()), 1.0f, incoming()));
    // It starts at -1 because the first step only lands the change: steps of 1, 15 and 15 give 0,
    // 15 and 30 frames, or progress 0, 0.25 and 0.5.
    int elapsed = -1;  // frames after the change landed
    for (const int step : {1, 15, 15}) {
        frames(step);
        elapsed += step;
        SCOPED_TRACE(testing::Message() << elapsed << " frames in");
        EXPECT_TRUE(gltest::matchesReference(frameDrawnBy(renderer), frameDrawnBy(*gpu)));
    }
    // The GPU renderer is a local and ends with this test, so the director must not be left
    // pointing at it.
    director().setRenderer(&renderer);
}

// The range stops before kTransitionKindCount, so a kind added within the count is tested without
// a change here.
INSTANTIATE_TEST_SUITE_P(Transitions, EveryKind, ::testing::Range(0, kTransitionKindCount),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants each to be different, so the kinds' names have to
                             // keep to that.
                             return std::string(
                                 transitionKindName(static_cast<TransitionKind>(param.param)));
                         });

// Where each picture lies part way, probed at pixels (top-left origin) of the small window:
// the outgoing picture is red left of x 24 and green right of it, the incoming one yellow
// above y 32 and blue below.
TEST_F(TransitionTest, PartWayEachPictureLiesWhereItsKindPutsIt) {
    constexpr Color4B kBlack{0, 0, 0, 255};
    struct Probe {
        int x, y;
        Color4B colour;
    };
    struct Case {
        TransitionKind kind;
        int frames;  // after the frame the change lands
        std::vector<Probe> probes;
    };
    // Half way through SlideInFromLeft both pictures have moved 24 pixels right, so x 40 shows the
    // outgoing picture's x 16, which is red. MoveInFromLeft moves only the incoming one, so x 40
    // stays green. In MoveInFromTop the incoming picture is still 32 pixels too high, and its blue
    // lower half fills the top of the window. The clockwise radial wipe has swept only the top
    // right quarter after 15 frames.
    const Case cases[] = {
        {TransitionKind::Wipe, 30, {{6, 10, kYellow}, {40, 10, kGreen}}},
        {TransitionKind::WipeHorizontal, 30, {{6, 10, kRed}, {40, 10, kYellow}}},
        {TransitionKind::WipeVertical, 30, {{6, 50, kRed}, {6, 10, kYellow}}},
        {TransitionKind::WipeInOut, 30, {{24, 40, kBlue}, {2, 2, kRed}, {45, 60, kGreen}}},
        {TransitionKind::WipeOutIn, 30, {{30, 40, kGreen}, {2, 2, kYellow}, {45, 60, kBlue}}},
        {TransitionKind::WipeRadialClockwise, 30, {{40, 10, kYellow}, {6, 10, kRed}}},
        {TransitionKind::WipeRadialCounterClockwise, 30, {{6, 10, kYellow}, {40, 10, kGreen}}},
        {TransitionKind::WipeRadialClockwise, 15, {{40, 10, kYellow}, {40, 50, kGreen}}},
        {TransitionKind::MoveInFromLeft, 30, {{6, 10, kYellow}, {40, 10, kGreen}}},
        {TransitionKind::MoveInFromRight, 30, {{40, 10, kYellow}, {6, 10, kRed}}},
        {TransitionKind::MoveInFromTop, 30, {{6, 10, kBlue}, {40, 50, kGreen}}},
        {TransitionKind::MoveInFromBottom, 30, {{6, 50, kYellow}, {40, 10, kGreen}}},
        {TransitionKind::SlideInFromLeft, 30, {{6, 10, kYellow}, {40, 10, kRed}}},
        {TransitionKind::SlideInFromRight, 30, {{40, 10, kYellow}, {6, 10, kGreen}}},
        {TransitionKind::SlideInFromBottom, 30, {{6, 50, kYellow}, {6, 10, kRed}}},
        {TransitionKind::FlipHorizontal, 15, {{2, 10, kBlack}, {20, 10, kRed}, {30, 10, kGreen}}},
        // Three quarters through, the incoming picture's top edge is nearest the eye (off the
        // window) and its bottom edge farthest (seen short of the window's bottom).
        {TransitionKind::FlipVertical, 45, {{12, 60, kBlack}, {12, 20, kYellow}, {12, 40, kBlue}}},
        {TransitionKind::FadeThroughBlack, 30, {{6, 10, kBlack}, {40, 50, kBlack}}},
        {TransitionKind::TilesFadeTopRight, 30, {{1, 62, kBlue}, {46, 1, kGreen}}},
        {TransitionKind::TilesFadeBottomLeft, 30, {{46, 1, kYellow}, {1, 62, kRed}}},
        {TransitionKind::RowsFadeDown, 30, {{6, 1, kYellow}, {6, 62, kRed}}},
        {TransitionKind::RowsFadeUp, 30, {{6, 62, kBlue}, {6, 1, kRed}}},
        // Half way the turned part of the page lies over the left, its back up: the outgoing
        // picture's right side, mirrored and dimmed.
        {TransitionKind::PageTurn, 30, {{1, 62, {22, 149, 45, 255}}, {46, 1, kYellow}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(transitionKindName(c.kind)) + " after " +
                     std::to_string(c.frames));
        director().runWithScene(outgoing());
        frames(1);
        director().replaceScene(SceneTransition::create(c.kind, 1.0f, incoming()));
        // The extra frame lands the change, so a case of 30 frames is seen at progress 0.5 and one
        // of 45 at 0.75.
        frames(1 + c.frames);
        const Image picture = frame();
        for (const Probe& probe : c.probes) {
            const Color4B seen = picture.pixel(probe.x, probe.y);
            // The match is exact, so a probe has to sit clear of edges and blended pixels. The
            // casts to int make the channels print as numbers, where a byte would print as a
            // character.
            EXPECT_EQ(seen, probe.colour)
                << "at " << probe.x << "," << probe.y << ": " << int{seen.r} << " " << int{seen.g}
                << " " << int{seen.b};
        }
        // Every case starts from an empty director. The reset also drops the window and the
        // renderer, so prepare() must follow before the next scenes are made.
        Director::reset();
        prepare();
    }
}

// The two fades are mixes of what they join: the pictures, or a picture and black.
TEST_F(TransitionTest, TheFadesMixTheirPictures) {
    struct Case {
        TransitionKind kind;
        int frames;
        bool towardsBlack;  // mix the outgoing picture with black instead of the incoming
        double share;       // of the second picture
    };
    // A cross fade's share is its progress: 15 frames of 60 give 0.25, and red under yellow
    // becomes 225, 78, 33. The fade through black spends its first half going dark, so its share
    // runs twice as fast: 0.5 after 15 frames and 1 after 30.
    const Case cases[] = {
        {TransitionKind::CrossFade, 30, false, 0.5},
        {TransitionKind::CrossFade, 15, false, 0.25},
        {TransitionKind::FadeThroughBlack, 15, true, 0.5},
        {TransitionKind::FadeThroughBlack, 30, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(transitionKindName(c.kind)) + " after " +
                     std::to_string(c.frames));
        director().runWithScene(outgoing());
        frames(1);
        const Image outAlone = frame();
        TwoToneScene* in = incoming();
        director().replaceScene(SceneTransition::create(c.kind, 1.0f, in));
        frames(1 + c.frames);
        // This has to be taken before the incoming scene is drawn alone below, since that drawing
        // replaces what the renderer's screen holds.
        const Image mixed = frame();
        Image second(outAlone.width(), outAlone.height());
        if (c.towardsBlack) {
            second.fill(Renderer::kSceneClearColor);
        } else {
            // The scene is drawn straight to the renderer, without a director frame, so the clock
            // stands still. The pointer is still good because the transition is only part way and
            // holds its incoming scene.
            renderer.beginScene();  // the incoming scene drawn alone
            in->visit(renderer, AffineTransform::identity());
            renderer.endScene();
            second = frame();
        }
        // The allowance of 2 leaves room for rounding in the renderer's own blending, which the
        // exact mix does not share.
        EXPECT_LE(maxDifferenceFromMix(mixed, outAlone, second, c.share), 2);
        Director::reset();
        prepare();
    }
}

// The window records its screen draws and draws them in bands on threads, skipping frames it
// already shows: the pictures pushed as targets must still be drawn before they are read.
TEST_F(TransitionTest, RecordedBandedScreensShowWhatAPlainOneShows) {
    // Returns the pictures after 15, 30 and 45 frames of the transition, drawn either by the plain
    // renderer or by the recording one.
    const auto halfway = [this](TransitionKind kind, bool recorded) {
        Renderer banded;
        banded.setDrawThreads(3);
        banded.setSkipsUnchangedFrames(true);
        Renderer& drawing = recorded ? banded : renderer;
        director().setRenderer(&drawing);
        director().runWithScene(outgoing());
        frames(1);
        director().replaceScene(SceneTransition::create(kind, 1, incoming()));
        std::vector<Image> pictures;
        for (int i = 0; i < 3; ++i) {
            // The first step has one frame more, to land the change.
            frames(i == 0 ? 16 : 15);
            pictures.push_back(drawing.screen());
        }
        // The reset and prepare() come before the return because the director still points at the
        // banded renderer, which is destroyed as the lambda ends.
        Director::reset();
        prepare();
        return pictures;
    };
    for (const TransitionKind kind : {TransitionKind::CrossFade, TransitionKind::PageTurn,
                                      TransitionKind::WipeRadialClockwise}) {
        SCOPED_TRACE(std::string(transitionKindName(kind)));
        const std::vector<Image> plain = halfway(kind, false);
        const std::vector<Image> banded = halfway(kind, true);
        for (size_t i = 0; i < plain.size(); ++i)
            EXPECT_EQ(maxDifference(plain[i], banded[i]), 0) << "at " << (i + 1) * 15 << " frames";
    }
}

TEST_F(TransitionTest, TurnOffTilesRepeatsItsOrderForASeed) {
    const auto halfway = [this](uint32_t seed) {
        // The seed is set before anything is built, so each run draws the same numbers from the
        // same start.
        Random::instance().seed(seed);
        director().runWithScene(outgoing());
        frames(1);
        director().replaceScene(
            SceneTransition::create(TransitionKind::TurnOffTiles, 1, incoming()));
        // One frame lands the change and 30 bring it half way, when some tiles are off and others
        // are not, so the order shows in the picture.
        frames(31);
        Image picture = frame();
        Director::reset();
        prepare();
        return picture;
    };
    const Image first = halfway(5);
    EXPECT_EQ(maxDifference(first, halfway(5)), 0);
    EXPECT_GT(maxDifference(first, halfway(6)), 0) << "another seed, another order";
}

TEST_F(TransitionTest, ADurationThatCannotBeWaitedOutEndsAtOnce) {
    // Zero, negative, not-a-number and infinite durations are all stored as 0. The equality check
    // below would fail on a NaN that was let through, as NaN equals nothing.
    for (const float seconds : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(seconds);
        director().runWithScene(outgoing());
        frames(1);
        TwoToneScene* in = incoming();
        SceneTransition* transition =
            SceneTransition::create(TransitionKind::CrossFade, seconds, in);
        EXPECT_EQ(transition->duration(), 0.0f);
        director().replaceScene(transition);
        // No second is waited out: within three frames the change has landed and the incoming
        // scene has taken over.
        frames(3);
        EXPECT_EQ(director().runningScene(), in);
        Director::reset();
        prepare();
    }
}

TEST_F(TransitionTest, AMissingSceneOrKindMakesNoTransition) {
    // Kinds run from 0 to kTransitionKindCount - 1, so the checks below try the first number past
    // each end. The caller gets null and has to check for it before using the result.
    EXPECT_EQ(SceneTransition::create(TransitionKind::CrossFade, 1, nullptr), nullptr);
    EXPECT_EQ(
        SceneTransition::create(static_cast<TransitionKind>(kTransitionKindCount), 1, incoming()),
        nullptr);
    EXPECT_EQ(SceneTransition::create(static_cast<TransitionKind>(-1), 1, incoming()), nullptr);
}

TEST_F(TransitionTest, APausedDirectorHoldsTheTransition) {
    director().runWithScene(outgoing());
    frames(1);
    SceneTransition* transition = SceneTransition::create(TransitionKind::Wipe, 1, incoming());
    director().replaceScene(transition);
    // One frame to land and 15 on the clock make 0.25. The 40 paused frames add nothing, and 15
    // more after the resume make exactly 0.5.
    frames(16);
    director().pause();
    frames(40);
    EXPECT_EQ(transition->progress(), 0.25f);
    director().resume();
    frames(15);
    EXPECT_EQ(transition->progress(), 0.5f);
}

// A new transition asked for during one starts from the first one's incoming scene, which
// the first never hands over as finished.
TEST_F(TransitionTest, ATransitionDuringAnotherStartsFromItsIncomingScene) {
    bool outDestroyed = false, inDestroyed = false;
    director().runWithScene(outgoing(&outDestroyed));
    frames(1);
    TwoToneScene* in = incoming(&inDestroyed);
    director().replaceScene(SceneTransition::create(TransitionKind::CrossFade, 1, in));
    frames(30);
    // The first transition has already landed, so its own exit and enter lines fall before the
    // capture. What is left shows only what the second one causes.
    Trace::instance().startCapture();
    TwoToneScene* third = TwoToneScene::create("Third", kGreen, kBlue, false);
    SceneTransition* second = SceneTransition::create(TransitionKind::SlideInFromLeft, 0.5f, third);
    director().replaceScene(second);
    frames(1);
    EXPECT_EQ(director().runningScene(), second);
    // The second transition takes the scene itself and not the first transition as its outgoing
    // side, so transitions do not nest.
    EXPECT_EQ(second->outgoing(), in);
    EXPECT_TRUE(outDestroyed) << "the first transition and its outgoing scene are gone";
    // The scene has exited although its picture is still shown as the outgoing one.
    EXPECT_FALSE(in->isRunning());
    // Half a second is 30 frames, and one more hands over to the third scene.
    frames(31);
    EXPECT_EQ(director().runningScene(), third);
    EXPECT_TRUE(inDestroyed);
    EXPECT_EQ(traced("life"), (std::vector<std::string>{"In exit", "Third enter"}));
    EXPECT_EQ(traced("scene"), std::vector<std::string>{"replace Third"});
    EXPECT_EQ(traced("transition"),
              (std::vector<std::string>{"SlideInFromLeft 0.5 s to Third", "done Third"}))
        << "the first transition never reports done";
}

// Pushed through a transition, the covered scene waits beneath with its actions, as after
// a plain push, and comes back on the pop.
TEST_F(TransitionTest, APushedTransitionLeavesTheCoveredSceneStacked) {
    TwoToneScene* beneath = outgoing();
    director().runWithScene(beneath);
    frames(1);
    Node* mover = Node::create();
    beneath->addChild(mover);
    // Ten seconds is far longer than the test runs, so the action can only be gone if something
    // removed it.
    mover->runAction(MoveBy::create(10, {10, 0}));
    TwoToneScene* in = incoming();
    director().pushScene(SceneTransition::create(TransitionKind::ShrinkGrow, 0.5f, in));
    // One frame lands the push, 30 run the half second and one hands over.
    frames(32);
    // The transition's place on the stack has gone to its incoming scene, so a single pop leads
    // back to the covered one.
    EXPECT_EQ(director().sceneStack(), (std::vector<Scene*>{beneath, in}));
    EXPECT_EQ(director().runningScene(), in);
    EXPECT_FALSE(beneath->isRunning());
    director().popScene();
    frames(2);
    EXPECT_EQ(director().runningScene(), beneath);
    EXPECT_EQ(mover->runningActionCount(), 1u) << "covered, not cleaned up";
}

TEST_F(TransitionTest, APushDuringATransitionCoversItsIncomingScene) {
    bool outDestroyed = false;
    director().runWithScene(outgoing(&outDestroyed));
    frames(1);
    TwoToneScene* in = incoming();
    director().replaceScene(SceneTransition::create(TransitionKind::PageTurn, 1, in));
    frames(20);
    TwoToneScene* pushed = TwoToneScene::create("Pushed", kYellow, kRed, true);
    director().pushScene(pushed);
    frames(1);
    // The unfinished transition is not kept beneath the pushed scene. Its incoming scene takes its
    // place, so the later pop returns to that scene and not to a half-turned page.
    EXPECT_EQ(director().sceneStack(), (std::vector<Scene*>{in, pushed}));
    EXPECT_EQ(director().runningScene(), pushed);
    EXPECT_FALSE(in->isRunning()) << "covered, so exited";
    // The outgoing scene goes with the dropped transition, without waiting for the rest of the
    // second.
    EXPECT_TRUE(outDestroyed);
    EXPECT_FALSE(director().isInTransition());
    director().popScene();
    frames(1);
    EXPECT_EQ(director().runningScene(), in);
    EXPECT_TRUE(in->isRunning());
}

TEST_F(TransitionTest, APopDuringATransitionLeavesTheSceneBeneath) {
    bool outDestroyed = false, inDestroyed = false;
    TwoToneScene* root = TwoToneScene::create("Root", kGreen, kYellow, true);
    director().runWithScene(root);
    frames(1);
    director().pushScene(outgoing(&outDestroyed));
    frames(1);
    // This replaces only the top of the stack, so the root scene stays beneath the transition.
    director().replaceScene(
        SceneTransition::create(TransitionKind::RotoZoom, 1, incoming(&inDestroyed)));
    frames(10);
    Trace::instance().startCapture();
    director().popScene();
    frames(1);
    // A pop takes the transition off together with both its scenes; the incoming one is not left
    // on the stack.
    EXPECT_EQ(director().sceneStack(), std::vector<Scene*>{root});
    EXPECT_EQ(director().runningScene(), root);
    EXPECT_TRUE(outDestroyed);
    EXPECT_TRUE(inDestroyed);
    // The outgoing scene exited when the transition landed, before the capture, and does not exit
    // a second time.
    EXPECT_EQ(traced("life"), (std::vector<std::string>{"In exit", "Root enter"}));
}

// Counts what a layer is handed.
class CountingLayer : public Layer {
public:
    static CountingLayer* create() { return makeAutoreleased<CountingLayer>(); }
    bool init() override {
        if (!Layer::init()) return false;
        // The layer has to ask for touches, or its counts would stay at 0 whatever the director
        // passed on.
        setTouchEnabled(true);
        return true;
    }
    // Each counter goes up once a call, however many touches the set holds.
    void touchesBegan(const TouchSet&, Event*) override { ++began; }
    void touchesEnded(const TouchSet&, Event*) override { ++ended; }
    void touchesCancelled(const TouchSet&, Event*) override { ++cancelled; }
    int began = 0, ended = 0, cancelled = 0;
};

TEST_F(TransitionTest, TouchesAreOffDuringATransition) {
    TwoToneScene* out = outgoing();
    CountingLayer* outLayer = CountingLayer::create();
    out->addChild(outLayer);
    director().runWithScene(out);
    frames(1);
    // Queued touches are handed out during the next frame, so each batch below is followed by at
    // least one.
    director().queueTouch(TouchPhase::Began, 1, {10, 10});
    frames(1);
    EXPECT_EQ(outLayer->began, 1);

    TwoToneScene* in = incoming();
    CountingLayer* inLayer = CountingLayer::create();
    in->addChild(inLayer);
    director().replaceScene(SceneTransition::create(TransitionKind::MoveInFromTop, 0.5f, in));
    frames(1);
    // Finger 1 was never lifted, so the outgoing layer is told of a cancel when the change lands
    // and is not left waiting for an end.
    EXPECT_EQ(outLayer->cancelled, 1) << "the finger on the outgoing scene is let go";
    director().queueTouch(TouchPhase::Ended, 1, {10, 10});
    director().queueTouch(TouchPhase::Began, 2, {20, 20});
    frames(10);
    director().queueTouch(TouchPhase::Moved, 2, {21, 20});
    // With the 11 frames before, this makes 36, past the 32 that half a second needs with landing
    // and hand-over.
    frames(25);
    ASSERT_EQ(director().runningScene(), in);
    director().queueTouch(TouchPhase::Ended, 2, {21, 20});  // put down during it: unknown
    frames(1);
    // Finger 2 began while touches were off, so lifting it after the hand-over reaches nobody: a
    // layer gets no end without its beginning.
    EXPECT_EQ(inLayer->began + inLayer->ended + inLayer->cancelled, 0);
    director().queueTouch(TouchPhase::Began, 3, {20, 20});
    // Both phases are queued before one frame, and that frame delivers them both.
    director().queueTouch(TouchPhase::Ended, 3, {20, 20});
    frames(1);
    EXPECT_EQ(inLayer->began, 1) << "after the transition touches come again";
    EXPECT_EQ(inLayer->ended, 1);
}

TEST_F(TransitionTest, AResetDuringATransitionReleasesBothScenes) {
    bool outDestroyed = false, inDestroyed = false;
    director().runWithScene(outgoing(&outDestroyed));
    frames(1);
    director().replaceScene(
        SceneTransition::create(TransitionKind::SplitRows, 1, incoming(&inDestroyed)));
    frames(20);
    Trace::instance().startCapture();
    // Both scenes must be destroyed by the time the reset returns, as no frame runs before the
    // flags are read.
    Director::reset();
    EXPECT_TRUE(outDestroyed);
    EXPECT_TRUE(inDestroyed);
    // Only the incoming scene was still running. The outgoing one had exited before the capture
    // started, so the reset must not make it exit again.
    EXPECT_EQ(traced("life"), std::vector<std::string>{"In exit"});
}

}  // namespace
