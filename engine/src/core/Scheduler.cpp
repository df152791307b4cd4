/*
 * Drives two kinds of callback from one update call per frame: first the per-frame entries, lowest
 * priority value first, then the interval timers. Callbacks may schedule and unschedule freely,
 * because during the walk removal only sets a flag and new entries go to the end. Once the walk is
 * over, compact erases the flagged entries and restores priority order. Pausing is kept per target
 * and stops both kinds.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Holds the target alive through its own callback: a callback may remove its node.
class TargetGuard {
public:
    explicit TargetGuard(Ref* target) : target_(target) { target_->retain(); }
    TargetGuard(const TargetGuard&) = delete;
    TargetGuard& operator=(const TargetGuard&) = delete;
    // If the callback dropped the last other reference, the target is deleted here, after its
    // method has returned.
    ~TargetGuard() { target_->release(); }

private:
    Ref* target_;
};
}  // namespace

Scheduler::Timer* Scheduler::findTimer(const Ref* target, Selector callback) {
    for (Timer& timer : timers_) {
        // Removed timers are passed over, so a callback unscheduled during a walk can be scheduled
        // again at once as a new timer.
        if (!timer.removed && timer.target == target && timer.callback == callback) return &timer;
    }
    return nullptr;
}

void Scheduler::schedule(Ref* target, Selector callback, float interval, uint32_t repeat,
                         float delay) {
    if (!target || !callback) return;
    // Scheduling the same pair again changes only the interval; elapsed time, repeats left and any
    // pending delay carry on.
    if (Timer* existing = findTimer(target, callback)) {
        existing->interval = interval;
        return;
    }
    Timer timer;
    timer.target = target;
    timer.callback = callback;
    timer.interval = interval;
    timer.delay = delay;
    timer.forever = repeat == kRepeatForever;
    timer.repeat = repeat;
    timer.delayPending = delay > 0;
    timers_.push_back(timer);
}

void Scheduler::unschedule(Ref* target, Selector callback) {
    if (Timer* timer = findTimer(target, callback)) timer->removed = true;
    // Erasing during a walk would shift the indexes update is stepping through, so the flagged
    // entry waits for the compact that ends the walk.
    if (!walking_) compact();
}

void Scheduler::unscheduleAll(Ref* target) {
    for (Timer& timer : timers_) {
        if (timer.target == target) timer.removed = true;
    }
    unscheduleUpdate(target);
    // The pause goes too, so a target that schedules again later starts unpaused.
    std::erase(pausedTargets_, target);
    if (!walking_) compact();
}

void Scheduler::unscheduleEverything() {
    for (Timer& timer : timers_)
        timer.removed = true;
    for (Update& entry : updates_)
        entry.removed = true;
    pausedTargets_.clear();
    if (!walking_) compact();
}

bool Scheduler::isScheduled(const Ref* target, Selector callback) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) {
        return !timer.removed && timer.target == target && timer.callback == callback;
    });
}

void Scheduler::scheduleUpdate(Ref* target, Selector callback, int priority) {
    for (const Update& existing : updates_) {
        // A target has one live per-frame entry; a second request is ignored and the first
        // callback and priority stay.
        if (!existing.removed && existing.target == target) return;
    }
    Update entry;
    entry.target = target;
    entry.callback = callback;
    entry.priority = priority;
    // Lower priority first; equal priorities keep registration order.
    auto position = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                     [](int p, const Update& u) { return p < u.priority; });
    if (walking_) {
        // Inserting would shift the entries being walked: append, sort after the walk.
        updates_.push_back(entry);
    } else {
        updates_.insert(position, entry);
    }
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (Update& entry : updates_) {
        if (entry.target == target) entry.removed = true;
    }
    if (!walking_) compact();
}

void Scheduler::pauseTarget(Ref* target) {
    if (!paused(target)) pausedTargets_.push_back(target);
}

void Scheduler::resumeTarget(Ref* target) {
    std::erase(pausedTargets_, target);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    return paused(target);
}

bool Scheduler::paused(const Ref* target) const {
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void Scheduler::update(float dt) {
    walking_ = true;
    // Index loops: entries appended during the walk are not visited until the next frame.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        // A copy, because the callback may append to updates_ and move its storage. It is taken at
        // each turn, so an entry removed by an earlier callback in this walk is skipped.
        Update entry = updates_[i];
        if (entry.removed || entry.fresh || paused(entry.target)) continue;
        TargetGuard guard(entry.target);
        (entry.target->*entry.callback)(dt);
    }
    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        if (timers_[i].removed || paused(timers_[i].target)) continue;
        if (timers_[i].fresh) continue;
        runTimer(timers_[i], dt);
    }
    walking_ = false;
    // Entries marked fresh sat out this walk; clearing the mark lets them run in the next one.
    for (Timer& timer : timers_)
        timer.fresh = false;
    for (Update& entry : updates_)
        entry.fresh = false;
    compact();
}

// Runs one timer's frame. The vector may grow during the callback, so the timer is
// re-found by index afterwards, never used through a reference across the call.
void Scheduler::runTimer(Timer& timerRef, float dt) {
    const std::size_t index = static_cast<std::size_t>(&timerRef - timers_.data());
    timers_[index].elapsed += dt;
    Timer& timer = timers_[index];
    const double due = timer.delayPending ? timer.delay : timer.interval;
    // Summed frame times can land a hair short of the due time; the tolerance keeps the call from
    // slipping a whole frame.
    if (timer.elapsed + kTimeEpsilon < due) return;

    const auto elapsed = static_cast<float>(timer.elapsed);
    // Time beyond the interval is kept: 0.6 s against an interval of 0.5 leaves 0.1. A timer fires
    // at most once per frame, so a backlog is worked off over later frames. After a delay, or
    // without an interval, counting restarts from zero.
    timer.elapsed = timer.delayPending || timer.interval <= 0 ? 0 : timer.elapsed - due;
    timer.delayPending = false;
    // The repeat value counts calls after the first: with 2 it goes 2, 1, 0, and the third call is
    // the last.
    const bool last = !timer.forever && timer.repeat == 0;
    if (!timer.forever && timer.repeat > 0) --timer.repeat;
    // Flagged before the call, so a callback that schedules itself again gets a new timer instead
    // of changing this finished one.
    if (last) timer.removed = true;

    Ref* target = timer.target;
    const Selector callback = timer.callback;
    TargetGuard guard(target);
    (target->*callback)(elapsed);
}

void Scheduler::compact() {
    std::erase_if(timers_, [](const Timer& timer) { return timer.removed; });
    std::erase_if(updates_, [](const Update& entry) { return entry.removed; });
    // Entries appended during a walk move to their priority here; the stable sort keeps equal
    // priorities in registration order.
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const Update& a, const Update& b) { return a.priority < b.priority; });
}

}  // namespace engine
