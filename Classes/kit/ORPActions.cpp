/*
 * Builds the engine's actions under the kit's own names. Most factories hand their arguments
 * straight to the matching engine create, and the eases differ in the curve they name and in
 * whether they pass a rate or a period. The sequence and spawn list factories do more: they first
 * gather a plain vector, which ends at a nullptr or, for an ORPArray, is refused if an element is
 * not a finite action. The fade level is clamped before it is narrowed to a byte.
 */
#include "kit/ORPActions.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "kit/ORPArray.h"

namespace {
using engine::EaseCurve;
using engine::FiniteTimeAction;
using engine::IntervalAction;

// The list ends at its first nullptr, the place a terminator used to end it.
std::vector<FiniteTimeAction*> upToTerminator(FiniteTimeAction* first,
                                              const std::vector<FiniteTimeAction*>& rest) {
    std::vector<FiniteTimeAction*> actions;
    // A null first action gives an empty list even when rest holds actions. For a, b, nullptr, c
    // the result is a, b.
    if (!first) return actions;
    actions.push_back(first);
    for (FiniteTimeAction* action : rest) {
        if (!action) break;
        actions.push_back(action);
    }
    return actions;
}

// Every element must be a finite action; anything else makes the whole list unusable.
bool actionsOf(const ORPArray* array, const char* who, std::vector<FiniteTimeAction*>& actions) {
    // Appends to the caller's vector as it goes, so after a failure the vector may hold the
    // elements before the bad one; both callers then drop it and return null. An array with no
    // elements passes and leaves the vector empty.
    if (!array) {
        engine::log("%s: no array of actions", who);
        return false;
    }
    for (std::size_t i = 0; i < array->fetchObjectCount(); ++i) {
        // A null element also fails the cast, so here it spoils the whole array, while in the
        // vector lists a nullptr just ends the list.
        auto* action = dynamic_cast<FiniteTimeAction*>(array->fetchObject(i));
        if (!action) {
            engine::log("%s: array element %zu is not a finite action", who, i);
            return false;
        }
        actions.push_back(action);
    }
    return true;
}
}  // namespace

ORPAction* ORPAction::create() {
    return engine::makeAutoreleased<ORPAction>();
}

IntervalAction* ORPActionInterval::applyActionInterval(float d) {
    return IntervalAction::create(d);
}

engine::MoveBy* ORPMoveBy::applyMove(float d, float x, float y) {
    return engine::MoveBy::create(d, {x, y});
}

engine::MoveTo* ORPMoveTo::applyMove(float d, float x, float y) {
    return engine::MoveTo::create(d, {x, y});
}

// Relative to the current scale: s = 2 takes a node at 1.5 to 3, where ORPScaleTo would take it to
// 2.
engine::ScaleBy* ORPScaleBy::applyScale(float d, float s) {
    return engine::ScaleBy::create(d, s);
}

engine::ScaleBy* ORPScaleBy::applyScale(float d, float sx, float sy) {
    return engine::ScaleBy::create(d, sx, sy);
}

engine::ScaleTo* ORPScaleTo::applyScale(float d, float s) {
    return engine::ScaleTo::create(d, s);
}

engine::ScaleTo* ORPScaleTo::applyScale(float d, float sx, float sy) {
    return engine::ScaleTo::create(d, sx, sy);
}

engine::RotateBy* ORPRotateBy::applyRotate(float d, float angle) {
    return engine::RotateBy::create(d, angle);
}

// The angle is a change, hence the RotateBy return type. Taken as absolute angles, +10, -20, +10
// would end at 10 degrees whatever the starting rotation was.
engine::RotateBy* ORPRotateTo::applyRotate(float d, float angle) {
    return engine::RotateBy::create(d, angle);
}

engine::JumpTo* ORPJumpTo::applyJump(float d, float x, float y, float height, int jumps) {
    return engine::JumpTo::create(d, {x, y}, height, jumps);
}

// Here (x, y) is the offset from the start of the jump, while for ORPJumpTo it is the landing
// point.
engine::JumpBy* ORPJumpBy::applyJump(float d, float x, float y, float height, int jumps) {
    return engine::JumpBy::create(d, {x, y}, height, jumps);
}

engine::Sequence* ORPSequence::applyWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    return engine::Sequence::create(a, b);
}

engine::Sequence* ORPSequence::fromList(const std::vector<FiniteTimeAction*>& actions) {
    // front() and begin() + 1 below are undefined on an empty vector, so this test must come
    // first. Calls from applySequence pass at least the first action, though it may be null.
    if (actions.empty()) return nullptr;
    return engine::Sequence::create(
        upToTerminator(actions.front(), {actions.begin() + 1, actions.end()}));
}

// Returns null when the array is missing or holds anything but finite actions, so callers must
// test the result before running it.
engine::Sequence* ORPSequence::applyWithArray(const ORPArray* array) {
    std::vector<FiniteTimeAction*> actions;
    if (!actionsOf(array, "ORPSequence", actions)) return nullptr;
    return engine::Sequence::create(actions);
}

// The first action and the rest arrive separately, so no empty check is needed before the list is
// cut at its first nullptr.
engine::Sequence* ORPSequence::applyWithVariableList(FiniteTimeAction* a,
                                                     const std::vector<FiniteTimeAction*>& list) {
    return engine::Sequence::create(upToTerminator(a, list));
}

// Takes the same inputs as the sequence factories, but the actions run side by side instead of one
// after the other.
engine::Spawn* ORPSpawn::applyWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    return engine::Spawn::create(a, b);
}

engine::Spawn* ORPSpawn::fromList(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    return engine::Spawn::create(
        upToTerminator(actions.front(), {actions.begin() + 1, actions.end()}));
}

// The name passed to actionsOf serves only to show in the log which factory refused the array.
engine::Spawn* ORPSpawn::applyWithArray(const ORPArray* array) {
    std::vector<FiniteTimeAction*> actions;
    if (!actionsOf(array, "ORPSpawn", actions)) return nullptr;
    return engine::Spawn::create(actions);
}

engine::Spawn* ORPSpawn::applyWithVariableList(FiniteTimeAction* a,
                                               const std::vector<FiniteTimeAction*>& list) {
    return engine::Spawn::create(upToTerminator(a, list));
}

// This action never finishes by itself, so a step placed after it in a sequence would not be
// reached.
engine::RepeatForever* ORPRepeatForever::applyRepeatForever(FiniteTimeAction* a) {
    return engine::RepeatForever::create(a);
}

engine::Repeat* ORPRepeat::applyRepeat(FiniteTimeAction* a, unsigned int times) {
    return engine::Repeat::create(a, times);
}

// An ease takes no duration of its own: it reshapes the timing of the interval action it wraps.
// The slide effects use this curve for exits and BackOut for entrances other than EnterFromRight.
engine::Ease* ORPEaseBackIn::applyAction(IntervalAction* a) {
    return engine::Ease::create(EaseCurve::BackIn, a);
}

engine::Ease* ORPEaseBackOut::applyAction(IntervalAction* a) {
    return engine::Ease::create(EaseCurve::BackOut, a);
}

engine::Ease* ORPEaseBackInOut::applyAction(IntervalAction* a) {
    return engine::Ease::create(EaseCurve::BackInOut, a);
}

// With rate 2, half of the time gives 0.5 * 0.5 = 0.25 of the change, so the action starts slowly.
engine::Ease* ORPEaseIn::applyEaseIn(IntervalAction* a, float rate) {
    return engine::Ease::create(EaseCurve::PowerIn, a, rate);
}

engine::Ease* ORPEaseOut::applyEaseOut(IntervalAction* a, float rate) {
    return engine::Ease::create(EaseCurve::PowerOut, a, rate);
}

engine::Ease* ORPEaseInOut::applyEaseInOut(IntervalAction* a, float rate) {
    return engine::Ease::create(EaseCurve::PowerInOut, a, rate);
}

engine::Ease* ORPEaseElastic::applyEaseElastic(IntervalAction* a) {
    // The default is named here because the call goes through the two-argument overload, which
    // keeps the choice of curve in one place.
    return applyEaseElastic(a, engine::kDefaultElasticPeriod);
}

engine::Ease* ORPEaseElastic::applyEaseElastic(IntervalAction* a, float period) {
    return engine::Ease::create(EaseCurve::Linear, a, period);
}

// No period is passed, so the engine's default applies.
engine::Ease* ORPEaseElasticIn::applyEaseElastic(IntervalAction* a) {
    return engine::Ease::create(EaseCurve::ElasticIn, a);
}

engine::Ease* ORPEaseElasticIn::applyEaseElastic(IntervalAction* a, float period) {
    return engine::Ease::create(EaseCurve::ElasticIn, a, period);
}

engine::Ease* ORPEaseElasticOut::applyEaseElastic(IntervalAction* a) {
    return engine::Ease::create(EaseCurve::ElasticOut, a);
}

engine::Ease* ORPEaseElasticOut::applyEaseElastic(IntervalAction* a, float period) {
    return engine::Ease::create(EaseCurve::ElasticOut, a, period);
}

engine::Ease* ORPEaseElasticInOut::applyEaseElastic(IntervalAction* a) {
    return engine::Ease::create(EaseCurve::ElasticInOut, a);
}

engine::Ease* ORPEaseElasticInOut::applyEaseElastic(IntervalAction* a, float period) {
    return engine::Ease::create(EaseCurve::ElasticInOut, a, period);
}

engine::Ease* ORPEaseBounce::applyEaseBounce(IntervalAction* a) {
    // Still returns an Ease, so it can stand wherever the other bounce eases do, but the visible
    // bounce comes only from the In, Out and InOut classes.
    return engine::Ease::create(EaseCurve::Linear, a);
}

engine::Ease* ORPEaseBounceIn::applyEaseBounceIn(IntervalAction* a) {
    return engine::Ease::create(EaseCurve::BounceIn, a);
}

// The EnterFromRight slide uses this one, so a change of curve here also alters that entrance.
engine::Ease* ORPEaseBounceOut::applyEaseBounceOut(IntervalAction* a) {
    return engine::Ease::create(EaseCurve::BounceOut, a);
}

engine::Ease* ORPEaseBounceInOut::applyEaseBounceInOut(IntervalAction* a) {
    return engine::Ease::create(EaseCurve::BounceInOut, a);
}

// The slide, pulse and shake effects put this first in their sequences, even when the delay is 0.
engine::Delay* ORPDelayTime::applyDelayTime(float d) {
    return engine::Delay::create(d);
}

engine::Hide* ORPHide::create() {
    return engine::Hide::create();
}

engine::Show* ORPShow::create() {
    return engine::Show::create();
}

engine::FadeIn* ORPFadeIn::applyFadeIn(float d) {
    return engine::FadeIn::create(d);
}

engine::FadeOut* ORPFadeOut::applyFadeOut(float d) {
    return engine::FadeOut::create(d);
}

engine::FadeTo* ORPFadeTo::applyFade(float d, float opacity) {
    // The comparison is false for negative numbers and for NaN, so both become 0, and min caps the
    // rest. This keeps the cast below in range, since converting a float that does not fit uint8_t
    // is undefined: 300 gives 255, and 127.9 gives 127.
    const float level = opacity > 0 ? std::min(opacity, 255.0f) : 0.0f;
    return engine::FadeTo::create(d, static_cast<uint8_t>(level));
}
