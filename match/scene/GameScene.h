#pragma once

#include "app/GameType.h"
#include "match/scene/GameSceneController.h"

#include <string>

namespace Zolt::UI::Game {

/// Registers the match scene "Game", its pop-up templates, and the menu's way into a match.
void RegisterGameScene();

/// The scene's argument for a mode with default teams: the first two free teams, "1-2-2", the
/// shortest length.
GameSceneController::InitArgs DefaultInitArgs(Enums::GameType type);

} // namespace Zolt::UI::Game
