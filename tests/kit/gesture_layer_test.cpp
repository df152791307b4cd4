// The gesture layer: swipes need more than 30 % of the window along the dominant axis in
// under 500 ms, a touch held 2 s is a long tap at touch-up, and short touches are decided
// 0.25 s after the first one ends (one still touch a tap, two a double tap, more nothing).
// Gestures of a touch come before its ended notifications.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Trace.h"
#include "engine/core/Touch.h"
#include "kit/XTLayer.h"
#include "support/EngineTest.h"

namespace {
using engine::Point;
using engine::TouchPhase;

// Sends touches through the director to a layer that writes each notification and gesture down as
// text, then compares the text with what is expected. The fixture's touch runs one frame for each
// touch it queues, so hold times and the wait for a tap decision are counted in frames of 1/60 s.
// The complete event list shows order, such as a swipe before the end of its touch, while
// gestures() leaves the plain touch steps out. Most gestures need only touch-down and touch-up,
// which press delivers; waiting frames must follow before a tap can appear.
constexpr int kDecisionFrames = 15;  // 0.25 s
constexpr int kLongTapFrames = 120;  // 2 s

// %g keeps six significant digits and drops trailing zeros, so expected texts can be written as
// "41,42" or "96.32" without float noise.
std::string at(Point p) {
    return engine::formatText("%g,%g", p.x, p.y);
}

// Writes every notification to a list, in the order they come.
class GestureLog : public XTLayer {
public:
    static GestureLog* create() { return engine::makeAutoreleased<GestureLog>(); }
    // Touch is switched on only after the base has initialised; a failure of the base is passed
    // on.
    bool init() override {
        if (!XTLayer::init()) return false;
        setTouchEnabled(true);
        return true;
    }

    // The Point overloads record where a touch was, the set overloads further down how many
    // touches came. Both arrive for each phase, the point first.
    void xtTouchesBegan(Point p) override { events.push_back("began " + at(p)); }
    void xtTouchesMoved(Point p) override { events.push_back("moved " + at(p)); }
    void xtTouchesEnded(Point p) override { events.push_back("ended " + at(p)); }
    void xtTouchesBegan(const engine::TouchSet& t, engine::Event*) override { passed("began", t); }
    void xtTouchesMoved(const engine::TouchSet& t, engine::Event*) override { passed("moved", t); }
    void xtTouchesEnded(const engine::TouchSet& t, engine::Event*) override { passed("ended", t); }
    void xtTapGesture(Point p) override { events.push_back("tap " + at(p)); }
    void xtDoubleTapGesture(Point p) override { events.push_back("double " + at(p)); }
    void xtLongTapGesture(Point p) override { events.push_back("long " + at(p)); }
    // The direction is written as its number: 0 right, 1 left, 2 down, 3 up. Speed depends on the
    // timing, so it stays out of the text and is kept in lastSpeed.
    void xtSwipeGesture(XTTouchDirection direction, float distance, float speed) override {
        events.push_back(engine::formatText("swipe %d %g", direction, distance));
        lastSpeed = speed;
    }

    // Keeps whatever is not a touch step, judged by the first word. A new kind of step needs its
    // prefix added here, or it will count as a gesture.
    std::vector<std::string> gestures() const {
        std::vector<std::string> result;
        for (const std::string& e : events) {
            const bool touchStep = e.starts_with("began") || e.starts_with("moved") ||
                                   e.starts_with("ended") || e.starts_with("set ");
            if (!touchStep) result.push_back(e);
        }
        return result;
    }

    std::vector<std::string> events;
    // Speed of the latest swipe, 0 until there is one.
    float lastSpeed = 0;

private:
    void passed(const char* phase, const engine::TouchSet& touches) {
        events.push_back(engine::formatText("set %s %zu", phase, touches.size()));
    }
};

class GestureLayerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        layer = GestureLog::create();
        // The layer comes autoreleased from create; being a child of the scene is what keeps it
        // for the rest of the test.
        scene->addChild(layer);
        frames(1);
    }

    // The queued touch is delivered in the frame run here, so its notifications have arrived on
    // return. The id is fixed at 1: this helper plays a single finger.
    void touch(TouchPhase phase, Point at) {
        director().queueTouch(phase, 1, director().convertToView(at));
        frames(1);
    }
    // Down at from, up at to `held` frames later, without a move in between.
    void press(Point from, Point to, int held) {
        touch(TouchPhase::Began, from);
        // Read right after the frame that delivered the touch, so it is the time at which the
        // layer saw it.
        downAt = XTLayer::millisecondNow();
        // The touch-up takes a frame of its own, so held - 1 are left to wait. With held 1 the
        // touch ends in the very next frame.
        frames(held - 1);
        touch(TouchPhase::Ended, to);
        upAt = XTLayer::millisecondNow();
    }

    engine::Scene* scene = nullptr;
    GestureLog* layer = nullptr;
    // Signed 32-bit milliseconds like the clock itself, so a time after the wrap is negative.
    int32_t downAt = 0;
    int32_t upAt = 0;
};

struct SwipeCase {
    const char* name;
    Point from;
    Point to;
    int held;                          // frames from touch-down to touch-up
    std::optional<std::string> swipe;  // what is reported, if anything
};
void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class SwipeTest : public GestureLayerTest, public ::testing::WithParamInterface<SwipeCase> {};

// The window is 320 by 480, so 30 % is 96 points across and 144 down. From 100 to 196 is exactly
// 96 and reports nothing; to 196.32 reports 96.32. With equal travel on both axes none dominates,
// so even 200 points report nothing.
TEST_P(SwipeTest, NeedsMoreThanTheShareInLessThanTheTime) {
    const SwipeCase c = GetParam();
    press(c.from, c.to, c.held);
    std::vector<std::string> swipes;
    for (const std::string& g : layer->gestures()) {
        if (g.starts_with("swipe")) swipes.push_back(g);
    }
    // The whole list is compared, so a swipe reported twice fails too.
    EXPECT_EQ(swipes, c.swipe ? std::vector<std::string>{*c.swipe} : std::vector<std::string>{});
}

// 29 frames are 483 ms, 30 frames exactly 500 ms.
INSTANTIATE_TEST_SUITE_P(
    Rules, SwipeTest,
    ::testing::Values(
        SwipeCase{"ExactlyThirtyPercentRight", {100, 200}, {196, 200}, 29, std::nullopt},
        SwipeCase{"JustOverRight", {100, 200}, {196.32f, 200}, 29, "swipe 0 96.32"},
        SwipeCase{"JustOverLeft", {200, 200}, {103.68f, 200}, 29, "swipe 1 96.32"},
        SwipeCase{"ExactlyThirtyPercentDown", {100, 300}, {100, 156}, 29, std::nullopt},
        SwipeCase{"JustOverDown", {100, 300}, {100, 155.52f}, 29, "swipe 2 144.48"},
        SwipeCase{"JustOverUp", {100, 155.52f}, {100, 300}, 29, "swipe 3 144.48"},
        SwipeCase{"LongDiagonalWithEqualTravel", {0, 0}, {200, 200}, 10, std::nullopt},
        SwipeCase{"FarButFiveHundredMilliseconds", {10, 200}, {300, 200}, 30, std::nullopt},
        SwipeCase{"FarAndQuick", {10, 200}, {300, 200}, 2, "swipe 0 290"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(GestureLayerTest, SwipeSpeedIsPointsPerMillisecondAndComesBeforeTheEnd) {
    press({300, 200}, {10, 200}, 12);
    // 12 frames are about 200 ms, so the speed is near 290 / 200 = 1.45. The measured times are
    // used because the clock counts whole milliseconds.
    EXPECT_FLOAT_EQ(layer->lastSpeed, 290.0f / static_cast<float>(upAt - downAt));
    EXPECT_EQ(layer->direction(), XTTouchDirectionLeft);
    const std::vector<std::string> expected{"began 300,200", "set began 1", "swipe 1 290",
                                            "ended 10,200", "set ended 1"};
    EXPECT_EQ(layer->events, expected);
    // Twice the decision time, long enough for a wrongly counted tap to show.
    frames(kDecisionFrames * 2);
    EXPECT_EQ(layer->events.size(), expected.size()) << "a swipe is no tap";
}

TEST_F(GestureLayerTest, ElapsedTimeSurvivesTheMillisecondClockWrapping) {
    // 2^31 ms are 2147483.648 s: the swipe starts before the wrap and ends after it.
    director().step(2147483.5);
    // Less than 148 ms remain before the wrap and 29 frames last 483 ms, so the press spans it.
    press({10, 200}, {300, 200}, 29);
    // These two make sure the wrap really fell inside the press; otherwise the swipe below would
    // prove nothing.
    ASSERT_GT(downAt, 0);
    ASSERT_LT(upAt, 0);
    EXPECT_EQ(layer->gestures(), std::vector<std::string>{"swipe 0 290"});
}

TEST_F(GestureLayerTest, LongTapIsReportedAtTouchUpAfterTwoSeconds) {
    touch(TouchPhase::Began, {50, 60});
    frames(kLongTapFrames);  // held well past 2 s
    // The 2 s have passed, yet nothing is reported while the finger is down.
    EXPECT_TRUE(layer->gestures().empty());
    touch(TouchPhase::Ended, {52, 60});
    frames(kDecisionFrames * 2);
    // The location is that of the touch-up, 52, not of the touch-down, 50.
    EXPECT_EQ(layer->gestures(), std::vector<std::string>{"long 52,60"});
    EXPECT_EQ(layer->tapCount(), 0);
}

TEST_F(GestureLayerTest, HeldJustUnderTwoSecondsIsAShortTouch) {
    // 119 frames are 1.983 s, one frame short of a long tap.
    press({50, 60}, {50, 60}, kLongTapFrames - 1);
    frames(kDecisionFrames);
    EXPECT_EQ(layer->gestures(), std::vector<std::string>{"tap 50,60"});
}

TEST_F(GestureLayerTest, TapIsDecidedAQuarterSecondAfterTheTouchEnds) {
    press({40, 40}, {41, 42}, 3);
    // One frame short of 0.25 s, so the decision is still open; the next frame brings it.
    frames(kDecisionFrames - 1);
    EXPECT_TRUE(layer->gestures().empty());
    frames(1);
    EXPECT_EQ(layer->gestures(), std::vector<std::string>{"tap 41,42"});
    frames(kDecisionFrames * 2);
    EXPECT_EQ(layer->gestures().size(), 1u);
}

TEST_F(GestureLayerTest, OneMoveTurnsAShortTouchIntoNothing) {
    touch(TouchPhase::Began, {40, 40});
    // Moves to the same point: the notification itself rules out the tap, not the distance.
    touch(TouchPhase::Moved, {40, 40});
    touch(TouchPhase::Ended, {40, 40});
    frames(kDecisionFrames * 2);
    EXPECT_TRUE(layer->gestures().empty());
    const std::vector<std::string> expected{"began 40,40", "set began 1", "moved 40,40",
                                            "set moved 1", "ended 40,40", "set ended 1"};
    EXPECT_EQ(layer->events, expected);
}

TEST_F(GestureLayerTest, SlowDragIsAShortTouchThatReportsNothing) {
    touch(TouchPhase::Began, {10, 200});
    touch(TouchPhase::Moved, {150, 200});
    frames(40);
    // 42 frames after touch-down, 700 ms: too slow for a swipe despite 290 points, too short for a
    // long tap.
    touch(TouchPhase::Ended, {300, 200});
    // Read before the decision: the touch is counted, but its move keeps it from becoming a tap.
    EXPECT_EQ(layer->tapCount(), 1);
    frames(kDecisionFrames);
    EXPECT_TRUE(layer->gestures().empty());
}

struct SeriesCase {
    int touches;
    std::vector<std::string> gestures;
};
void PrintTo(const SeriesCase& c, std::ostream* os) {
    *os << c.touches << " touches";
}

class TapSeriesTest : public GestureLayerTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(TapSeriesTest, ShortTouchesWithinTheWindowAreCountedTogether) {
    const SeriesCase c = GetParam();
    // Each touch takes two frames: all of them end within 0.25 s of the first.
    for (int i = 0; i < c.touches; ++i) {
        // A different x for each touch shows which one a gesture reports: the double tap gives 20,
        // the second.
        const Point p{10.0f * (i + 1), 20};
        touch(TouchPhase::Began, p);
        touch(TouchPhase::Ended, p);
    }
    // Counted from the last touch, so the 0.25 s that began with the first are over in every row.
    frames(kDecisionFrames);
    EXPECT_EQ(layer->gestures(), c.gestures);
    // The count goes back to 0 even after three touches, which report nothing.
    EXPECT_EQ(layer->tapCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, TapSeriesTest,
                         ::testing::Values(SeriesCase{1, {"tap 10,20"}},
                                           SeriesCase{2, {"double 20,20"}}, SeriesCase{3, {}}));

TEST_F(GestureLayerTest, TouchesAfterTheDecisionStartANewSeries) {
    press({10, 10}, {10, 10}, 1);
    frames(kDecisionFrames);
    press({30, 30}, {30, 30}, 1);
    frames(kDecisionFrames);
    // Had the touches been joined into one series, a single double tap would stand here.
    const std::vector<std::string> expected{"tap 10,10", "tap 30,30"};
    EXPECT_EQ(layer->gestures(), expected);
}

TEST_F(GestureLayerTest, LocationsAreInTheLayersOwnSpace) {
    layer->setPosition(100, 50);
    press({150, 70}, {150, 70}, 1);
    frames(kDecisionFrames);
    // 150 - 100 = 50 and 70 - 50 = 20.
    EXPECT_EQ(layer->gestures(), std::vector<std::string>{"tap 50,20"});
}

TEST_F(GestureLayerTest, OnlyTheFirstTouchOfASetDecidesButTheWholeSetPassesThrough) {
    engine::Event event;
    engine::TouchSet both;
    // Built and dispatched by hand, because the touch helper sends only one finger.
    both.add(engine::Touch::create(1, director().convertToView({10, 200})));
    both.add(engine::Touch::create(2, director().convertToView({300, 20})));
    auto& dispatcher = director().touchDispatcher();
    dispatcher.dispatch(TouchPhase::Began, both, &event);  // both at once: no time passes
    // Only the first touch moves, 290 points to the right; the second stays where it began.
    both.first()->moveTo(director().convertToView({300, 200}));
    dispatcher.dispatch(TouchPhase::Ended, both, &event);
    const std::vector<std::string> expected{"began 10,200", "set began 2", "swipe 0 290",
                                            "ended 300,200", "set ended 2"};
    EXPECT_EQ(layer->events, expected);
    // 290 points over 0 ms is a float division by zero, which gives infinity.
    EXPECT_TRUE(std::isinf(layer->lastSpeed)) << "down and up in the same millisecond";
    EXPECT_EQ(XTLayer::xtAllTouchextromSet(both).size(), 2u);
    // The order of the set is kept: index 1 holds the touch added second.
    EXPECT_EQ(XTLayer::xtAllTouchextromSet(both)[1]->id(), 2);
}

TEST_F(GestureLayerTest, CancelledTouchReportsNothing) {
    touch(TouchPhase::Began, {40, 40});
    touch(TouchPhase::Cancelled, {40, 40});
    // Long enough for a tap decision, had the cancelled touch been counted.
    frames(kDecisionFrames * 2);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 40,40", "set began 1"}));
}

}  // namespace
