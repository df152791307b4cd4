/*
 * Runs a stored function once as an action. The factories bring three function shapes to one
 * callback that takes a node and a data pointer, init refuses an empty one, and update makes the
 * call with the current target.
 */
#include "engine/action/CallFunction.h"

#include "engine/base/Log.h"

namespace engine {

CallFunction* CallFunction::create(std::function<void()> fn) {
    // An empty function is passed on as an empty callback for init to refuse; wrapped in the
    // lambda it would look callable and throw when run.
    if (!fn) return makeAutoreleased<CallFunction>(nullptr, Callback{}, nullptr);
    return makeAutoreleased<CallFunction>(
        nullptr, Callback([fn = std::move(fn)](Node*, void*) { fn(); }), nullptr);
}

CallFunction* CallFunction::create(std::function<void(Node*)> fn) {
    if (!fn) return makeAutoreleased<CallFunction>(nullptr, Callback{}, nullptr);
    return makeAutoreleased<CallFunction>(
        nullptr, Callback([fn = std::move(fn)](Node* node, void*) { fn(node); }), nullptr);
}

CallFunction* CallFunction::create(std::function<void(Node*, void*)> fn, void* data) {
    return makeAutoreleased<CallFunction>(nullptr, std::move(fn), data);
}

bool CallFunction::init(Ref* receiver, Callback callback, void* data) {
    if (!callback) {
        log("ACTION: a call-function action needs a function (and a receiver for a member)");
        return false;
    }
    receiver_ = receiver;
    callback_ = std::move(callback);
    data_ = data;
    return true;
}

void CallFunction::update(float) {
    // Nothing of this action is touched after the call: it may stop the action, remove the
    // node or run this action again.
    if (callback_) callback_(target_, data_);
}

}  // namespace engine
