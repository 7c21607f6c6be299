#pragma once

#include "core/Enum.h"

namespace Zolt::Enums {

/// The game mode (flag values).
QX_ENUM(GameType, "Zolt.Enums.GameType", int, Single = 1, TwoPlayers = 2, Tournament = 4, Remote = 8,
        RemoteAI = 16, Penalty = 32)

} // namespace Zolt::Enums
