#pragma once

#include "app/GameType.h"

namespace Zolt::UI::Configuration {

/// The configuration scene's argument: the game type it configures. It lives below the scenes that
/// send the user back to the configuration (the tournament's bracket), which sit under the scene.
struct ConfigurationArgs {
    explicit ConfigurationArgs(Enums::GameType gameType) : GameType(gameType) {}
    Enums::GameType GameType;
};

} // namespace Zolt::UI::Configuration
