/*
 * Plays an inner action over and over, a set number of times or without end. Both classes drive it
 * through the same cycle: startWithTarget, updateToTime until its length is reached, then stop.
 * innerStarted_ records whether a run is open, so that stop closes the inner action only when
 * needed. One long frame may finish several runs, and the time left over goes to the next.
 */
#include "engine/action/Repeat.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, uint32_t times) {
    return makeAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, uint32_t times) {
    if (!action) {
        log("ACTION: a repeat was given a null action (was its factory refused?)");
        return false;
    }
    inner_ = action;
    times_ = times;
    // Multiplied in double, so the product is rounded to float only once.
    return IntervalAction::init(
        static_cast<float>(static_cast<double>(action->duration()) * times));
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    IntervalAction::stop();
}

void Repeat::update(float t) {
    updateToTime(t >= 1 ? duration_ : t * duration_);
}

void Repeat::updateToTime(double seconds) {
    if (!target_) return;
    // Taken before the inner action runs, to be compared once its callbacks have had their chance
    // to restart or stop this one.
    const uint32_t run = runId();
    const double length = inner_->duration();
    while (completed_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        // With a length of 2 and seconds at 5, two runs have ended and the third is at 5 − 4 = 1.
        const double local = seconds - length * completed_;
        const bool ends = local >= length - kTimeEpsilon;
        // A run may end up to kTimeEpsilon early, which can leave the next one a slightly negative
        // time; it is held at 0.
        inner_->updateToTime(ends ? length : std::max(0.0, local));
        if (runId() != run) return;  // a callback stopped or restarted the repeat
        if (!ends) return;
        inner_->stop();
        innerStarted_ = false;
        ++completed_;
    }
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return makeAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        log("ACTION: a repeat-forever was given a null action (was its factory refused?)");
        return false;
    }
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    innerStarted_ = false;
}

void RepeatForever::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (firstTick_) {
        // The first step shows the inner action at time 0, whatever dt is.
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    if (!target_) return;
    const uint32_t run = runId();
    const double length = inner_->duration();
    for (;;) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        const bool ends = elapsed_ >= length - FiniteTimeAction::kTimeEpsilon;
        inner_->updateToTime(ends ? length : elapsed_);
        if (runId() != run) return;  // a callback stopped or restarted the repeat
        if (!ends) return;
        inner_->stop();
        innerStarted_ = false;
        // A zero-length action would otherwise repeat without end inside one frame.
        if (length < FiniteTimeAction::kTimeEpsilon) {
            elapsed_ = 0;
            return;
        }
        // Keeps the surplus so the rhythm does not drift: with a length of 0.5 and 1.2 elapsed,
        // two runs end and the third is at 0.2.
        elapsed_ = std::max(0.0, elapsed_ - length);
    }
}

}  // namespace engine
