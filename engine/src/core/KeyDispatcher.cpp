#include "engine/core/KeyDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

KeyDispatcher::~KeyDispatcher() {
    removeAllDelegates();
}

void KeyDispatcher::add(Ref* owner, KeyDelegate* delegate) {
    if (!owner || !delegate) {
        log("KEYS: addDelegate needs a delegate; nothing registered");
        return;
    }
    if (isRegistered(owner)) return;
    entries_.push_back({owner, delegate});
}

void KeyDispatcher::removeDelegate(const Ref* delegate) {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [delegate](const Entry& e) { return e.owner.get() == delegate; });
    if (found == entries_.end()) return;
    // Released after the erase: the delegate's destructor may call back in here.
    Entry gone = std::move(*found);
    entries_.erase(found);
}

void KeyDispatcher::removeAllDelegates() {
    std::vector<Entry> gone;
    gone.swap(entries_);
}

bool KeyDispatcher::isRegistered(const Ref* delegate) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [delegate](const Entry& e) { return e.owner.get() == delegate; });
}

void KeyDispatcher::dispatchBack() {
    // The copy fixes who gets this key and keeps each of them alive through its callback.
    const std::vector<Entry> receivers = entries_;
    for (const Entry& entry : receivers)
        entry.delegate->keyBackClicked();
}

}  // namespace engine
