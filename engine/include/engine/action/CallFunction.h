#pragma once
// An instant action that calls a function when it runs: with nothing, with the node running
// the action, or with the node and a data pointer given at creation. The function is a
// std::function or a member function of a Ref-derived receiver; the action keeps the
// receiver alive for as long as the action lives, so a callback never lands on a dead object.
// The callback may stop the node's actions or remove the node: the enclosing sequence then
// ends at once.

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class CallFunction final : public InstantAction {
public:
    using Callback = std::function<void(Node* node, void* data)>;

    static CallFunction* create(std::function<void()> fn);                       // fn()
    static CallFunction* create(std::function<void(Node*)> fn);                  // fn(node)
    static CallFunction* create(std::function<void(Node*, void*)> fn, void* d);  // fn(node, d)

    // receiver->*fn(), receiver->*fn(node), receiver->*fn(node, data).
    template <class T, class C>
    static CallFunction* create(T* receiver, void (C::*fn)());
    template <class T, class C>
    static CallFunction* create(T* receiver, void (C::*fn)(Node*));
    template <class T, class C>
    static CallFunction* create(T* receiver, void (C::*fn)(Node*, void*), void* data);

    // receiver may be null (nothing to keep alive); false when there is no callback.
    bool init(Ref* receiver, Callback callback, void* data);
    void update(float t) override;
    Ref* receiver() const { return receiver_.get(); }

    CallFunction() = default;  // for create(); use create()

private:
    template <class T, class C>
    static constexpr bool kCanReceive = (std::is_base_of_v<Ref, T> && std::is_base_of_v<C, T>);

    RefPtr<Ref> receiver_;
    Callback callback_;
    void* data_ = nullptr;
};

template <class T, class C>
CallFunction* CallFunction::create(T* receiver, void (C::*fn)()) {
    static_assert(kCanReceive<T, C>, "the receiver derives from Ref and has fn as a member");
    if (!receiver || !fn) return makeAutoreleased<CallFunction>(receiver, Callback{}, nullptr);
    C* self = receiver;
    return makeAutoreleased<CallFunction>(
        receiver, Callback([self, fn](Node*, void*) { (self->*fn)(); }), nullptr);
}

template <class T, class C>
CallFunction* CallFunction::create(T* receiver, void (C::*fn)(Node*)) {
    static_assert(kCanReceive<T, C>, "the receiver derives from Ref and has fn as a member");
    if (!receiver || !fn) return makeAutoreleased<CallFunction>(receiver, Callback{}, nullptr);
    C* self = receiver;
    return makeAutoreleased<CallFunction>(
        receiver, Callback([self, fn](Node* node, void*) { (self->*fn)(node); }), nullptr);
}

template <class T, class C>
CallFunction* CallFunction::create(T* receiver, void (C::*fn)(Node*, void*), void* data) {
    static_assert(kCanReceive<T, C>, "the receiver derives from Ref and has fn as a member");
    if (!receiver || !fn) return makeAutoreleased<CallFunction>(receiver, Callback{}, data);
    C* self = receiver;
    return makeAutoreleased<CallFunction>(
        receiver, Callback([self, fn](Node* node, void* d) { (self->*fn)(node, d); }), data);
}

}  // namespace engine
