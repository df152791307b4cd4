#pragma once
// Repeat runs a finite action a number of times, RepeatForever until it is stopped. Each
// repetition starts from the node's state at that moment and gets the time the previous one
// left over in its last frame, so repetitions never drift. A callback that stops the repeat
// ends the step at once.

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Repeat final : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, uint32_t times);  // action, times over
    bool init(FiniteTimeAction* action, uint32_t times);              // false for a null action

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateToTime(double seconds) override;
    uint32_t times() const { return times_; }
    FiniteTimeAction* inner() const { return inner_.get(); }

    Repeat() = default;  // for create(); use create()

private:
    RefPtr<FiniteTimeAction> inner_;
    uint32_t times_ = 0;
    uint32_t completed_ = 0;
    bool innerStarted_ = false;
};

// Never done; a zero-length action repeats once per frame.
class RepeatForever final : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);  // action, over and over
    bool init(FiniteTimeAction* action);                     // false for a null action

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    FiniteTimeAction* inner() const { return inner_.get(); }

    RepeatForever() = default;  // for create(); use create()

private:
    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0;  // into the current repetition
    bool firstTick_ = true;
    bool innerStarted_ = false;
};

}  // namespace engine
