#pragma once
// Moves a node in parabolic hops: the straight move from start to end with, on top, `jumps`
// arcs of the given height, each landing on the line. JumpTo goes to a point, JumpBy by an
// offset. The end is set exactly.

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// The hop both jumps share; the subclass picks the end when it starts.
class JumpAction : public IntervalAction {
public:
    void update(float t) override;

protected:
    bool initJump(float duration, float height, int jumps);  // false for jumps < 0

    Point start_;
    Point end_;
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo final : public JumpAction {
public:
    static JumpTo* create(float duration, Point position, float height, int jumps);
    bool init(float duration, Point position, float height, int jumps);
    void startWithTarget(Node* target) override;

    JumpTo() = default;  // for create(); use create()

private:
    Point position_;
};

class JumpBy final : public JumpAction {
public:
    static JumpBy* create(float duration, Point offset, float height, int jumps);
    bool init(float duration, Point offset, float height, int jumps);
    void startWithTarget(Node* target) override;

    JumpBy() = default;  // for create(); use create()

private:
    Point offset_;
};

}  // namespace engine
