#pragma once
// The kit's action factories: one class per action kind, each with static factories that
// return a new autoreleased engine action, to run with applyAction or to hand to another
// factory (sequence, spawn, repeat, ease). An action runs on one node only: build it again
// for a second node. Durations in seconds, positions in window points, angles in degrees
// (clockwise), opacity 0..255.
// The list factories keep their call shape (items, then an optional trailing nullptr) but
// take the items type-checked: the list ends at its last item or at the first nullptr.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/action/Action.h"
#include "engine/action/CallFunction.h"
#include "engine/action/Delay.h"
#include "engine/action/Ease.h"
#include "engine/action/Fade.h"
#include "engine/action/Jump.h"
#include "engine/action/Move.h"
#include "engine/action/Repeat.h"
#include "engine/action/Rotate.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/action/Visibility.h"
#include "engine/base/RefPtr.h"

class ORPArray;

// Actions after the first of a list: finite actions or nullptr.
template <class... More>
inline constexpr bool kORPActionList = (std::is_convertible_v<More, engine::FiniteTimeAction*> &&
                                        ...);

// The empty base action: done as soon as it runs.
class ORPAction : public engine::Action {
public:
    static ORPAction* create();
    bool init() { return true; }

    ORPAction() = default;  // for create(); use create()
};

class ORPActionInterval {
public:
    ORPActionInterval() = delete;
    static engine::IntervalAction* applyActionInterval(float d);  // does nothing for d seconds
};

class ORPMoveBy {
public:
    ORPMoveBy() = delete;
    static engine::MoveBy* applyMove(float d, float x, float y);  // by (x, y)
};

class ORPMoveTo {
public:
    ORPMoveTo() = delete;
    static engine::MoveTo* applyMove(float d, float x, float y);  // to (x, y)
};

class ORPScaleBy {
public:
    ORPScaleBy() = delete;
    static engine::ScaleBy* applyScale(float d, float s);  // both factors times s
    static engine::ScaleBy* applyScale(float d, float sx, float sy);
};

class ORPScaleTo {
public:
    ORPScaleTo() = delete;
    static engine::ScaleTo* applyScale(float d, float s);  // both factors to s
    static engine::ScaleTo* applyScale(float d, float sx, float sy);
};

class ORPRotateBy {
public:
    ORPRotateBy() = delete;
    static engine::RotateBy* applyRotate(float d, float angle);  // by angle
};

// Turns by angle from the current rotation, exactly like ORPRotateBy: the game's wobbles
// (+10, -20, +10) count on coming back to where they started.
class ORPRotateTo {
public:
    ORPRotateTo() = delete;
    static engine::RotateBy* applyRotate(float d, float angle);
};

class ORPJumpTo {
public:
    ORPJumpTo() = delete;
    static engine::JumpTo* applyJump(float d, float x, float y, float height, int jumps);
};

class ORPJumpBy {
public:
    ORPJumpBy() = delete;
    static engine::JumpBy* applyJump(float d, float x, float y, float height, int jumps);
};

class ORPSequence {
public:
    ORPSequence() = delete;
    static engine::Sequence* applyWithTwoActions(engine::FiniteTimeAction* a,
                                                 engine::FiniteTimeAction* b);
    template <class... More>
    requires kORPActionList<More...>
    static engine::Sequence* applySequence(engine::FiniteTimeAction* a, More... more) {
        return fromList({a, static_cast<engine::FiniteTimeAction*>(more)...});
    }
    static engine::Sequence* applyWithArray(const ORPArray* array);  // null: not all actions
    static engine::Sequence* applyWithVariableList(
        engine::FiniteTimeAction* a, const std::vector<engine::FiniteTimeAction*>& list);

private:
    static engine::Sequence* fromList(const std::vector<engine::FiniteTimeAction*>& actions);
};

class ORPSpawn {
public:
    ORPSpawn() = delete;
    static engine::Spawn* applyWithTwoActions(engine::FiniteTimeAction* a,
                                              engine::FiniteTimeAction* b);
    template <class... More>
    requires kORPActionList<More...>
    static engine::Spawn* applySpawn(engine::FiniteTimeAction* a, More... more) {
        return fromList({a, static_cast<engine::FiniteTimeAction*>(more)...});
    }
    static engine::Spawn* applyWithArray(const ORPArray* array);  // null: not all actions
    static engine::Spawn* applyWithVariableList(engine::FiniteTimeAction* a,
                                                const std::vector<engine::FiniteTimeAction*>& list);

private:
    static engine::Spawn* fromList(const std::vector<engine::FiniteTimeAction*>& actions);
};

class ORPRepeatForever {
public:
    ORPRepeatForever() = delete;
    static engine::RepeatForever* applyRepeatForever(engine::FiniteTimeAction* a);
};

class ORPRepeat {
public:
    ORPRepeat() = delete;
    static engine::Repeat* applyRepeat(engine::FiniteTimeAction* a, unsigned int times);
};

// Back eases: overshoot before (in), after (out) or on both sides.
class ORPEaseBackIn {
public:
    ORPEaseBackIn() = delete;
    static engine::Ease* applyAction(engine::IntervalAction* a);
};

class ORPEaseBackOut {
public:
    ORPEaseBackOut() = delete;
    static engine::Ease* applyAction(engine::IntervalAction* a);
};

class ORPEaseBackInOut {
public:
    ORPEaseBackInOut() = delete;
    static engine::Ease* applyAction(engine::IntervalAction* a);
};

// Power eases: t to the power rate.
class ORPEaseIn {
public:
    ORPEaseIn() = delete;
    static engine::Ease* applyEaseIn(engine::IntervalAction* a, float rate);
};

class ORPEaseOut {
public:
    ORPEaseOut() = delete;
    static engine::Ease* applyEaseOut(engine::IntervalAction* a, float rate);
};

class ORPEaseInOut {
public:
    ORPEaseInOut() = delete;
    static engine::Ease* applyEaseInOut(engine::IntervalAction* a, float rate);
};

// The base elastic ease keeps its period but, like the base bounce, applies no curve.
class ORPEaseElastic {
public:
    ORPEaseElastic() = delete;
    static engine::Ease* applyEaseElastic(engine::IntervalAction* a);  // default period
    static engine::Ease* applyEaseElastic(engine::IntervalAction* a, float period);
};

class ORPEaseElasticIn {
public:
    ORPEaseElasticIn() = delete;
    static engine::Ease* applyEaseElastic(engine::IntervalAction* a);  // default period
    static engine::Ease* applyEaseElastic(engine::IntervalAction* a, float period);
};

class ORPEaseElasticOut {
public:
    ORPEaseElasticOut() = delete;
    static engine::Ease* applyEaseElastic(engine::IntervalAction* a);  // default period
    static engine::Ease* applyEaseElastic(engine::IntervalAction* a, float period);
};

class ORPEaseElasticInOut {
public:
    ORPEaseElasticInOut() = delete;
    static engine::Ease* applyEaseElastic(engine::IntervalAction* a);  // default period
    static engine::Ease* applyEaseElastic(engine::IntervalAction* a, float period);
};

// The base bounce ease applies no curve: the wrapped action keeps linear timing.
class ORPEaseBounce {
public:
    ORPEaseBounce() = delete;
    static engine::Ease* applyEaseBounce(engine::IntervalAction* a);
};

class ORPEaseBounceIn {
public:
    ORPEaseBounceIn() = delete;
    static engine::Ease* applyEaseBounceIn(engine::IntervalAction* a);
};

class ORPEaseBounceOut {
public:
    ORPEaseBounceOut() = delete;
    static engine::Ease* applyEaseBounceOut(engine::IntervalAction* a);
};

class ORPEaseBounceInOut {
public:
    ORPEaseBounceInOut() = delete;
    static engine::Ease* applyEaseBounceInOut(engine::IntervalAction* a);
};

class ORPDelayTime {
public:
    ORPDelayTime() = delete;
    static engine::Delay* applyDelayTime(float d);  // wait d seconds
};

class ORPHide {
public:
    ORPHide() = delete;
    static engine::Hide* create();  // hide at once
};

class ORPShow {
public:
    ORPShow() = delete;
    static engine::Show* create();  // show at once
};

class ORPFadeIn {
public:
    ORPFadeIn() = delete;
    static engine::FadeIn* applyFadeIn(float d);  // to opaque
};

class ORPFadeOut {
public:
    ORPFadeOut() = delete;
    static engine::FadeOut* applyFadeOut(float d);  // to transparent
};

class ORPFadeTo {
public:
    ORPFadeTo() = delete;
    static engine::FadeTo* applyFade(float d, float opacity);  // truncated into 0..255
};

// Call fn on target when the action runs: with nothing, with the node running the action,
// with the node and data. The action keeps target alive while it exists.
class ORPCallFunc {
public:
    ORPCallFunc() = delete;
    template <class T, class C>
    static engine::CallFunction* create(T* target, void (C::*fn)()) {
        return engine::CallFunction::create(target, fn);
    }
};

class ORPCallFuncN {
public:
    ORPCallFuncN() = delete;
    template <class T, class C>
    static engine::CallFunction* create(T* target, void (C::*fn)(engine::Node*)) {
        return engine::CallFunction::create(target, fn);
    }
};

class ORPCallFuncND {
public:
    ORPCallFuncND() = delete;
    template <class T, class C>
    static engine::CallFunction* create(T* target, void (C::*fn)(engine::Node*, void*),
                                        void* data) {
        return engine::CallFunction::create(target, fn, data);
    }
};

// Calls fn(object) on target; the action holds object until it is destroyed.
class ORPCallFuncO {
public:
    ORPCallFuncO() = delete;
    template <class T, class C>
    static engine::CallFunction* create(T* target, void (C::*fn)(engine::Ref*),
                                        engine::Ref* object);
};

template <class T, class C>
engine::CallFunction* ORPCallFuncO::create(T* target, void (C::*fn)(engine::Ref*),
                                           engine::Ref* object) {
    static_assert(std::is_base_of_v<engine::Ref, T> && std::is_base_of_v<C, T>,
                  "the target derives from Ref and has fn as a member");
    if (!target || !fn) return engine::CallFunction::create(std::function<void()>{});
    C* receiver = target;
    engine::RefPtr<engine::Ref> held(object);
    auto* action = engine::makeAutoreleased<engine::CallFunction>(
        target, engine::CallFunction::Callback([receiver, fn, held](engine::Node*, void*) {
            (receiver->*fn)(held.get());
        }),
        nullptr);
    return action;
}
