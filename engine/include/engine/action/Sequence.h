#pragma once
// Runs finite actions one after another. Each child starts when the one before it ends,
// with whatever time that frame had left, so a chain of steps never loses time between
// them. Instant children run exactly once each, wherever they sit. Only moves forward: a
// fraction below what was already shown (an ease swinging back) changes nothing.
// A child's callback that stops the sequence (or removes its node) ends the step at once.

#include <cstddef>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Sequence final : public IntervalAction {
public:
    static Sequence* create(FiniteTimeAction* first,
                            FiniteTimeAction* second);                       // first, then second
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);  // in list order
    // false when an action is null; an empty list is a sequence of nothing.
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateToTime(double seconds) override;
    std::size_t size() const { return actions_.size(); }

    Sequence() = default;  // for create(); use create()

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;  // each child's start, seconds into the sequence
    std::size_t current_ = 0;     // the child being run (size() when all are done)
    bool currentStarted_ = false;
};

}  // namespace engine
