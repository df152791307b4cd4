#pragma once
// Platform keys (the back key) go to every registered key delegate, in registration order.
// Layers register while they are in the running scene and have key events enabled.
// Delegates are retained while registered. A dispatch goes to the delegates registered
// when it starts: additions and removals made meanwhile count from the next key.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class KeyDelegate {
public:
    virtual ~KeyDelegate() = default;
    virtual void keyBackClicked() {}
};

class KeyDispatcher {
public:
    KeyDispatcher() = default;
    KeyDispatcher(const KeyDispatcher&) = delete;
    KeyDispatcher& operator=(const KeyDispatcher&) = delete;
    ~KeyDispatcher();

    template <class D>
    void addDelegate(D* delegate) {  // no effect when already registered
        add(delegate, delegate);
    }
    void removeDelegate(const Ref* delegate);  // no effect when not registered
    void removeAllDelegates();
    bool isRegistered(const Ref* delegate) const;
    void dispatchBack();  // delegates added or removed meanwhile count from the next key

private:
    struct Entry {
        RefPtr<Ref> owner;
        KeyDelegate* delegate = nullptr;
    };
    void add(Ref* owner, KeyDelegate* delegate);
    std::vector<Entry> entries_;
};

}  // namespace engine
