#pragma once
// Moves a node's position in a straight line: MoveTo to a point, MoveBy by an offset from
// where the node is when the action starts. The end is set exactly; fractions beyond
// [0, 1] (from overshooting eases) carry on along the same line.

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// The straight-line tween both moves share; the subclass picks the end when it starts.
class MoveAction : public IntervalAction {
public:
    void update(float t) override;

protected:
    Point start_;
    Point end_;
};

class MoveTo final : public MoveAction {
public:
    static MoveTo* create(float duration, Point position);  // to position
    bool init(float duration, Point position);
    void startWithTarget(Node* target) override;

    MoveTo() = default;  // for create(); use create()

private:
    Point position_;
};

class MoveBy final : public MoveAction {
public:
    static MoveBy* create(float duration, Point offset);  // by offset
    bool init(float duration, Point offset);
    void startWithTarget(Node* target) override;

    MoveBy() = default;  // for create(); use create()

private:
    Point offset_;
};

}  // namespace engine
