// The scheduling facade: callbacks every frame, every interval, a number of times after a
// delay or once; stopping one or all; freezing a node's callbacks and actions together; and
// the per-frame update.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/Move.h"
#include "kit/ORPTimer.h"
#include "support/EngineTest.h"

namespace {

// A node with member callbacks that note the frame time of every call.
struct Ticker : engine::Node {
    void tick(float) { ticks.push_back(now()); }
    void other(float) { others.push_back(now()); }
    void update(float dt) override { updates.push_back(dt); }
    static double now() { return engine::Director::instance().now(); }

    std::vector<double> ticks;
    std::vector<double> others;
    std::vector<float> updates;
};

class TimerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        ticker = engine::makeAutoreleased<Ticker>();
        scene->addChild(ticker);
        start = director().now();
    }

    // Scheduled between frames, a callback is taken up by the next frame and counts its time
    // from there, as if it had been scheduled during that frame (the way screens schedule).
    void takeUp() { frames(1); }

    // Times of the calls, as seconds after the frame that took the schedule up.
    std::vector<double> since(const std::vector<double>& times) const {
        const double takenUp = start + 1.0 / 60;
        std::vector<double> result;
        for (double t : times)
            result.push_back(std::round((t - takenUp) * 60) / 60);
        return result;
    }

    engine::Scene* scene = nullptr;
    Ticker* ticker = nullptr;
    double start = 0;
};

// Each way of scheduling tick, with the times of its calls over one second.
struct ScheduleCase {
    const char* name;
    std::function<void(Ticker*)> schedule;
    std::vector<double> calls;  // seconds after scheduling
};

void PrintTo(const ScheduleCase& c, std::ostream* out) {
    *out << c.name;
}

class ScheduleTest : public TimerTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(ScheduleTest, CallsAtTheTimesItPromises) {
    const ScheduleCase& c = GetParam();
    c.schedule(ticker);
    takeUp();
    frames(60);
    EXPECT_EQ(since(ticker->ticks), c.calls);
}

std::vector<double> everyFrame() {
    std::vector<double> times;
    for (int i = 1; i <= 60; ++i)
        times.push_back(std::round(i) / 60);
    return times;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ScheduleTest,
    ::testing::Values(
        ScheduleCase{"every frame",
                     [](Ticker* node) { ORPTimer::ORPSchedule(node, &Ticker::tick); },
                     everyFrame()},
        ScheduleCase{"interval zero",
                     [](Ticker* node) { ORPTimer::ORPSchedule(node, &Ticker::tick, 0); },
                     everyFrame()},
        ScheduleCase{"every quarter second",
                     [](Ticker* node) { ORPTimer::ORPSchedule(node, &Ticker::tick, 0.25f); },
                     {15 / 60.0, 30 / 60.0, 45 / 60.0, 60 / 60.0}},
        ScheduleCase{
            "after a delay, then twice more",
            [](Ticker* node) { ORPTimer::ORPSchedule(node, &Ticker::tick, 0.2f, 2, 0.5f); },
            {30 / 60.0, 42 / 60.0, 54 / 60.0}},
        ScheduleCase{"once",
                     [](Ticker* node) { ORPTimer::ORPScheduleOnce(node, &Ticker::tick, 0.5f); },
                     {30 / 60.0}}));

TEST_F(TimerTest, UnscheduleStopsOneCallbackAndTheAllVariantStopsEvery) {
    ORPTimer::ORPSchedule(ticker, &Ticker::tick);
    ORPTimer::ORPSchedule(ticker, &Ticker::other);
    takeUp();
    frames(2);
    ORPTimer::ORPUnschedule(ticker, &Ticker::tick);
    frames(2);
    EXPECT_EQ(ticker->ticks.size(), 2u);
    EXPECT_EQ(ticker->others.size(), 4u);

    ORPTimer::ORPScheduleUpdate(ticker);
    ORPTimer::ORPSchedule(ticker, &Ticker::tick);
    takeUp();
    frames(1);
    ORPTimer::ORPUnscheduleAllSelectors(ticker);
    frames(3);
    EXPECT_EQ(ticker->ticks.size(), 3u);
    EXPECT_EQ(ticker->others.size(), 6u);
    EXPECT_EQ(ticker->updates.size(), 1u);
}

TEST_F(TimerTest, PauseFreezesCallbacksAndActionsUntilResumed) {
    ORPTimer::ORPSchedule(ticker, &Ticker::tick);
    ticker->runAction(engine::MoveBy::create(1, {60, 0}));
    takeUp();
    frames(10);
    ORPTimer::ORPPauseSchedulerAndActions(ticker);
    const float x = ticker->position().x;
    EXPECT_GT(x, 0);
    frames(30);
    EXPECT_EQ(ticker->ticks.size(), 10u);
    EXPECT_EQ(ticker->position().x, x);

    ORPTimer::ORPResumeSchedulerAndActions(ticker);
    frames(5);
    EXPECT_EQ(ticker->ticks.size(), 15u);
    EXPECT_GT(ticker->position().x, x);
}

TEST_F(TimerTest, UpdateRunsEveryFrameUntilStoppedAndOnDemand) {
    ORPTimer::ORPScheduleUpdate(ticker);
    takeUp();
    frames(3);
    ORPTimer::ORPUnscheduleUpdate(ticker);
    frames(3);
    EXPECT_EQ(ticker->updates, std::vector<float>(3, 1.0f / 60));

    ORPTimer::ORPUpdate(ticker, 0.5f);
    EXPECT_EQ(ticker->updates.back(), 0.5f) << "called at once, outside any frame";
    EXPECT_EQ(ticker->updates.size(), 4u);
}

TEST_F(TimerTest, CallbacksWaitWhileTheNodeIsOffStage) {
    engine::RefPtr<Ticker> offStage = engine::makeAutoreleased<Ticker>();
    ORPTimer::ORPSchedule(offStage.get(), &Ticker::tick);
    frames(5);
    EXPECT_TRUE(offStage->ticks.empty());
    scene->addChild(offStage.get());
    frames(2);
    EXPECT_EQ(offStage->ticks.size(), 2u);
}

}  // namespace
