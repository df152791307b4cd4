#pragma once
// Actions change a node over time. An action runs on one node: the action manager starts it
// with its target, steps it once per frame with the frame's dt and drops it when it is done.
// Timed actions map elapsed time to a fraction t in [0, 1] and apply update(t); their first
// step happens in the frame they are run, with elapsed 0, so an action of d seconds run at
// time T finishes in the frame at T + d.
// Composite actions (sequences, repeats) drive their children by elapsed seconds
// (updateToTime), so time left over when one child ends mid-frame goes to the next at once.

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kNoTag = -1;

    virtual void startWithTarget(Node* target);  // remember the target, reset progress
    virtual void stop();                         // forget the target (at the end, or when removed)
    virtual bool isDone() const;
    virtual void step(float dt);   // one frame's worth of progress
    virtual void update(float t);  // apply fraction t of the change

    Node* target() const { return target_; }
    // The node the action was first started on; kept after stop for reports.
    Node* originalTarget() const { return originalTarget_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    // Changes at every start and stop. A composite notes it before a child's update and
    // compares after: a callback that stopped the action (or restarted it) ends the step.
    uint32_t runId() const { return runId_; }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kNoTag;

private:
    uint32_t runId_ = 0;
};

// An action with a duration (possibly 0).
class FiniteTimeAction : public Action {
public:
    // Float drift must never cost a frame: a child within this of its end has ended.
    static constexpr double kTimeEpsilon = 1e-6;

    float duration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    // Apply the state `seconds` into the action: update() with the matching fraction
    // (exactly 1 at the end). Composites override it to hand exact times to their children.
    virtual void updateToTime(double seconds);

protected:
    float duration_ = 0;
};

// Progress by elapsed time: step() accumulates dt and calls update(min(1, elapsed/duration)).
// A zero duration completes in its first step.
class IntervalAction : public FiniteTimeAction {
public:
    static IntervalAction* create(float duration);  // does nothing for its duration
    bool init(float duration);                      // false for a negative or NaN duration

    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float elapsed() const { return static_cast<float>(elapsed_); }

    IntervalAction() = default;  // for create(); use create()

protected:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// Done in one step: update(1) runs once.
class InstantAction : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool done_ = false;
};

}  // namespace engine
