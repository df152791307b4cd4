#pragma once
// The action manager runs the actions of every node. Once per frame it steps each action of
// every unpaused target, in the order targets first got an action and actions were added.
// Actions added or removed during the walk are safe: an added action gets its first step in
// the same walk, a removed one is skipped and dropped after it.

#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);  // starts it on target
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* actionByTag(int tag, Node* target) const;
    std::size_t runningActionCount(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);  // one frame

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target = nullptr;
        bool removed = false;
    };
    struct TargetState {
        Node* target = nullptr;
        bool paused = false;
    };
    TargetState* findTarget(const Node* target);
    const TargetState* findTarget(const Node* target) const;
    void dropRemoved();

    std::vector<Entry> entries_;
    std::vector<TargetState> targets_;
    bool walking_ = false;
};

}  // namespace engine
