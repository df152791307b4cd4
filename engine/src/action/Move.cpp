/*
 * Slides a node in a straight line between two points. MoveTo and MoveBy differ only in how
 * startWithTarget sets end_; the shared update then interpolates from start_, so a start must come
 * before it.
 */
#include "engine/action/Move.h"

#include "engine/scene/Node.h"

namespace engine {

void MoveAction::update(float t) {
    if (!target_) return;
    // Exactly the end at t = 1, so a finished move never lands a rounding error short.
    target_->setPosition(t == 1 ? end_ : start_ + (end_ - start_) * t);
}

MoveTo* MoveTo::create(float duration, Point position) {
    return makeAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, Point position) {
    position_ = position;
    return IntervalAction::init(duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveAction::startWithTarget(target);
    start_ = target->position();
    end_ = position_;
}

MoveBy* MoveBy::create(float duration, Point offset) {
    return makeAutoreleased<MoveBy>(duration, offset);
}

bool MoveBy::init(float duration, Point offset) {
    offset_ = offset;
    return IntervalAction::init(duration);
}

void MoveBy::startWithTarget(Node* target) {
    MoveAction::startWithTarget(target);
    start_ = target->position();
    // The offset counts from where the node is at this start, so running the action again carries
    // it further.
    end_ = start_ + offset_;
}

}  // namespace engine
