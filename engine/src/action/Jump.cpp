/*
 * Moves a node along a straight line while lifting it in parabolic hops. The init methods keep the
 * settings, startWithTarget reads the node's position to fix both ends of the line, and update
 * works from those ends alone, so it needs startWithTarget to have run first.
 */
#include "engine/action/Jump.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

bool JumpAction::initJump(float duration, float height, int jumps) {
    // Zero hops passes: along stays 0, so the lift is 0 and the node slides straight.
    if (jumps < 0) {
        log("ACTION: a jump needs 0 or more hops, not %d", jumps);
        return false;
    }
    height_ = height;
    jumps_ = jumps;
    return IntervalAction::init(duration);
}

void JumpAction::update(float t) {
    if (!target_) return;
    if (t == 1) {
        target_->setPosition(end_);
        return;
    }
    // Each hop is the parabola 4h·f·(1 − f) over its share f of the way: 0 at both ends,
    // h at the middle.
    const float along = t * static_cast<float>(jumps_);
    // With 3 hops at t = 0.5, along is 1.5 and f is 0.5, so the lift is the full height: the top
    // of the second hop.
    const float f = along - std::floor(along);
    const float lift = 4 * height_ * f * (1 - f);
    const Point line = start_ + (end_ - start_) * t;
    target_->setPosition(line.x, line.y + lift);
}

JumpTo* JumpTo::create(float duration, Point position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, Point position, float height, int jumps) {
    position_ = position;
    return initJump(duration, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpAction::startWithTarget(target);
    start_ = target->position();
    end_ = position_;
}

JumpBy* JumpBy::create(float duration, Point offset, float height, int jumps) {
    return makeAutoreleased<JumpBy>(duration, offset, height, jumps);
}

bool JumpBy::init(float duration, Point offset, float height, int jumps) {
    offset_ = offset;
    return initJump(duration, height, jumps);
}

void JumpBy::startWithTarget(Node* target) {
    JumpAction::startWithTarget(target);
    start_ = target->position();
    end_ = start_ + offset_;
}

}  // namespace engine
