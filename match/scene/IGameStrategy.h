#pragma once

#include "app/GameType.h"
#include "core/Args.h"
#include "core/AsyncToken.h"
#include "core/StateCommand.h"

namespace Zolt::UI::Game {
class GameSceneController;
}

namespace Zolt::UI::Game::Strategy {

/// The token of a mode command; nullptr where the mode starts nothing.
using StateToken = Quarnix::Core::AsyncToken<Quarnix::Core::StateCommand>*;

/// A game mode: answers each game state with one command started on the scene's state machine.
class IGameStrategy {
public:
    virtual ~IGameStrategy() = default;
    virtual StateToken Init(GameSceneController& controller, const Quarnix::Core::Args& args) = 0;
    virtual StateToken Redirect(GameSceneController& controller, const Quarnix::Core::Args& args) = 0;
    virtual StateToken Turn(GameSceneController& controller, const Quarnix::Core::Args& args) = 0;
    virtual StateToken Play(GameSceneController& controller, const Quarnix::Core::Args& args) = 0;
    virtual StateToken Wait(GameSceneController& controller, const Quarnix::Core::Args& args) = 0;
    virtual StateToken Spectate(GameSceneController& controller, const Quarnix::Core::Args& args) = 0;
    virtual StateToken Result(GameSceneController& controller, const Quarnix::Core::Args& args) = 0;
    virtual StateToken Pause(GameSceneController& controller, const Quarnix::Core::Args& args) = 0;

    /// The mode this strategy plays; a shoot-out strategy names the mode whose draw it settles.
    virtual Enums::GameType Mode() const = 0;
    /// True for a strategy that plays a shoot-out after a draw.
    virtual bool IsShootOut() const = 0;
};

} // namespace Zolt::UI::Game::Strategy
