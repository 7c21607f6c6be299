#pragma once

#include "engine/Ref.h"
#include "modes/LeaveQuestion.h"
#include "modes/PausePopupCommand.h"
#include "modes/ResultPopupCommand.h"
#include "modes/SingleGameCommands.h"

/// The commands of a cup match: the opponent's formation is drawn, the pause lets the clock run,
/// and the result advances the cup.
namespace Zolt::UI::Game::Strategy::Commands::Tournament {

/// The single-player init with a formation drawn at random for the opponent.
class TournamentGameInitCommand : public Single::SingleGameInitCommand {
protected:
    GameSceneController::InitArgs MatchArgs(const GameSceneController::InitArgs& init) override;
};

/// The pause pop-up over a match that goes on, saying so, with the clock and the turn bars kept in
/// view above it; leaving asks first and drops the cup. The pause lasts until the match resumes
/// (continue, or cancel on the question), however many turns run out behind it.
class TournamentGamePauseCommand : public PausePopupCommand {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;
    void BackClicked() override;

private:
    ::Zolt::UI::PopUps::LeaveQuestion _leaveQuestion;
};

/// Enters the result into the cup and shows it: a won round, the won cup or the elimination.
/// Start goes back to the bracket; back after a win asks before leaving for the menu.
class TournamentGameResultCommand : public ResultPopupCommand {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void AskToLeave();

    ::Zolt::UI::PopUps::LeaveQuestion _leaveQuestion;
    Quarnix::Core::HandlerId _startHandler = 0;
};

} // namespace Zolt::UI::Game::Strategy::Commands::Tournament
