/*
 * Calls the callbacks registered under a name when that name is posted, in registration order and
 * on the posting thread.
 */
#include "engine/core/Notifications.h"

#include <algorithm>

namespace engine {

Notifications& Notifications::instance() {
    static Notifications notifications;
    return notifications;
}

void Notifications::observe(const void* owner, std::string name, std::function<void()> callback) {
    observers_.push_back({owner, std::move(name), std::move(callback)});
}

void Notifications::forget(const void* owner) {
    // One call drops the owner's observers under every name.
    std::erase_if(observers_, [&](const Observer& o) { return o.owner == owner; });
}

void Notifications::post(const std::string& name) {
    // A copy: an observer may register or forget observers.
    const std::vector<Observer> observers = observers_;
    // A callback registered during this loop first runs at the next post.
    for (const Observer& observer : observers) {
        if (observer.name == name) observer.callback();
    }
}

}  // namespace engine
