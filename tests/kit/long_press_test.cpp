// The long-press recognizer on a tool icon: a still press inside the icon's area (as it was
// in its page when the recognizer was attached, wherever the page is now) is reported once
// after the minimum duration; a move, lifting the finger or a second finger cancels it.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "kit/LongPressGestureRecognizer.h"
#include "support/EngineTest.h"

namespace {
using engine::Point;
using engine::TouchPhase;

// The screen that owns the icon: collects the presses it is told about.
class PressLog : public engine::Ref {
public:
    static PressLog* create() { return engine::makeAutoreleased<PressLog>(); }
    bool init() { return true; }
    void pressed(engine::Ref* gesture) {
        presses.push_back(static_cast<LongPress*>(gesture)->location());
    }
    std::vector<Point> presses;
};

// A handler behind the recognizer that notes cancelled touches.
class CancelWatcher : public engine::Layer {
public:
    bool init() override {
        if (!engine::Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    void touchesCancelled(const engine::TouchSet&, engine::Event*) override { ++cancelled; }
    int cancelled = 0;
};

class LongPressTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        log = PressLog::create();
        icon = engine::Node::create();
        icon->setContentSize({40, 40});
        icon->setAnchorPoint({0.5f, 0.5f});
        icon->setPosition(100, 100);  // covers 80..120 both ways
        scene->addChild(icon);
        recognizer = LongPressGestureRecognizer::create();
        recognizer->setTarget(log.get(), &PressLog::pressed);
    }
    void attach(float duration) {
        recognizer->setMinimumPressDuration(duration);
        icon->addChild(recognizer);
        frames(1);
    }
    void queue(TouchPhase phase, Point at, int id = 1) {
        director().queueTouch(phase, id, director().convertToView(at));
    }

    engine::Scene* scene = nullptr;
    engine::RefPtr<PressLog> log;
    engine::Node* icon = nullptr;
    LongPressGestureRecognizer* recognizer = nullptr;
};

TEST_F(LongPressTest, StartsIdleWithHalfASecondAndTakesTheIconsArea) {
    EXPECT_FLOAT_EQ(recognizer->getMinimumPressDuration(), 0.5f);
    EXPECT_FALSE(recognizer->getCancelsTouchesInView());
    EXPECT_FALSE(recognizer->isRecognizingPress());
    icon->addChild(recognizer);
    EXPECT_EQ(recognizer->watchedArea(), engine::Rect(80, 80, 40, 40));
    EXPECT_EQ(recognizer->contentSize(), engine::Size(40, 40));
}

TEST_F(LongPressTest, WithNoDurationAStillPressIsReportedOnTheNextFrameOnce) {
    attach(0);
    queue(TouchPhase::Began, {90, 110});
    frames(1);
    EXPECT_TRUE(log->presses.empty());
    EXPECT_TRUE(recognizer->isRecognizingPress());
    frames(1);
    EXPECT_EQ(log->presses, std::vector<Point>{Point(90, 110)});
    frames(30);
    EXPECT_EQ(log->presses.size(), 1u);
    EXPECT_FALSE(recognizer->isRecognizingPress());
}

TEST_F(LongPressTest, TheSlightestMoveBeforeTheTimerCancels) {
    attach(0);
    queue(TouchPhase::Began, {90, 110});
    queue(TouchPhase::Moved, {90, 110});  // same frame, same place: still a move
    frames(5);
    EXPECT_TRUE(log->presses.empty());
    EXPECT_FALSE(recognizer->isRecognizingPress());
}

struct HoldCase {
    int heldFrames;
    bool lifted;  // the finger goes up at the end of the hold
    std::size_t presses;
};
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.heldFrames << " frames" << (c.lifted ? ", lifted" : "");
}

class LongPressHoldTest : public LongPressTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(LongPressHoldTest, ReportsOnlyAPressThatLastsTheDuration) {
    const HoldCase c = GetParam();
    attach(0.5f);
    queue(TouchPhase::Began, {100, 100});
    frames(1);
    frames(c.heldFrames - 1);
    if (c.lifted) queue(TouchPhase::Ended, {100, 100});
    frames(1);  // the lift, if any, is dispatched before the timers of its frame
    EXPECT_EQ(log->presses.size(), c.presses);
}

INSTANTIATE_TEST_SUITE_P(HalfASecond, LongPressHoldTest,
                         ::testing::Values(HoldCase{29, false, 0},  // one frame short
                                           HoldCase{30, false, 1},
                                           HoldCase{30, true, 0},  // lifted as it fires
                                           HoldCase{10, true, 0}));

TEST_F(LongPressTest, SecondFingerCancelsThePressAndIsNotClaimed) {
    attach(0.5f);
    engine::Event event;
    const engine::RefPtr<engine::Touch> first(
        engine::Touch::create(1, director().convertToView({100, 100})));
    const engine::RefPtr<engine::Touch> second(
        engine::Touch::create(2, director().convertToView({110, 100})));
    EXPECT_TRUE(recognizer->touchBegan(first.get(), &event));
    EXPECT_FALSE(recognizer->touchBegan(second.get(), &event));
    EXPECT_FALSE(recognizer->isRecognizingPress());
    frames(60);
    EXPECT_TRUE(log->presses.empty());
    EXPECT_TRUE(recognizer->touchBegan(second.get(), &event)) << "the next press is timed again";
}

TEST_F(LongPressTest, AreaIsTheOneTakenAtAttachEvenAfterTheIconMoved) {
    attach(0);
    icon->setPosition(200, 200);
    queue(TouchPhase::Began, {200, 200});
    frames(3);
    EXPECT_TRUE(log->presses.empty());
    queue(TouchPhase::Ended, {200, 200});
    queue(TouchPhase::Began, {85, 85}, 2);
    frames(2);
    EXPECT_EQ(log->presses, std::vector<Point>{Point(85, 85)});
}

// Icons sit on pages that slide: the area is where the icon is within its page, so a page
// slid a screen's width away takes no press at the icon's place on the page shown.
TEST_F(LongPressTest, TheAreaMovesWithTheIconsPage) {
    engine::Node* page = engine::Node::create();
    page->setPosition(320, 0);  // the next page, off to the right
    scene->addChild(page);
    icon->removeFromParent();
    page->addChild(icon);
    attach(0);
    queue(TouchPhase::Began, {100, 100});  // where the icon would be on the page shown
    frames(2);
    queue(TouchPhase::Ended, {100, 100});
    frames(1);
    EXPECT_TRUE(log->presses.empty());
    page->setPosition(0, 0);  // the icon's page slid in
    queue(TouchPhase::Began, {100, 100}, 2);
    frames(2);
    EXPECT_EQ(log->presses, std::vector<Point>{Point(100, 100)});
}

struct CancelCase {
    bool cancelsTouchesInView;
    int cancelled;
};
void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << (c.cancelsTouchesInView ? "cancels" : "keeps") << " touches";
}

class LongPressCancelTest : public LongPressTest,
                            public ::testing::WithParamInterface<CancelCase> {};

TEST_P(LongPressCancelTest, RecognitionCancelsTheTouchForOthersOnlyWhenAsked) {
    const CancelCase c = GetParam();
    engine::RefPtr<CancelWatcher> watcher(engine::makeAutoreleased<CancelWatcher>());
    scene->addChild(watcher.get());
    recognizer->setCancelsTouchesInView(c.cancelsTouchesInView);
    attach(0);
    queue(TouchPhase::Began, {100, 100});
    frames(2);
    ASSERT_EQ(log->presses.size(), 1u);
    EXPECT_EQ(watcher->cancelled, c.cancelled);
}

INSTANTIATE_TEST_SUITE_P(Both, LongPressCancelTest,
                         ::testing::Values(CancelCase{false, 0}, CancelCase{true, 1}));

}  // namespace
