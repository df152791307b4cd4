// The scheduler: when callbacks run, how often, in which order, and what changes during a
// walk do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scheduler.h"

namespace {
using namespace engine;

// The callbacks of Target write into one shared journal, each entry holding the target's name, the
// callback and the current frame, such as "a:tick@30". A test schedules callbacks, advances the
// scheduler in steps of 1/60 s and compares the journal, which checks order and timing together.
// Both globals outlive a test, so SetUp empties them before the next one.
std::vector<std::string> calls;
int frame = 0;

struct Target : Ref {
    explicit Target(std::string n) : name(std::move(n)) {}
    std::string name;
    // Set this before scheduling stopsItself or addsTimer, which both call through it; the other
    // callbacks do not need it.
    Scheduler* scheduler = nullptr;

    void record(const char* what) {
        calls.push_back(name + ":" + what + "@" + std::to_string(frame));
    }
    void tick(float) { record("tick"); }
    void other(float) { record("other"); }
    void update(float) { record("update"); }
    void once(float) { record("once"); }
    void stopsItself(float) {
        record("stopsItself");
        scheduler->unschedule(this, selector(&Target::stopsItself));
    }
    // Adds a one-shot timer and removes its own while the scheduler is still walking them. The
    // three numbers are interval, repeat and delay.
    void addsTimer(float) {
        record("addsTimer");
        scheduler->schedule(this, selector(&Target::tick), 0, 0, 0);
        scheduler->unschedule(this, selector(&Target::addsTimer));
    }
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        frame = 0;
    }
    // Frame k is the k-th update, counted from 0: what is scheduled before the first
    // update belongs to frame 0 and counts from frame 1.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            scheduler.update(1.0f / 60);
            // Raised only after the update, so callbacks record the number of the update they run
            // in.
            ++frame;
        }
    }
    int countOf(const std::string& call) const {
        int n = 0;
        // Searching backwards from position 0 matches only at the start, and the "@" keeps a
        // callback from matching a longer name.
        for (const auto& c : calls)
            n += c.rfind(call + "@", 0) == 0;
        return n;
    }
    Scheduler scheduler;
};

TEST_F(SchedulerTest, DelayAndIntervalCountFromTheFrameAfterScheduling) {
    Target a("a");
    scheduler.schedule(&a, selector(&Target::once), 0, 0, 1.0f);  // once after 1 s
    scheduler.schedule(&a, selector(&Target::tick), 0.5f);        // every 0.5 s
    // Updates 0 to 120. Half a second is 30 updates counted from frame 1, so the first tick falls
    // on 30. Both timers are due on 60 and run in scheduling order.
    run(121);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:tick@30", "a:once@60", "a:tick@60", "a:tick@90",
                                               "a:tick@120"}));
}

TEST_F(SchedulerTest, RepeatCountsAfterTheFirstCall) {
    struct Case {
        float interval;
        uint32_t repeat;
        float delay;
        std::vector<std::string> expected;
    };
    // A repeat of n gives n + 1 calls. A delay takes the place of the first interval: 0.5 s leads
    // to frame 30, then 0.1 s, or 6 frames, to 36.
    const std::vector<Case> cases = {
        {0, 0, 0, {"a:tick@1"}},                          // next frame, once
        {0, 2, 0, {"a:tick@1", "a:tick@2", "a:tick@3"}},  // every frame, 1 + 2 times
        {0.1f, 1, 0.5f, {"a:tick@30", "a:tick@36"}},      // delay, then one repeat
        {0.25f, 2, 0, {"a:tick@15", "a:tick@30", "a:tick@45"}},
    };
    for (const Case& c : cases) {
        // Called by hand because the framework runs it once per test, not per row; the fresh
        // scheduler likewise carries no timers over.
        SetUp();
        Target a("a");
        Scheduler fresh;
        fresh.schedule(&a, selector(&Target::tick), c.interval, c.repeat, c.delay);
        // Far beyond the last expected call at frame 45, so a surplus call would show.
        for (int i = 0; i < 100; ++i) {
            fresh.update(1.0f / 60);
            ++frame;
        }
        EXPECT_EQ(calls, c.expected) << "interval " << c.interval << " repeat " << c.repeat;
        EXPECT_FALSE(fresh.isScheduled(&a, selector(&Target::tick)));
    }
}

TEST_F(SchedulerTest, UpdatesByPriorityThenTimersInSchedulingOrder) {
    Target a("a"), b("b"), c("c");
    scheduler.schedule(&b, selector(&Target::tick), 0);
    scheduler.schedule(&a, selector(&Target::tick), 0);
    scheduler.scheduleUpdate(&c, selector(&Target::update), 5);
    scheduler.scheduleUpdate(&a, selector(&Target::update), -1);
    scheduler.scheduleUpdate(&b, selector(&Target::update), 5);
    run(2);
    // Lower priorities run first, c precedes b at equal priority because it was scheduled first,
    // and timers follow all updates.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:update@1", "c:update@1", "b:update@1", "b:tick@1",
                                               "a:tick@1"}));
}

TEST_F(SchedulerTest, SchedulingAgainOnlyChangesTheInterval) {
    Target a("a");
    scheduler.schedule(&a, selector(&Target::tick), 1.0f);
    run(30);
    scheduler.schedule(&a, selector(&Target::tick), 0.75f);  // elapsed 0.5 is kept
    // Continues to frame 45, which is 0.75 s from the first scheduling. Had the count restarted,
    // no tick would have come yet.
    run(16);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:tick@45"}));
}

TEST_F(SchedulerTest, UnscheduleInsideItsOwnCallback) {
    Target a("a");
    a.scheduler = &scheduler;
    scheduler.schedule(&a, selector(&Target::stopsItself), 0);
    scheduler.schedule(&a, selector(&Target::tick), 0);
    run(4);
    EXPECT_EQ(countOf("a:stopsItself"), 1);
    // Frames 1, 2 and 3: removing the timer before it during the walk must not make tick miss
    // frame 1.
    EXPECT_EQ(countOf("a:tick"), 3);
}

TEST_F(SchedulerTest, TimerAddedDuringTheWalkStartsNextFrame) {
    Target a("a");
    a.scheduler = &scheduler;
    scheduler.schedule(&a, selector(&Target::addsTimer), 0);
    run(4);
    // The new timer waits for frame 2 although it was added during frame 1, and being one-shot it
    // leaves frame 3 empty.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:addsTimer@1", "a:tick@2"}));
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirTime) {
    Target a("a");
    scheduler.schedule(&a, selector(&Target::tick), 0.5f);
    run(10);
    scheduler.pauseTarget(&a);
    run(100);
    EXPECT_TRUE(calls.empty());
    scheduler.resumeTarget(&a);
    // Frames 1 to 9 counted before the pause and 110 to 130 count after it: 9 + 21 = 30 frames, or
    // 0.5 s.
    run(21);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:tick@130"}));
}

TEST_F(SchedulerTest, UnscheduleAllRemovesTimersAndUpdate) {
    Target a("a"), b("b");
    scheduler.schedule(&a, selector(&Target::tick), 0);
    scheduler.schedule(&a, selector(&Target::other), 0);
    scheduler.scheduleUpdate(&a, selector(&Target::update), 0);
    scheduler.schedule(&b, selector(&Target::tick), 0);
    // Only a's two timers and its update go; b's timer must survive.
    scheduler.unscheduleAll(&a);
    run(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:tick@1"}));
}

}  // namespace
