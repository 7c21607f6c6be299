#pragma once

#include "core/Event.h"
#include "engine/Ref.h"
#include "match/scene/GameState.h"
#include "modes/MoveWatchCommand.h"
#include "modes/PausePopupCommand.h"
#include "modes/ResultPopupCommand.h"

#include <vector>

/// The commands of a match against the computer; most other modes reuse them.
namespace Zolt::UI::Game::Strategy::Commands::Single {

/// Shared by the offline init commands: the model, the top panel and the teams.
void SetUpOfflineMatch(GameSceneController& c, const GameSceneController::InitArgs& init);

/// Makes the match model, opens the top panel, lays the teams out and starts the clock.
class SingleGameInitCommand : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    /// The match to make of the scene's arguments.
    virtual GameSceneController::InitArgs MatchArgs(const GameSceneController::InitArgs& init) {
        return init;
    }
};

/// Counts the change of turn and gives the turn to the player named.
class SingleGameRedirectCommand : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

/// The user's turn: ends with the flick or when the turn time is up; an ended turn takes no flick.
class SingleGameTurnCommand : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    Quarnix::Core::HandlerId _moveHandler = 0;
};

/// Watches a move: goals go to the scene's rule; ends once nothing moves.
class SingleGamePlayCommand : public MoveWatchCommand {};

/// Watches the other side's move (the same as the user's).
class SingleGameSpectateCommand : public SingleGamePlayCommand {};

/// The computer's turn: it shoots after a pause; the command then fails so that its move is watched.
class SingleGameWaitCommand : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    Quarnix::Core::HandlerId _moveHandler = 0;
};

/// Shows the result pop-up and records the totals; leaving the scene ends it.
class SingleGameResultCommand : public ResultPopupCommand {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

/// Freezes the game and shows the pause pop-up.
class SingleGamePauseCommand : public PausePopupCommand {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void BackClicked() override;
};

} // namespace Zolt::UI::Game::Strategy::Commands::Single
