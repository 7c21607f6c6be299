#pragma once

#include "core/Enum.h"

namespace Zolt::Enums {

/// The pitch's surface style; the values travel between devices.
QX_ENUM(PhysicsType, "Zolt.Enums.PhysicsType", int, Regular = 1, Mud = 2, Sand = 4, Neon = 8)

} // namespace Zolt::Enums
