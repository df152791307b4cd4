/*
 * Plays another interval action along a curve. Ease takes over the inner action's duration and
 * keeps the time itself; the inner action is started and stopped with it but gets its progress
 * through update, not step. Each update bends the fraction with easeValue before passing it on.
 */
#include "engine/action/Ease.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Marks a parameter the caller left out; NaN works because no real rate or period equals it.
constexpr float kNoParameter = std::numeric_limits<float>::quiet_NaN();

bool isPower(EaseCurve curve) {
    return curve == EaseCurve::PowerIn || curve == EaseCurve::PowerOut ||
           curve == EaseCurve::PowerInOut;
}

bool isElastic(EaseCurve curve) {
    return curve == EaseCurve::ElasticIn || curve == EaseCurve::ElasticOut ||
           curve == EaseCurve::ElasticInOut;
}
}  // namespace

Ease* Ease::create(EaseCurve curve, IntervalAction* action) {
    return makeAutoreleased<Ease>(curve, action, kNoParameter);
}

Ease* Ease::create(EaseCurve curve, IntervalAction* action, float parameter) {
    return makeAutoreleased<Ease>(curve, action, parameter);
}

bool Ease::init(EaseCurve curve, IntervalAction* action, float parameter) {
    if (!action) {
        log("ACTION: an ease was given a null action (was its factory refused?)");
        return false;
    }
    if (std::isnan(parameter)) {
        if (isPower(curve)) {
            log("ACTION: a power ease needs a rate");
            return false;
        }
        // Elastic curves have a default period; the remaining curves ignore the parameter, so 0
        // will do.
        parameter = isElastic(curve) ? kDefaultElasticPeriod : 0;
    } else if ((isPower(curve) || isElastic(curve)) &&
               !(parameter > 0 && std::isfinite(parameter))) {
        log("ACTION: an ease's rate or period must be > 0, not %g", static_cast<double>(parameter));
        return false;
    }
    inner_ = action;
    curve_ = curve;
    parameter_ = parameter;
    return IntervalAction::init(action->duration());
}

void Ease::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Ease::stop() {
    inner_->stop();
    IntervalAction::stop();
}

void Ease::update(float t) {
    // After stop there is no target, so a late update does not reach the stopped inner action.
    if (target_) inner_->update(easeValue(curve_, t, parameter_));
}

}  // namespace engine
