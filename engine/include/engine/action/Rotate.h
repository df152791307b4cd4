#pragma once
// Turns a node (degrees, clockwise). RotateTo turns the shorter way round to an absolute
// angle and ends on exactly that angle; RotateBy turns by an amount from where the node is.

#include "engine/action/Action.h"

namespace engine {

// The tween both turns share; the subclass picks the turn when it starts.
class RotateAction : public IntervalAction {
public:
    void update(float t) override;

protected:
    float start_ = 0;
    float delta_ = 0;
    float end_ = 0;
};

class RotateTo final : public RotateAction {
public:
    static RotateTo* create(float duration, float degrees);  // the short way to degrees
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;

    RotateTo() = default;  // for create(); use create()

private:
    float angle_ = 0;
};

class RotateBy final : public RotateAction {
public:
    static RotateBy* create(float duration, float degrees);  // by degrees
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;

    RotateBy() = default;  // for create(); use create()

private:
    float angle_ = 0;
};

}  // namespace engine
