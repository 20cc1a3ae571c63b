/*
 * Computes the easing formulas as pure functions of progress, with no stored state. Evaluate
 * settles both ends and values outside them first, then picks a formula by enumerator. The
 * polynomial and bounce in-out forms run the in form at double speed and half height up to 0.5,
 * then the out form likewise.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Math.h"

#include <cmath>

namespace qs {
namespace {

// The overshoot of the back eases (about 10%), and the larger one their in-out form uses so that
// each half overshoots as much as the single-sided forms do.
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;
// Multiplies 10t inside the sine, so one full wave takes 3 units of 10t, or 0.3 of the progress.
// The in-out form multiplies 20t, and its wave takes 4.5 / 20 = 0.225.
constexpr float ELASTIC_PERIOD = 2.0f * PI / 3.0f;
constexpr float ELASTIC_PERIOD_IN_OUT = 2.0f * PI / 4.5f;

// Expects n of at least 1; anything lower returns t unchanged.
float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i)
        r *= t;
    return r;
}

float InPower(float t, int n) {
    return Power(t, n);
}
float OutPower(float t, int n) {
    return 1.0f - Power(1.0f - t, n);
}
float InOutPower(float t, int n) {
    // The factor 2^(n-1) makes the halves meet: for n = 2 at t = 0.5 the first gives 2 * 0.25 =
    // 0.5 and the second 1 - 1 / 2 = 0.5.
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(2.0f - 2.0f * t, n) / 2.0f;
}

// Four parabolas joined where they reach 1. As n equals d * d, the first is 1 at t = 1/d; the
// second, 0.5/d either side of its lowest point, gives 0.25 + 0.75 = 1. The constants depend on
// each other, so changing one opens gaps between the arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    // The negated test sends NaN to 0 as well. These two exits are what make the ends exact:
    // InExpo alone would give 2^-10, about 0.001, at 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::OutSine:
        return std::sin(t * PI / 2.0f);
    case Ease::InOutSine:
        return (1.0f - std::cos(PI * t)) / 2.0f;
    case Ease::InQuad:
        return InPower(t, 2);
    case Ease::OutQuad:
        return OutPower(t, 2);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return InPower(t, 3);
    case Ease::OutCubic:
        return OutPower(t, 3);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InQuart:
        return InPower(t, 4);
    case Ease::OutQuart:
        return OutPower(t, 4);
    case Ease::InOutQuart:
        return InOutPower(t, 4);
    case Ease::InQuint:
        return InPower(t, 5);
    case Ease::OutQuint:
        return OutPower(t, 5);
    case Ease::InOutQuint:
        return InOutPower(t, 5);
    case Ease::InExpo:
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(10.0f - 20.0f * t)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc: {
        float u = 2.0f * t;
        if (t < 0.5f) return (1.0f - std::sqrt(1.0f - u * u)) / 2.0f;
        float v = 2.0f - u;
        return (std::sqrt(1.0f - v * v) + 1.0f) / 2.0f;
    }
    // Dips below 0 before rising: at t = 0.5 it gives about 0.338 - 0.425 = -0.088.
    case Ease::InBack:
        return (BACK + 1.0f) * t * t * t - BACK * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
    }
    case Ease::InOutBack: {
        float u = 2.0f * t;
        if (t < 0.5f) return u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT) / 2.0f;
        float v = u - 2.0f;
        return (v * v * ((BACK_IN_OUT + 1.0f) * v + BACK_IN_OUT) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * ELASTIC_PERIOD);
    case Ease::OutElastic:
        return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * ELASTIC_PERIOD) + 1.0f;
    case Ease::InOutElastic: {
        // At t = 0.5 the angle is -1.125 * 2 * PI / 4.5 = -PI / 2, so s is -1 and both branches
        // give 0.5.
        float s = std::sin((20.0f * t - 11.125f) * ELASTIC_PERIOD_IN_OUT);
        if (t < 0.5f) return -std::exp2(20.0f * t - 10.0f) * s / 2.0f;
        return std::exp2(10.0f - 20.0f * t) * s / 2.0f + 1.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

} // namespace qs
