/*
 * Turns passing time into update calls that carry a fraction from 0 to 1. An interval action adds
 * up frame times in step and updateToTime divides them by the duration; an instant action goes
 * straight to update(1). startWithTarget resets the progress, so it must come before the first
 * step of each run.
 */
#include "engine/action/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    ++runId_;
}

void Action::stop() {
    target_ = nullptr;
    ++runId_;
}

bool Action::isDone() const {
    return true;
}
void Action::step(float) {}
void Action::update(float) {}

void FiniteTimeAction::updateToTime(double seconds) {
    const double d = duration_;
    // A zero duration ends here at time 0, before the division below could divide by zero.
    if (seconds >= d - kTimeEpsilon) {
        update(1);
    } else {
        update(static_cast<float>(std::max(0.0, seconds / d)));
    }
}

IntervalAction* IntervalAction::create(float duration) {
    return makeAutoreleased<IntervalAction>(duration);
}

bool IntervalAction::init(float duration) {
    // Negated so that NaN is refused too.
    if (!(duration >= 0) || std::isinf(duration)) {
        log("ACTION: a duration must be a finite number of seconds >= 0, not %g",
            static_cast<double>(duration));
        return false;
    }
    duration_ = duration;
    return true;
}

void IntervalAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

bool IntervalAction::isDone() const {
    // Even a zero-length action needs one step before it is done.
    return !firstTick_ && elapsed_ >= duration_ - kTimeEpsilon;
}

void IntervalAction::step(float dt) {
    // The frame an action is run in shows its start state; time counts from there.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    updateToTime(elapsed_);
}

void InstantAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float) {
    // Set before the update, which may start this action again and so clear the flag.
    done_ = true;
    update(1);
}

}  // namespace engine
