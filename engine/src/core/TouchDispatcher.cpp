/*
 * Routes a batch of touches to the registered delegates, targeted ones first and standard ones
 * after them with whatever was not swallowed. A targeted delegate claims single touches at Began
 * and gets the later phases of those only, while standard delegates receive the whole remaining
 * set. While dispatching_ is above zero the handler lists keep their size: removals are marks, and
 * additions and cancellations wait in queues. finishWalk() at the outermost level runs the queued
 * cancellations, then erases and inserts.
 */
#include "engine/core/TouchDispatcher.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

bool isEnding(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

// Moves the entries matching pred out of list. Their references are released only when the
// caller drops `into`, once the list is whole again: a delegate's destructor may call back
// into the dispatcher.
template <class Entry, class Pred>
void extract(std::vector<Entry>& list, Pred pred, std::vector<Entry>& into) {
    // Both halves keep their relative order, which matters because the handler lists are sorted by
    // priority and are not sorted again afterwards.
    std::vector<Entry> kept;
    kept.reserve(list.size());
    for (Entry& entry : list) {
        (pred(entry) ? into : kept).push_back(std::move(entry));
    }
    list.swap(kept);
}

void deliverTo(TargetedTouchDelegate& delegate, TouchPhase phase, Touch* touch, Event* event) {
    switch (phase) {
        case TouchPhase::Began:
            break;  // offered through touchBegan, which can claim
        case TouchPhase::Moved:
            delegate.touchMoved(touch, event);
            break;
        case TouchPhase::Ended:
            delegate.touchEnded(touch, event);
            break;
        case TouchPhase::Cancelled:
            delegate.touchCancelled(touch, event);
            break;
    }
}

void deliverTo(StandardTouchDelegate& delegate, TouchPhase phase, const TouchSet& touches,
               Event* event) {
    switch (phase) {
        case TouchPhase::Began:
            delegate.touchesBegan(touches, event);
            break;
        case TouchPhase::Moved:
            delegate.touchesMoved(touches, event);
            break;
        case TouchPhase::Ended:
            delegate.touchesEnded(touches, event);
            break;
        case TouchPhase::Cancelled:
            delegate.touchesCancelled(touches, event);
            break;
    }
}

}  // namespace

TouchDispatcher::~TouchDispatcher() {
    reset();
}

// Registration.

void TouchDispatcher::addTargeted(Ref* owner, TargetedTouchDelegate* d, int priority,
                                  bool swallows) {
    if (!owner || !d) {
        log("TOUCH: addTargetedDelegate needs a delegate; nothing registered");
        return;
    }
    Handler handler;
    handler.owner = owner;
    handler.targeted = d;
    handler.priority = priority;
    handler.swallows = swallows;
    // A re-registration must not lose the ends of the touches it is tracking.
    handler.claimed = claimsOf(owner);
    // claimsOf() has to run before this call, because add() retires the old entry and the claim
    // search skips or no longer finds retired ones.
    add(std::move(handler));
}

void TouchDispatcher::addStandard(Ref* owner, StandardTouchDelegate* d, int priority) {
    if (!owner || !d) {
        log("TOUCH: addStandardDelegate needs a delegate; nothing registered");
        return;
    }
    Handler handler;
    handler.owner = owner;
    handler.standard = d;
    handler.priority = priority;
    add(std::move(handler));
}

// Retiring the owner's earlier entry first leaves it with at most one live registration, whether
// targeted or standard. During a walk the new handler waits in pendingAdds_, so it does not see
// the batch being delivered.
void TouchDispatcher::add(Handler handler) {
    std::vector<Handler> dropped;
    retire(handler.owner.get(), dropped);
    if (dispatching_ > 0) {
        pendingAdds_.push_back(std::move(handler));
        return;
    }
    std::vector<Handler>& list = handler.targeted ? targeted_ : standard_;
    insert(std::move(handler), list);
}

void TouchDispatcher::removeDelegate(const Ref* delegate) {
    std::vector<Handler> dropped;
    retire(delegate, dropped);
}

// Callers declare dropped themselves, so the references it collects are released when they return
// and not in the middle of this loop.
void TouchDispatcher::retire(const Ref* owner, std::vector<Handler>& dropped) {
    auto matches = [owner](const Handler& h) { return h.owner.get() == owner && !h.removed; };
    extract(pendingAdds_, matches, dropped);
    for (auto* list : {&targeted_, &standard_}) {
        if (dispatching_ > 0) {
            // The walk is indexing these lists: mark now, erase when it ends.
            for (Handler& h : *list) {
                // The walks test this mark before calling a handler, so a delegate removed by
                // another one's callback gets nothing more from the current batch.
                if (matches(h)) h.removed = true;
            }
        } else {
            extract(*list, matches, dropped);
        }
    }
}

void TouchDispatcher::removeAllDelegates() {
    std::vector<Handler> dropped;
    dropped.swap(pendingAdds_);
    for (auto* list : {&targeted_, &standard_}) {
        if (dispatching_ > 0) {
            for (Handler& h : *list) {
                h.removed = true;
            }
        } else {
            std::move(list->begin(), list->end(), std::back_inserter(dropped));
            list->clear();
        }
    }
}

// dispatching_ is deliberately not touched: when a handler calls this, the walk is still on the
// stack, and finishWalk() must still erase the entries that were only marked.
void TouchDispatcher::reset() {
    removeAllDelegates();
    pendingCancels_.clear();
    live_ = TouchSet();
    cancelled_ = TouchSet();
    enabled_ = true;
}

// Answers for the state after the walk: waiting additions count as registered, marked removals do
// not.
bool TouchDispatcher::isRegistered(const Ref* delegate) const {
    for (const auto* list : {&targeted_, &standard_, &pendingAdds_}) {
        for (const Handler& h : *list) {
            if (h.owner.get() == delegate && !h.removed) return true;
        }
    }
    return false;
}

TouchSet TouchDispatcher::claimsOf(const Ref* owner) const {
    // The latest registration wins: a pending one is newer than a listed one.
    for (const auto* list : {&pendingAdds_, &targeted_}) {
        for (const Handler& h : *list) {
            if (h.owner.get() == owner && h.targeted && !h.removed) return h.claimed;
        }
    }
    return {};
}

void TouchDispatcher::insert(Handler handler, std::vector<Handler>& list) {
    const int priority = handler.priority;
    // Newest first among equal priorities: an overlay added later (a dim layer's menu, a
    // pop-up) sees touches before the menus it covers, as the game's screens expect.
    auto before = std::find_if(list.begin(), list.end(),
                               [priority](const Handler& h) { return h.priority >= priority; });
    // For example, with priorities -1, 0, 5 in the list, a new 0 goes in at index 1, ahead of the
    // old 0. Lower numbers are served first.
    list.insert(before, std::move(handler));
}

// Dispatch.

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches, Event* event) {
    // Runs even while dispatch is disabled, so live_ and cancelled_ keep up with touches that
    // begin or end in that time.
    TouchSet remaining = admit(phase, touches);
    // A depth and not a flag: a handler that dispatches again raises it to 2, and the inner
    // finishWalk() only lowers it to 1, leaving the outer walk's lists untouched.
    ++dispatching_;
    if (enabled_ && !remaining.empty()) {
        deliverTargeted(phase, remaining, event);
        deliverStandard(phase, remaining, event);
    }
    // Takes the full batch and not remaining, which by now lacks the swallowed and the cancelled
    // touches.
    if (isEnding(phase)) forgetEnded(touches);
    finishWalk();
}

// Returns the touches that may be delivered. A cancelled touch is held back from then on, its end
// included, since its delegates have already been told it is over; a new Began clears the mark.
TouchSet TouchDispatcher::admit(TouchPhase phase, const TouchSet& touches) {
    TouchSet remaining;
    for (const auto& held : touches) {
        Touch* touch = held.get();
        if (phase == TouchPhase::Began) {
            cancelled_.remove(touch);
            live_.add(touch);
            remaining.add(touch);
            continue;
        }
        // Read before the end phase removes the mark, or the end of a cancelled touch would be
        // delivered after all.
        const bool dead = cancelled_.contains(touch);
        if (isEnding(phase)) {
            cancelled_.remove(touch);
            live_.remove(touch);
        }
        if (!dead) remaining.add(touch);
    }
    return remaining;
}

void TouchDispatcher::deliverTargeted(TouchPhase phase, TouchSet& remaining, Event* event) {
    // Indexing stays valid: nothing is inserted or erased until the walk ends.
    for (std::size_t i = 0; i < targeted_.size() && !remaining.empty(); ++i) {
        if (targeted_[i].removed) continue;
        const RefPtr<Ref> keepAlive = targeted_[i].owner;
        // Iterates over a copy because swallowing removes touches from remaining inside the loop.
        const TouchSet offered = remaining;
        Handler& handler = targeted_[i];
        for (const auto& held : offered) {
            // Tested for each touch, since the callback for the previous one may have removed this
            // delegate.
            if (handler.removed) break;
            Touch* touch = held.get();
            if (phase == TouchPhase::Began) {
                // A refused touch stays in remaining and is offered to the next handler. With
                // touches A and B, a swallowing handler that claims only A leaves B for those
                // after it.
                if (!handler.targeted->touchBegan(touch, event)) continue;
                handler.claimed.add(touch);
            } else {
                if (!handler.claimed.contains(touch)) continue;
                // The claim goes before the callback, so a delegate that registers again from
                // inside it does not copy a claim on a finished touch.
                if (isEnding(phase)) handler.claimed.remove(touch);
                deliverTo(*handler.targeted, phase, touch, event);
            }
            // A claim made just before removing itself still hides the touch from the rest.
            if (handler.swallows) remaining.remove(touch);
        }
    }
}

// Each standard delegate gets the same set, as this group has no way to swallow. If nothing is
// left they are not called at all, so they never see an empty set.
void TouchDispatcher::deliverStandard(TouchPhase phase, const TouchSet& remaining, Event* event) {
    if (remaining.empty()) return;
    for (std::size_t i = 0; i < standard_.size(); ++i) {
        if (standard_[i].removed) continue;
        const RefPtr<Ref> keepAlive = standard_[i].owner;
        deliverTo(*standard_[i].standard, phase, remaining, event);
    }
}

// The pending list is searched too, because a delegate that registered again during the walk
// carries copied claims there.
void TouchDispatcher::forgetEnded(const TouchSet& touches) {
    // Claims of delegates that did not see the end (disabled, removed) must not outlive it.
    for (auto* list : {&targeted_, &pendingAdds_}) {
        for (Handler& h : *list) {
            for (const auto& touch : touches) {
                h.claimed.remove(touch.get());
            }
        }
    }
}

// Cancellation.

void TouchDispatcher::cancelTouches(const TouchSet& touches, Event* event) {
    // Inside a walk the request only queues, so the current batch reaches its remaining handlers
    // before the cancellation starts.
    if (dispatching_ > 0) {
        pendingCancels_.push_back({touches, event});
        return;
    }
    ++dispatching_;
    runCancellation(touches, event);
    finishWalk();
}

bool TouchDispatcher::isCancelled(const Touch* touch) const {
    return cancelled_.contains(touch);
}

void TouchDispatcher::runCancellation(const TouchSet& touches, Event* event) {
    if (!enabled_) return;
    TouchSet dying;
    for (const auto& touch : touches) {
        // Only touches that have begun and neither ended nor been cancelled pass; unknown or
        // repeated ones drop out without a callback.
        if (live_.contains(touch.get()) && !cancelled_.contains(touch.get())) {
            dying.add(touch.get());
        }
    }
    if (dying.empty()) return;
    // Marked first: handlers already see the touch as cancelled and cannot cancel it twice.
    for (const auto& touch : dying) {
        cancelled_.add(touch.get());
    }
    for (std::size_t i = 0; i < targeted_.size(); ++i) {
        if (targeted_[i].removed) continue;
        const RefPtr<Ref> keepAlive = targeted_[i].owner;
        Handler& handler = targeted_[i];
        for (const auto& touch : dying) {
            if (handler.removed) break;
            if (!handler.claimed.contains(touch.get())) continue;
            // Removed before the callback for the same reason as in deliverTargeted(): a new
            // registration made there must not inherit it.
            handler.claimed.remove(touch.get());
            handler.targeted->touchCancelled(touch.get(), event);
        }
    }
    deliverStandard(TouchPhase::Cancelled, dying, event);
}

void TouchDispatcher::finishWalk() {
    if (dispatching_ > 1) {
        --dispatching_;
        return;
    }
    // Cancellations run while still walking, so what their handlers change is deferred too;
    // one asked for by a cancellation handler runs in the same loop.
    while (!pendingCancels_.empty()) {
        std::vector<PendingCancel> cancels;
        // Swapped out because handlers may queue further cancellations, and growing the vector
        // being iterated would invalidate the loop.
        cancels.swap(pendingCancels_);
        for (const PendingCancel& cancel : cancels) {
            runCancellation(cancel.touches, cancel.event);
        }
    }
    // Zeroed before applyPending(), so a destructor that runs there and calls back into the
    // dispatcher changes the lists directly instead of queueing work that no walk would pick up.
    dispatching_ = 0;
    applyPending();
}

void TouchDispatcher::applyPending() {
    // Declared first and so destroyed last: the old references go only after the new handlers are
    // in place.
    std::vector<Handler> dropped;
    auto isRemoved = [](const Handler& h) { return h.removed; };
    for (auto* list : {&targeted_, &standard_}) {
        extract(*list, isRemoved, dropped);
    }
    std::vector<Handler> adds;
    adds.swap(pendingAdds_);
    // Inserted in the order they were asked for, so of two additions with equal priority the later
    // one ends up in front, as it would outside a walk.
    for (Handler& handler : adds) {
        std::vector<Handler>& list = handler.targeted ? targeted_ : standard_;
        insert(std::move(handler), list);
    }
}

}  // namespace engine
