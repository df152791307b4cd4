/*
 * Runs a ProgressTimer's percentage in a straight line from its value at the start to a given one.
 */
#include "engine/action/ProgressTo.h"

#include "engine/scene/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return makeAutoreleased<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    to_ = percentage;
    return IntervalAction::init(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->percentage();
}

void ProgressTo::update(float t) {
    auto* timer = dynamic_cast<ProgressTimer*>(target_);
    // The cast gives null both for no target and for a node of another kind, so from_ is used only
    // after startWithTarget has read it.
    if (!timer) return;
    timer->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

}  // namespace engine
