#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// A removed action is stopped at once: a composite in the middle of its step sees that
// and runs none of its remaining children.
void markRemoved(bool& removed, Action* action) {
    if (removed) return;
    removed = true;
    action->stop();
}
}  // namespace

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::TargetState* ActionManager::findTarget(const Node* target) {
    for (TargetState& state : targets_) {
        if (state.target == target) return &state;
    }
    return nullptr;
}

const ActionManager::TargetState* ActionManager::findTarget(const Node* target) const {
    for (const TargetState& state : targets_) {
        if (state.target == target) return &state;
    }
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    for (const Entry& entry : entries_) {
        if (entry.action.get() == action && !entry.removed) {
            log("ACTION: an action runs on one node at a time; run a new one instead");
            return;
        }
    }
    if (!findTarget(target)) targets_.push_back({target, paused});
    entries_.push_back({RefPtr<Action>(action), target, false});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (Entry& entry : entries_) {
        if (entry.action.get() == action) markRemoved(entry.removed, entry.action.get());
    }
    if (!walking_) dropRemoved();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.target == target && entry.action->tag() == tag) {
            markRemoved(entry.removed, entry.action.get());
            break;
        }
    }
    if (!walking_) dropRemoved();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target == target) markRemoved(entry.removed, entry.action.get());
    }
    if (!walking_) dropRemoved();
}

void ActionManager::removeAllActions() {
    for (Entry& entry : entries_)
        markRemoved(entry.removed, entry.action.get());
    if (!walking_) dropRemoved();
}

Action* ActionManager::actionByTag(int tag, Node* target) const {
    for (const Entry& entry : entries_) {
        if (!entry.removed && entry.target == target && entry.action->tag() == tag) {
            return entry.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [&](const Entry& e) { return !e.removed && e.target == target; }));
}

// A target is known only while it has actions; a node states its pause when it adds one.
void ActionManager::pauseTarget(Node* target) {
    if (TargetState* state = findTarget(target)) state->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetState* state = findTarget(target)) state->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetState* state = findTarget(target);
    return state && state->paused;
}

void ActionManager::update(float dt) {
    walking_ = true;
    // By index: actions run from inside a step are appended and get their first step in
    // this same walk.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || isTargetPaused(entries_[i].target)) continue;
        // Both stay alive through the step, whatever the action's callbacks remove.
        RefPtr<Action> action = entries_[i].action;
        RefPtr<Node> target(entries_[i].target);
        action->step(dt);
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            action->stop();
        }
    }
    walking_ = false;
    dropRemoved();
}

void ActionManager::dropRemoved() {
    std::vector<Entry> finished;
    for (Entry& entry : entries_) {
        if (entry.removed) finished.push_back(std::move(entry));
    }
    std::erase_if(entries_, [](const Entry& entry) { return !entry.action; });
    std::erase_if(targets_, [&](const TargetState& state) {
        return std::none_of(entries_.begin(), entries_.end(),
                            [&](const Entry& e) { return e.target == state.target; });
    });
    // `finished` goes last: an action's destructor may release a node, whose destructor
    // comes back here.
}

}  // namespace engine
