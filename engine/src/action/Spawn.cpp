/*
 * Runs several actions side by side as a single action that lasts as long as the longest.
 * startWithTarget starts them together, updateToTime gives each the same time, and a child that
 * reaches its own end is stopped there while the others go on. finished_ holds one flag per child,
 * in step with actions_.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Spawn* Spawn::create(FiniteTimeAction* first, FiniteTimeAction* second) {
    return makeAutoreleased<Spawn>(std::vector<FiniteTimeAction*>{first, second});
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        log("ACTION: a spawn was given a null action (was its factory refused?)");
        return false;
    }
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        actions_.emplace_back(action);
        longest = std::max(longest, action->duration());
    }
    finished_.assign(actions_.size(), false);
    return IntervalAction::init(longest);
}

void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    for (auto& action : actions_)
        action->startWithTarget(target);
    finished_.assign(actions_.size(), false);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // A child that reached its end was already stopped by updateToTime, so it is not stopped
        // twice.
        if (!finished_[i]) actions_[i]->stop();
        finished_[i] = true;
    }
    IntervalAction::stop();
}

void Spawn::update(float t) {
    updateToTime(t >= 1 ? duration_ : t * duration_);
}

void Spawn::updateToTime(double seconds) {
    if (!target_) return;
    const uint32_t run = runId();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction& child = *actions_[i];
        const bool ends = seconds >= child.duration() - kTimeEpsilon;
        // With children of 1 and 3 and seconds at 2, the first is updated at exactly 1 and closed,
        // and the second is updated at 2.
        child.updateToTime(ends ? child.duration() : std::max(0.0, seconds));
        if (runId() != run) return;  // a callback stopped or restarted the spawn
        if (ends) {
            child.stop();
            finished_[i] = true;
        }
    }
}

}  // namespace engine
