/*
 * Runs actions one after another as a single action. init lays them out on a common time line, and
 * updateToTime moves current_ along it, starting, updating and stopping each child in turn. At
 * most one child is open at a time, and currentStarted_ tells stop whether there is one to close.
 */
#include "engine/action/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::create(FiniteTimeAction* first, FiniteTimeAction* second) {
    return makeAutoreleased<Sequence>(std::vector<FiniteTimeAction*>{first, second});
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    // Checked before anything is stored, as the loop below reads every action's duration.
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        log("ACTION: a sequence was given a null action (was its factory refused?)");
        return false;
    }
    double total = 0;
    for (FiniteTimeAction* action : actions) {
        actions_.emplace_back(action);
        // Durations of 1, 2 and 3 give starts of 0, 1 and 3 and a total of 6.
        starts_.push_back(total);
        total += action->duration();
    }
    return IntervalAction::init(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    IntervalAction::stop();
}

void Sequence::update(float t) {
    updateToTime(t >= 1 ? duration_ : t * duration_);
}

void Sequence::updateToTime(double seconds) {
    if (!target_) return;
    const uint32_t run = runId();
    // Every child whose end has been reached is finished (update at its end, then stop)
    // before the next one starts with the time that is left.
    while (current_ < actions_.size()) {
        FiniteTimeAction& child = *actions_[current_];
        if (!currentStarted_) {
            child.startWithTarget(target_);
            currentStarted_ = true;
        }
        // The child's own time: with a start of 3 and seconds at 3.5, it is at 0.5.
        const double local = seconds - starts_[current_];
        const bool ends = local >= child.duration() - kTimeEpsilon;
        child.updateToTime(ends ? child.duration() : std::max(0.0, local));
        if (runId() != run) return;  // a callback stopped or restarted the sequence
        if (!ends) return;
        child.stop();
        currentStarted_ = false;
        ++current_;
    }
}

}  // namespace engine
