#pragma once

#include "core/Enum.h"

namespace Zolt::Enums {

/// The outcome of a match for the local side.
QX_ENUM(GameStatus, "Zolt.Enums.GameStatus", int, Win = 0, Drow = 1, Lose = 2)

} // namespace Zolt::Enums
