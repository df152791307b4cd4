#pragma once
// The touch dispatcher hands touches to delegates. Targeted delegates get one touch at a
// time and claim it by returning true from touchBegan; they go first, lower priority value
// first, equal priorities newest registration first. A claimed touch's later events go only to
// the delegates that claimed it; a swallowing delegate removes the touches it claimed from
// the set the later delegates see. Standard (set-based) delegates then get what is left,
// in the same order of priorities.
// Registering or removing delegates during a dispatch takes effect after it; a delegate
// removed meanwhile gets nothing more from that dispatch. A cancellation delivers
// touchCancelled to every targeted delegate that holds the touches and touchesCancelled to
// every standard delegate; the touches then get no further events until they end.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"

namespace engine {

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool touchBegan(Touch* touch, Event* event) = 0;  // true claims the touch
    virtual void touchMoved(Touch*, Event*) {}
    virtual void touchEnded(Touch*, Event*) {}
    virtual void touchCancelled(Touch*, Event*) {}
};

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const TouchSet&, Event*) {}
    virtual void touchesMoved(const TouchSet&, Event*) {}
    virtual void touchesEnded(const TouchSet&, Event*) {}
    virtual void touchesCancelled(const TouchSet&, Event*) {}
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;
    ~TouchDispatcher();

    // A delegate is retained while registered. Registering it again replaces its entry
    // (kind, priority, swallowing); a targeted delegate keeps the touches it has claimed.
    template <class D>
    void addTargetedDelegate(D* delegate, int priority, bool swallowsTouches) {
        addTargeted(delegate, delegate, priority, swallowsTouches);
    }
    template <class D>
    void addStandardDelegate(D* delegate, int priority) {
        addStandard(delegate, delegate, priority);
    }
    void removeDelegate(const Ref* delegate);  // no effect when not registered
    void removeAllDelegates();
    bool isRegistered(const Ref* delegate) const;  // as it will be once the dispatch ends
    bool isDispatching() const { return dispatching_ > 0; }
    void reset();  // no delegates, no touches known, enabled: a fresh dispatcher

    void setEnabled(bool enabled) { enabled_ = enabled; }  // disabled: nothing is delivered
    bool isEnabled() const { return enabled_; }

    void dispatch(TouchPhase phase, const TouchSet& touches, Event* event);
    // Cancel these touches for everyone; during a dispatch it runs right after it.
    // Touches that have ended, were never dispatched or are already cancelled are skipped.
    void cancelTouches(const TouchSet& touches, Event* event);
    bool isCancelled(const Touch* touch) const;  // cancelled and not yet ended

private:
    struct Handler {
        RefPtr<Ref> owner;
        TargetedTouchDelegate* targeted = nullptr;
        StandardTouchDelegate* standard = nullptr;
        int priority = 0;
        bool swallows = false;
        TouchSet claimed;
        bool removed = false;
    };
    struct PendingCancel {
        TouchSet touches;
        Event* event = nullptr;
    };
    void addTargeted(Ref* owner, TargetedTouchDelegate* d, int priority, bool swallows);
    void addStandard(Ref* owner, StandardTouchDelegate* d, int priority);
    void add(Handler handler);
    void retire(const Ref* owner, std::vector<Handler>& dropped);
    TouchSet claimsOf(const Ref* owner) const;
    static void insert(Handler handler, std::vector<Handler>& list);
    TouchSet admit(TouchPhase phase, const TouchSet& touches);
    void deliverTargeted(TouchPhase phase, TouchSet& remaining, Event* event);
    void deliverStandard(TouchPhase phase, const TouchSet& remaining, Event* event);
    void runCancellation(const TouchSet& touches, Event* event);
    void forgetEnded(const TouchSet& touches);
    void finishWalk();
    void applyPending();

    std::vector<Handler> targeted_;
    std::vector<Handler> standard_;
    std::vector<Handler> pendingAdds_;
    std::vector<PendingCancel> pendingCancels_;
    TouchSet live_;       // began and not yet ended
    TouchSet cancelled_;  // cancelled and not yet ended
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
