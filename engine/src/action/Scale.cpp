/*
 * Scales a node along x and y separately, each in a straight line from its value at the start. The
 * one-number factories pass the same value for both axes, and the shared update relies on the ends
 * that startWithTarget works out.
 */
#include "engine/action/Scale.h"

#include "engine/scene/Node.h"

namespace engine {

void ScaleAction::update(float t) {
    if (!target_) return;
    // Sets the ends directly, since interpolating could miss them by a rounding error.
    if (t == 1) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return makeAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return makeAutoreleased<ScaleTo>(duration, sx, sy);
}

bool ScaleTo::init(float duration, float sx, float sy) {
    x_ = sx;
    y_ = sy;
    return IntervalAction::init(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ScaleAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
    endX_ = x_;
    endY_ = y_;
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return makeAutoreleased<ScaleBy>(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float fx, float fy) {
    return makeAutoreleased<ScaleBy>(duration, fx, fy);
}

bool ScaleBy::init(float duration, float fx, float fy) {
    x_ = fx;
    y_ = fy;
    return IntervalAction::init(duration);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
    // The factor multiplies the present scale: 1.5 by 2 ends at 3, and an axis at 0 stays there.
    endX_ = startX_ * x_;
    endY_ = startY_ * y_;
}

}  // namespace engine
