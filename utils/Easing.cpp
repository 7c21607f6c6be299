/*
 * Maps an ease type and a progress value to an eased value. Evaluate settles the end points
 * itself, then a switch picks the tweeny curve and Run evaluates it between 0 and 1. Punch is
 * computed here by formula and has its own end check, since it returns to 0 instead of reaching 1.
 */
#include "utils/Easing.h"

#include <tweeny/tweeny.h>

#include <cmath>

namespace Quarnix::Utils {

namespace {

template <class E> float Run(const E& easing, float t) {
    // With a start of 0 and an end of 1, the interpolated value is the eased share itself. Back
    // and elastic curves can leave that range on the way.
    return easing.run(t, 0.0f, 1.0f);
}

} // namespace

float Easing::Evaluate(EaseType type, float t) {
    using namespace tweeny;
    // Every curve but the punch starts at 0 and lands exactly on 1 (the exponential ones would miss
    // by 2^-10).
    if (type != EaseType::Punch) {
        // Progress outside 0…1 is held at the nearer end, so callers may overshoot.
        if (t <= 0) return 0;
        if (t >= 1) return 1;
    }
    switch (type) {
    case EaseType::Linear:
        return Run(easing::linear, t);
    case EaseType::EaseInQuad:
        return Run(easing::quadraticIn, t);
    case EaseType::EaseOutQuad:
        return Run(easing::quadraticOut, t);
    case EaseType::EaseInOutQuad:
        return Run(easing::quadraticInOut, t);
    case EaseType::EaseInCubic:
        return Run(easing::cubicIn, t);
    case EaseType::EaseOutCubic:
        return Run(easing::cubicOut, t);
    case EaseType::EaseInOutCubic:
        return Run(easing::cubicInOut, t);
    case EaseType::EaseInSine:
        return Run(easing::sinusoidalIn, t);
    case EaseType::EaseOutSine:
        return Run(easing::sinusoidalOut, t);
    case EaseType::EaseInOutSine:
        return Run(easing::sinusoidalInOut, t);
    case EaseType::EaseInExpo:
        return Run(easing::exponentialIn, t);
    case EaseType::EaseOutExpo:
        return Run(easing::exponentialOut, t);
    case EaseType::EaseInOutExpo:
        return Run(easing::exponentialInOut, t);
    case EaseType::EaseInCirc:
        return Run(easing::circularIn, t);
    case EaseType::EaseOutCirc:
        return Run(easing::circularOut, t);
    case EaseType::EaseInOutCirc:
        return Run(easing::circularInOut, t);
    case EaseType::EaseInBack:
        return Run(easing::backIn, t);
    case EaseType::EaseOutBack:
        return Run(easing::backOut, t);
    case EaseType::EaseInOutBack:
        return Run(easing::backInOut, t);
    case EaseType::EaseInElastic:
        return Run(easing::elasticIn, t);
    case EaseType::EaseOutElastic:
        return Run(easing::elasticOut, t);
    case EaseType::EaseInOutElastic:
        return Run(easing::elasticInOut, t);
    case EaseType::EaseInBounce:
        return Run(easing::bounceIn, t);
    case EaseType::EaseOutBounce:
        return Run(easing::bounceOut, t);
    case EaseType::EaseInOutBounce:
        return Run(easing::bounceInOut, t);
    case EaseType::Punch:
        // A decaying swing: out to about 0.6 at once, back past 0 and settling at 0.
        if (t <= 0 || t >= 1) return 0;
        // The sine has a period of 0.3 and the power halves every 0.1. At t = 0.075 the sine is 1
        // and the result about 0.59; at 0.225 it is about -0.21.
        return std::pow(2.0f, -10 * t) * std::sin(t * 2 * 3.14159265f / 0.3f);
    }
    // Reached only by a value that is not a named member; it eases linearly.
    return t;
}

} // namespace Quarnix::Utils
