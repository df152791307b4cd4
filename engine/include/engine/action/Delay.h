#pragma once
// Waits: does nothing for its duration. Used to space the steps of a sequence.

#include "engine/action/Action.h"

namespace engine {

class Delay final : public IntervalAction {
public:
    static Delay* create(float duration);  // wait duration seconds

    Delay() = default;  // for create(); use create()
};

}  // namespace engine
