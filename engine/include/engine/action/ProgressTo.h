#pragma once
// Moves a progress timer's percentage from where it is to a target, evenly over the
// duration; the end is set exactly.

#include "engine/action/Action.h"

namespace engine {

class ProgressTo final : public IntervalAction {
public:
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);
    void startWithTarget(Node* target) override;  // the target must be a ProgressTimer
    void update(float t) override;

    ProgressTo() = default;  // for create(); use create()

private:
    float from_ = 0;
    float to_ = 0;
};

}  // namespace engine
