/*
 * Turns a node from its rotation at the start by delta_ degrees. RotateTo folds the difference to
 * take the shorter way, while RotateBy keeps the angle whole, so 720 makes two turns.
 */
#include "engine/action/Rotate.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void RotateAction::update(float t) {
    if (!target_) return;
    target_->setRotation(t == 1 ? end_ : start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    angle_ = degrees;
    return IntervalAction::init(duration);
}

void RotateTo::startWithTarget(Node* target) {
    RotateAction::startWithTarget(target);
    start_ = target->rotation();
    // The short way round: the difference folded into [-180, 180].
    delta_ = std::remainder(angle_ - start_, 360.0f);
    end_ = angle_;
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return makeAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    angle_ = degrees;
    return IntervalAction::init(duration);
}

void RotateBy::startWithTarget(Node* target) {
    RotateAction::startWithTarget(target);
    start_ = target->rotation();
    delta_ = angle_;
    end_ = start_ + angle_;
}

}  // namespace engine
