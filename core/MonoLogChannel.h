#pragma once

#include "core/Enum.h"

namespace Quarnix::Core {

/// The framework's log channels.
QX_ENUM(MonoLogChannel, "Quarnix.Core.MonoLogChannel", int, All = 0, Exceptions = 1, Leaks = 2, Core = 3,
        UI = 4, Configs = 5, Test = 6, Scene = 7, Plugins = 8, PluginsException = 9)

} // namespace Quarnix::Core
