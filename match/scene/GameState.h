#pragma once

#include "match/scene/GameSceneController.h"
#include "ui/UIProjectController.h"

namespace Zolt::UI::Game {

/// Base of every game state and mode command: its controller is the match scene's.
class GameState : public Zolt::UI::UIZoltState<GameSceneController> {
public:
    GameView* View() {
        GameSceneController* c = Controller();
        return c ? c->View.Get() : nullptr;
    }
};

} // namespace Zolt::UI::Game
