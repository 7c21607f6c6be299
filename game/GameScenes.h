#pragma once

namespace Zolt {

/// The scene the game starts in.
inline constexpr const char* FirstSceneName = "Splash";

/// Registers every scene and template of the game with the engine.
void RegisterGameScenes();

} // namespace Zolt
