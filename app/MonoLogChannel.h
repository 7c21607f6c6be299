#pragma once

#include "core/Enum.h"

namespace Zolt {

/// The game's log channels. They match the framework's by member name.
QX_ENUM(MonoLogChannel, "MonoLogChannel", int, All = 0, Exceptions = 1, Leaks = 2, Core = 3, UI = 4, Configs = 5,
        Test = 6, Debug = 7, Error = 8, Game = 9, Scene = 10, Sound = 11)

} // namespace Zolt
