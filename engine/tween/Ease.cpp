/*
 * Turns a tween's linear progress into eased progress. Evaluate is the only function visible
 * outside: it settles both ends itself and passes the open interval between 0 and 1 to Curve,
 * which picks one formula per Ease value. Power and OutBounce are the shared building blocks.
 * Nothing holds state, so a result depends only on the curve and t.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr float BACK = 1.70158f;  // the usual 10 % overshoot
// The in-out form halves its curve, which would halve the overshoot too; the larger factor brings
// it back to about 10 %.
constexpr float BACK_IN_OUT = BACK * 1.525f;
// Curve multiplies t by 10 before this factor, so one oscillation lasts 0.3 of the tween; with 20
// and ELASTIC_IN_OUT it lasts 0.225.
constexpr float ELASTIC = 2.f * PI / 3.f;
constexpr float ELASTIC_IN_OUT = 2.f * PI / 4.5f;

// Whole powers by multiplication: std::pow costs far more, and every tween
// eases every frame.
template <int N>
constexpr float Power(float x) {
    float result = x;
    // Starts at 1 because result already holds x; N must be at least 1, since Power<0> would
    // return x.
    for (int i = 1; i < N; ++i)
        result *= x;
    return result;
}

// Four parabolas that meet at 1. K is D squared, so the first reaches 1 at t = 1 / D.
float OutBounce(float t) {
    constexpr float K = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1.f / D) return K * t * t;
    if (t < 2.f / D) {
        // Recentres t on the arc's lowest point: at t = 1 / D the offset is -0.5 / D, giving 0.25
        // + 0.75 = 1, which joins the first arc.
        t -= 1.5f / D;
        return K * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return K * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return K * t * t + 0.984375f;
}

float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;

        case Ease::InSine:
            return 1.f - std::cos(t * PI / 2.f);
        case Ease::OutSine:
            return std::sin(t * PI / 2.f);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1.f) / 2.f;

        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            // The second half mirrors the first, and both give 0.5 at the middle; t = 0.75 gives 1
            // - 0.25 / 2 = 0.875.
            return t < 0.5f ? 2.f * t * t : 1.f - Power<2>(-2.f * t + 2.f) / 2.f;

        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.f - Power<3>(1.f - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.f * t * t * t : 1.f - Power<3>(-2.f * t + 2.f) / 2.f;

        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.f - Power<4>(1.f - t);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.f * Power<4>(t) : 1.f - Power<4>(-2.f * t + 2.f) / 2.f;

        case Ease::InQuint:
            return Power<5>(t);
        case Ease::OutQuint:
            return 1.f - Power<5>(1.f - t);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.f * Power<5>(t) : 1.f - Power<5>(-2.f * t + 2.f) / 2.f;

        case Ease::InExpo:
            return std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                            : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;

        case Ease::InCirc:
            // The circular curves need t within [0, 1], or the root's argument turns negative and
            // the result is NaN.
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - Power<2>(-2.f * t + 2.f)) + 1.f) / 2.f;

        case Ease::InElastic:
            return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * ELASTIC);
        case Ease::OutElastic:
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * ELASTIC) + 1.f;
        case Ease::InOutElastic:
            return t < 0.5f
                       ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * ELASTIC_IN_OUT)) /
                             2.f
                       : (std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * ELASTIC_IN_OUT)) /
                                 2.f +
                             1.f;

        case Ease::InBack:
            return (BACK + 1.f) * t * t * t - BACK * t * t;
        case Ease::OutBack: {
            float u = t - 1.f;
            return 1.f + (BACK + 1.f) * u * u * u + BACK * u * u;
        }
        case Ease::InOutBack: {
            float u = 2.f * t;
            if (t < 0.5f) return u * u * ((BACK_IN_OUT + 1.f) * u - BACK_IN_OUT) / 2.f;
            // Shifts u to run from -1 to 0, so the second half mirrors the first.
            u -= 2.f;
            return (u * u * ((BACK_IN_OUT + 1.f) * u + BACK_IN_OUT) + 2.f) / 2.f;
        }

        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    return t;
}

}  // namespace

// Only t is limited: the Back and Elastic curves still return values outside [0, 1] along the way.
float Evaluate(Ease ease, float t) {
    // Exact ends for every curve: a finished tween sits exactly on its end value.
    if (t <= 0.f) return 0.f;
    // Some formulas miss their ends: OutExpo would stop at 1 - 2^-10, about 0.999.
    if (t >= 1.f) return 1.f;
    return Curve(ease, t);
}

}  // namespace engine
