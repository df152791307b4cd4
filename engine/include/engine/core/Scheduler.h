#pragma once
// The scheduler calls member functions of targets once per frame, every interval, or a
// given number of times after a first delay. Order is deterministic: first the per-frame
// updates (by priority, lower first, then by registration), then the timers in the order
// they were scheduled. A timer counts time from the frame after it was scheduled, so a
// callback scheduled at time T with delay d first runs in the frame at T + d.
// Changes during the walk (scheduling, unscheduling, even of the running callback) are
// safe: a removed timer is skipped, a new one waits for the next frame.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

// A callback: a member function of a Ref-derived class taking the elapsed seconds.
using Selector = void (Ref::*)(float);

template <class T>
Selector selector(void (T::*callback)(float)) {
    static_assert(std::is_base_of_v<Ref, T>, "scheduled targets derive from Ref");
    return static_cast<Selector>(callback);
}

class Scheduler {
public:
    static constexpr uint32_t kRepeatForever = std::numeric_limits<uint32_t>::max() - 1;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls target->*callback after delay (or after interval when delay is 0), then `repeat`
    // more times every interval (interval 0: every frame). Scheduling a callback that is
    // already scheduled only changes its interval.
    void schedule(Ref* target, Selector callback, float interval, uint32_t repeat = kRepeatForever,
                  float delay = 0);
    void unschedule(Ref* target, Selector callback);
    void unscheduleAll(Ref* target);  // timers and the update of target
    void unscheduleEverything();
    bool isScheduled(const Ref* target, Selector callback) const;

    // Per-frame update: target->update(dt) through the given member.
    void scheduleUpdate(Ref* target, Selector callback, int priority);
    void unscheduleUpdate(Ref* target);

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void update(float dt);  // one frame

    static constexpr double kTimeEpsilon = 1e-6;  // float drift must not cost a frame

private:
    struct Timer {
        Ref* target = nullptr;
        Selector callback = nullptr;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        uint32_t repeat = 0;  // calls still to come after the next one
        bool forever = false;
        bool delayPending = false;
        bool removed = false;
        bool fresh = true;  // scheduled during this frame: not counted yet
    };
    struct Update {
        Ref* target = nullptr;
        Selector callback = nullptr;
        int priority = 0;
        bool removed = false;
        bool fresh = true;
    };
    Timer* findTimer(const Ref* target, Selector callback);
    bool paused(const Ref* target) const;
    void runTimer(Timer& timer, float dt);
    void compact();

    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    std::vector<Ref*> pausedTargets_;
    bool walking_ = false;
};

}  // namespace engine
