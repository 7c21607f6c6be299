#pragma once

#include "app/GameType.h"
#include "match/PlayersController.h"
#include "match/scene/GameSceneController.h"

#include <string>
#include <vector>

namespace Zolt::UI::Game {

/// Registers the match scene "Game", its pop-up templates, and the menu's way into a match.
void RegisterGameScene();

namespace PopUps {
class TopPanelPopupController;
}
/// The parts every top panel shares: the band along the window's top (answers its content strip,
/// 1280 reference units wide), and both players, the clock and the kick marks in it.
Engine::GameObject* BuildTopPanelBand(Engine::GameObject& root);
void FillTopPanel(PopUps::TopPanelPopupController& panel, Engine::GameObject* content);
/// A point of the band's content: x across the reference width, y up from the band's bottom.
Engine::Vector2 TopPanelPoint(float x, float y);
/// The online top panel's template and its chat rows' (RemoteTopPanelScene.cpp).
void RegisterRemoteTopPanel();

/// The scene's argument for a mode with default teams: the first two free teams, "1-2-2", the
/// shortest length.
GameSceneController::InitArgs DefaultInitArgs(Enums::GameType type);

/// A computer side under `parent`: it flicks the discs of `team` at `ball`, attacking the goal on
/// the side `attackDirection` (-1: the -x goal, the one the computer's team attacks).
Components::AIPlayerComponent* MakeComputer(Engine::GameObject* parent, const std::string& name,
                                            const std::vector<PlayersController::PlayerRef>& team,
                                            Engine::GameObject* ball, float attackDirection);

} // namespace Zolt::UI::Game
