#pragma once
// Instant actions that show or hide their node, for use inside sequences.

#include "engine/action/Action.h"

namespace engine {

class Show final : public InstantAction {
public:
    static Show* create();  // makes the node visible
    bool init() { return true; }
    void update(float t) override;

    Show() = default;  // for create(); use create()
};

class Hide final : public InstantAction {
public:
    static Hide* create();  // makes the node invisible
    bool init() { return true; }
    void update(float t) override;

    Hide() = default;  // for create(); use create()
};

}  // namespace engine
