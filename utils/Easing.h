#pragma once

#include "core/Enum.h"

namespace Quarnix::Utils {

QX_ENUM(EaseType, "Quarnix.Utils.EaseType", int, Linear, EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseInCubic,
        EaseOutCubic, EaseInOutCubic, EaseInSine, EaseOutSine, EaseInOutSine, EaseInExpo, EaseOutExpo,
        EaseInOutExpo, EaseInCirc, EaseOutCirc, EaseInOutCirc, EaseInBack, EaseOutBack, EaseInOutBack,
        EaseInElastic, EaseOutElastic, EaseInOutElastic, EaseInBounce, EaseOutBounce, EaseInOutBounce, Punch)

/// The easing curves (Penner's equations, from tweeny): progress 0…1 to the eased share of the way.
/// `Punch` is a kick out and back that starts and ends at 0.
class Easing {
public:
    static float Evaluate(EaseType type, float t);
};

} // namespace Quarnix::Utils
