#pragma once
// Eases reshape the timing of an interval action: the wrapped action sees curve(t) in place
// of t. Every curve is exactly 0 at t = 0 and exactly 1 at t = 1, so an eased action still
// ends exactly on its target; back and elastic curves leave [0, 1] in between (overshoot).
// Linear applies no curve at all: the wrapped action keeps its plain timing.

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

enum class EaseCurve {
    Linear,  // no curve: the wrapped action keeps its plain timing
    // Powers of t; the parameter is the rate.
    PowerIn,
    PowerOut,
    PowerInOut,
    // Overshoot by the classic 1.70158.
    BackIn,
    BackOut,
    BackInOut,
    // A decaying sine; the parameter is the period.
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    // Four hops, each lower than the last.
    BounceIn,
    BounceOut,
    BounceInOut,
};

inline constexpr float kDefaultElasticPeriod = 0.3f;

// curve(t) for t in [0, 1]; parameter is the rate or the period where the curve has one.
float easeValue(EaseCurve curve, float t, float parameter);

class Ease final : public IntervalAction {
public:
    // The curves without a parameter; elastic ones get the default period.
    static Ease* create(EaseCurve curve, IntervalAction* action);
    // Power curves with this rate, elastic ones with this period (both > 0).
    static Ease* create(EaseCurve curve, IntervalAction* action, float parameter);
    // false for a null action, a power curve without a rate or a parameter <= 0.
    bool init(EaseCurve curve, IntervalAction* action, float parameter);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    EaseCurve curve() const { return curve_; }
    float parameter() const { return parameter_; }
    IntervalAction* inner() const { return inner_.get(); }

    Ease() = default;  // for create(); use create()

private:
    RefPtr<IntervalAction> inner_;
    EaseCurve curve_ = EaseCurve::Linear;
    float parameter_ = 0;
};

}  // namespace engine
