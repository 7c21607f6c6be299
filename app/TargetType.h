#pragma once

#include "core/Enum.h"

namespace Zolt::Enums {

/// One shoot-out mark.
QX_ENUM(TargetType, "Zolt.Enums.TargetType", int, Empty = 0, Catched = 1, Missed = 2)

} // namespace Zolt::Enums
