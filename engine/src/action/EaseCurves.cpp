// The easing curves, after Robert Penner's equations, on t in [0, 1]. Worked in double so
// the float result is as close as the curve allows.

#include <cmath>
#include <numbers>

#include "engine/action/Ease.h"

namespace engine {
namespace {
constexpr double kBackOvershoot = 1.70158;
constexpr double kBackInOutOvershoot = kBackOvershoot * 1.525;
constexpr double kTwoPi = 2 * std::numbers::pi;

double powerIn(double t, double rate) {
    return std::pow(t, rate);
}
double powerOut(double t, double rate) {
    return 1 - std::pow(1 - t, rate);
}
double powerInOut(double t, double rate) {
    const double u = 2 * t;
    return u < 1 ? 0.5 * std::pow(u, rate) : 1 - 0.5 * std::pow(2 - u, rate);
}

double backIn(double t, double s) {
    return t * t * ((s + 1) * t - s);
}
double backOut(double t, double s) {
    const double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
double backInOut(double t) {
    const double u = 2 * t;
    return u < 1 ? 0.5 * backIn(u, kBackInOutOvershoot)
                 : 0.5 * backOut(u - 1, kBackInOutOvershoot) + 0.5;
}

// The quarter period shift puts the sine at its peak where the exponential reaches 1.
double elasticIn(double t, double period) {
    const double u = t - 1;
    return -std::pow(2, 10 * u) * std::sin((u - period / 4) * kTwoPi / period);
}
double elasticOut(double t, double period) {
    return std::pow(2, -10 * t) * std::sin((t - period / 4) * kTwoPi / period) + 1;
}
double elasticInOut(double t, double period) {
    const double u = 2 * t - 1;
    const double wave = std::sin((u - period / 4) * kTwoPi / period);
    return u < 0 ? -0.5 * std::pow(2, 10 * u) * wave : 0.5 * std::pow(2, -10 * u) * wave + 1;
}

// Four parabolas of the same curvature, each hop lower: they land at 1/2.75, 2/2.75,
// 2.5/2.75 and 1.
double bounceOut(double t) {
    constexpr double k = 7.5625;
    constexpr double w = 2.75;
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) {
        const double u = t - 1.5 / w;
        return k * u * u + 0.75;
    }
    if (t < 2.5 / w) {
        const double u = t - 2.25 / w;
        return k * u * u + 0.9375;
    }
    const double u = t - 2.625 / w;
    return k * u * u + 0.984375;
}
double bounceIn(double t) {
    return 1 - bounceOut(1 - t);
}
double bounceInOut(double t) {
    return t < 0.5 ? 0.5 * bounceIn(2 * t) : 0.5 * bounceOut(2 * t - 1) + 0.5;
}

double curveAt(EaseCurve curve, double t, double p) {
    switch (curve) {
        case EaseCurve::Linear:
            return t;
        case EaseCurve::PowerIn:
            return powerIn(t, p);
        case EaseCurve::PowerOut:
            return powerOut(t, p);
        case EaseCurve::PowerInOut:
            return powerInOut(t, p);
        case EaseCurve::BackIn:
            return backIn(t, kBackOvershoot);
        case EaseCurve::BackOut:
            return backOut(t, kBackOvershoot);
        case EaseCurve::BackInOut:
            return backInOut(t);
        case EaseCurve::ElasticIn:
            return elasticIn(t, p);
        case EaseCurve::ElasticOut:
            return elasticOut(t, p);
        case EaseCurve::ElasticInOut:
            return elasticInOut(t, p);
        case EaseCurve::BounceIn:
            return bounceIn(t);
        case EaseCurve::BounceOut:
            return bounceOut(t);
        case EaseCurve::BounceInOut:
            return bounceInOut(t);
    }
    return t;
}
}  // namespace

float easeValue(EaseCurve curve, float t, float parameter) {
    // Pinned ends: the formulas only come within rounding of 0 and 1, and an eased action
    // must start and end exactly where the plain one does.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return static_cast<float>(curveAt(curve, t, parameter));
}

}  // namespace engine
