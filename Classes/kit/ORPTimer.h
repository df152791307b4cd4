#pragma once
// ORPTimer is the kit's scheduling facade: it runs member callbacks of a node (taking the
// elapsed seconds) every frame, every interval or a number of times, and freezes or resumes
// a node's callbacks and actions. Timers run only while the node is in the running scene.

#include <cstdint>
#include <type_traits>

#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"

class ORPTimer {
public:
    ORPTimer() = delete;

    template <class C>
    using Callback = void (C::*)(float);

    // Every frame.
    template <class T, class C>
    static void ORPSchedule(T* target, Callback<C> callback) {
        node(target, callback)->schedule(callback);
    }
    // Every interval seconds (0: every frame).
    template <class T, class C>
    static void ORPSchedule(T* target, Callback<C> callback, float interval) {
        node(target, callback)->schedule(callback, interval);
    }
    // First after delay, then repeat more times every interval.
    template <class T, class C>
    static void ORPSchedule(T* target, Callback<C> callback, float interval, uint32_t repeat,
                            float delay) {
        node(target, callback)->schedule(callback, interval, repeat, delay);
    }
    // Once, after delay.
    template <class T, class C>
    static void ORPScheduleOnce(T* target, Callback<C> callback, float delay) {
        node(target, callback)->scheduleOnce(callback, delay);
    }
    template <class T, class C>
    static void ORPUnschedule(T* target, Callback<C> callback) {
        node(target, callback)->unschedule(callback);
    }
    static void ORPUnscheduleAllSelectors(engine::Node* target);     // every callback of target
    static void ORPPauseSchedulerAndActions(engine::Node* target);   // freeze callbacks, actions
    static void ORPResumeSchedulerAndActions(engine::Node* target);  // and unfreeze them
    static void ORPScheduleUpdate(engine::Node* target);             // target->update each frame
    static void ORPUnscheduleUpdate(engine::Node* target);
    static void ORPUpdate(engine::Node* target, float dt);  // call target->update(dt) now

private:
    // The scheduler calls the member on the node itself, so C must be one of its classes.
    template <class T, class C>
    static engine::Node* node(T* target, Callback<C>) {
        static_assert(std::is_base_of_v<engine::Node, T>, "timers run on nodes");
        static_assert(std::is_base_of_v<C, T>, "the callback is a member of the target");
        return target;
    }
};
