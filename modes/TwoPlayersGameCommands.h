#pragma once

#include "engine/Ref.h"
#include "modes/ResultPopupCommand.h"
#include "modes/SingleGameCommands.h"

/// The commands of two people playing on one device: player 2's turn, watching it, and the winner.
namespace Zolt::UI::Game::Strategy::Commands::TwoPlayers {

/// Player 2's turn: the right-hand discs take the flick. A flick ends the command with failure,
/// so that the move is watched; a turn that runs out ends it with success and switches player 2's
/// discs off, so that player 1 plays next with nothing to watch.
class TwoPlayersGameWaitCommand : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    Quarnix::Core::HandlerId _moveHandler = 0;
};

/// Watches player 2's move after switching player 2's discs off.
class TwoPlayersGameSpectateCommand : public Single::SingleGamePlayCommand {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

/// Names the winner; no totals change. Leaving the scene ends it.
class TwoPlayersGameResultCommand : public ResultPopupCommand {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::UI::Game::Strategy::Commands::TwoPlayers
