#pragma once
// Scales a node: ScaleTo to given factors, ScaleBy multiplies the factors the node has when
// the action starts. Uniform or per axis. The end is set exactly.

#include "engine/action/Action.h"

namespace engine {

// The tween both scales share; the subclass picks the end factors when it starts.
class ScaleAction : public IntervalAction {
public:
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

class ScaleTo final : public ScaleAction {
public:
    static ScaleTo* create(float duration, float scale);         // both axes to scale
    static ScaleTo* create(float duration, float sx, float sy);  // each axis to its own
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;

    ScaleTo() = default;  // for create(); use create()

private:
    float x_ = 1, y_ = 1;
};

class ScaleBy final : public ScaleAction {
public:
    static ScaleBy* create(float duration, float factor);        // both axes times factor
    static ScaleBy* create(float duration, float fx, float fy);  // each axis times its own
    bool init(float duration, float fx, float fy);
    void startWithTarget(Node* target) override;

    ScaleBy() = default;  // for create(); use create()

private:
    float x_ = 1, y_ = 1;
};

}  // namespace engine
