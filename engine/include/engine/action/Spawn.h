#pragma once
// Runs finite actions at the same time. It lasts as long as the longest; each shorter one
// ends on its own end state and then waits. A child's callback that stops the spawn ends
// the step at once.

#include <cstddef>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Spawn final : public IntervalAction {
public:
    static Spawn* create(FiniteTimeAction* first, FiniteTimeAction* second);  // both together
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);      // all together
    // false when an action is null; an empty list is a spawn of nothing.
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateToTime(double seconds) override;
    std::size_t size() const { return actions_.size(); }

    Spawn() = default;  // for create(); use create()

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

}  // namespace engine
