/*
 * Composes each game mode's strategy at compile time from a list of command classes, one per game
 * state. The scene calls a state's method with its controller, the shared template starts the
 * matching command and hands back a pointer to that command's token, or null for NoCommand. State
 * commands go through the controller's state machine, while the pause command is started on the
 * game object beside it. The classes at the end differ only in their template arguments, so modes
 * share behaviour by naming the same command.
 */
#pragma once

#include "match/scene/GameSceneController.h"
#include "match/scene/IGameStrategy.h"
#include "modes/PenaltyGameCommands.h"
#include "modes/RemoteCommands.h"
#include "modes/SingleGameCommands.h"
#include "modes/TournamentGameCommands.h"
#include "modes/TwoPlayersGameCommands.h"

namespace Zolt::UI::Game::Strategy {

/// A strategy made of one command class per game state; `NoCommand` starts nothing. `TMode` is the
/// mode it plays (a shoot-out strategy, `TShootOut`, names the mode whose draw it settles).
struct NoCommand {};

// The command arguments are matched by position: init, redirect, turn, play, wait, spectate,
// result, pause. Two commands in swapped places can still compile and would then run in the wrong
// state.
template <Enums::GameType TMode, bool TShootOut, class TInit, class TRedirect, class TTurn, class TPlay,
          class TWait, class TSpectate, class TResult, class TPause>
class CommandStrategy : public IGameStrategy {
public:
    Enums::GameType Mode() const override { return TMode; }
    // Tells apart two strategies with the same Mode(): the cup's match and its shoot-out both
    // answer Tournament, but only the shoot-out answers true here.
    bool IsShootOut() const override { return TShootOut; }

    StateToken Init(GameSceneController& c, const Quarnix::Core::Args& a) override {
        return Run<TInit>(c, a);
    }
    StateToken Redirect(GameSceneController& c, const Quarnix::Core::Args& a) override {
        return Run<TRedirect>(c, a);
    }
    StateToken Turn(GameSceneController& c, const Quarnix::Core::Args& a) override {
        return Run<TTurn>(c, a);
    }
    StateToken Play(GameSceneController& c, const Quarnix::Core::Args& a) override {
        return Run<TPlay>(c, a);
    }
    StateToken Wait(GameSceneController& c, const Quarnix::Core::Args& a) override {
        return Run<TWait>(c, a);
    }
    StateToken Spectate(GameSceneController& c, const Quarnix::Core::Args& a) override {
        return Run<TSpectate>(c, a);
    }
    StateToken Result(GameSceneController& c, const Quarnix::Core::Args& a) override {
        return Run<TResult>(c, a);
    }
    /// The pause belongs to the scene, not to the state of the moment: it runs beside the states
    /// (as the clock does), so a turn that runs out behind it does not take it away.
    StateToken Pause(GameSceneController& c, const Quarnix::Core::Args& a) override {
        // With NoCommand the other branch is discarded at compile time, so the empty struct never
        // has to work as a command. The caller gets null and must be ready for it.
        if constexpr (std::is_same_v<TPause, NoCommand>) {
            return nullptr;
        } else {
            // ExecuteOn puts the command on the controller's game object without going through
            // StateMachine.Execute, which is what keeps the pause apart from changes of state.
            return &Quarnix::Core::MonoCommand::ExecuteOn<TPause>(&c.GetGameObject(), a)->AsyncToken;
        }
    }

private:
    // Common path of the methods above, apart from Pause. The result is the address of the
    // AsyncToken inside the command just started, not a copy, so it must not be used once that
    // command is destroyed.
    template <class T> static StateToken Run(GameSceneController& c, const Quarnix::Core::Args& a) {
        if constexpr (std::is_same_v<T, NoCommand>) {
            return nullptr;
        } else {
            return &c.StateMachine.Execute<T>(a)->AsyncToken;
        }
    }
};

using Enums::GameType;
namespace S = Commands::Single;
namespace P = Commands::Penalty;
namespace T2 = Commands::TwoPlayers;
namespace TO = Commands::Tournament;
namespace R = Commands::Remote;

// The base set: most other modes reuse several of these commands, so a change to one of them
// reaches those modes too.
class SingleGameStrategy
    : public CommandStrategy<GameType::Single, false, S::SingleGameInitCommand, S::SingleGameRedirectCommand,
                             S::SingleGameTurnCommand, S::SingleGamePlayCommand, S::SingleGameWaitCommand,
                             S::SingleGameSpectateCommand, S::SingleGameResultCommand,
                             S::SingleGamePauseCommand> {};

// Differs from the single-player set in waiting, spectating and the result; the user's side of a
// turn runs the same commands.
class TwoPlayersGameStrategy
    : public CommandStrategy<GameType::TwoPlayers, false, S::SingleGameInitCommand,
                             S::SingleGameRedirectCommand, S::SingleGameTurnCommand, S::SingleGamePlayCommand,
                             T2::TwoPlayersGameWaitCommand, T2::TwoPlayersGameSpectateCommand,
                             T2::TwoPlayersGameResultCommand, S::SingleGamePauseCommand> {};

// Only init, result and pause are the cup's own; the turns are played by the single-player
// commands.
class TournamentGameStrategy
    : public CommandStrategy<GameType::Tournament, false, TO::TournamentGameInitCommand,
                             S::SingleGameRedirectCommand, S::SingleGameTurnCommand, S::SingleGamePlayCommand,
                             S::SingleGameWaitCommand, S::SingleGameSpectateCommand,
                             TO::TournamentGameResultCommand, TO::TournamentGamePauseCommand> {};

// Replaces only init and redirect of the single-player set. Being both a mode of its own and the
// shoot-out of other modes, it answers Penalty in each of these uses.
class PenaltyGameStrategy
    : public CommandStrategy<GameType::Penalty, true, P::PenaltyGameInitCommand,
                             P::PenaltyGameRedirectCommand, S::SingleGameTurnCommand,
                             S::SingleGamePlayCommand, S::SingleGameWaitCommand, S::SingleGameSpectateCommand,
                             S::SingleGameResultCommand, S::SingleGamePauseCommand> {};

// Takes init and redirect from the penalty commands and keeps the two-player wait, spectate and
// result, so both people still play after a draw. Mode() stays TwoPlayers.
class TwoPlayersPenaltyGameStrategy
    : public CommandStrategy<
          GameType::TwoPlayers, true, P::PenaltyGameInitCommand, P::PenaltyGameRedirectCommand,
          S::SingleGameTurnCommand, S::SingleGamePlayCommand, T2::TwoPlayersGameWaitCommand,
          T2::TwoPlayersGameSpectateCommand, T2::TwoPlayersGameResultCommand, S::SingleGamePauseCommand> {};

// Keeps the cup's result and pause commands, so a shoot-out ends through the same result command
// as a cup match settled in normal time.
class TournamentPenaltyGameStrategy
    : public CommandStrategy<GameType::Tournament, true, P::PenaltyGameInitCommand,
                             P::PenaltyGameRedirectCommand, S::SingleGameTurnCommand,
                             S::SingleGamePlayCommand, S::SingleGameWaitCommand, S::SingleGameSpectateCommand,
                             TO::TournamentGameResultCommand, TO::TournamentGamePauseCommand> {};

// Shares no command with the local modes. The last argument is NoCommand, so Pause starts nothing
// and returns null.
class RemoteGameStrategy
    : public CommandStrategy<GameType::Remote, false, R::RemoteGameInitCommand, R::RemoteGameRedirectCommand,
                             R::RemoteGameTurnCommand, R::RemoteGamePlayCommand, R::RemoteGameWaitCommand,
                             R::RemoteGameSpectateCommand, R::RemoteGameResultCommand, NoCommand> {};

// The penalty commands set up and redirect the shoot-out, while the remote commands still handle
// turn, play, wait, spectate and result. As in the match before it, there is no pause.
class RemotePenaltyGameStrategy
    : public CommandStrategy<GameType::Remote, true, P::PenaltyGameInitCommand, P::PenaltyGameRedirectCommand,
                             R::RemoteGameTurnCommand, R::RemoteGamePlayCommand, R::RemoteGameWaitCommand,
                             R::RemoteGameSpectateCommand, R::RemoteGameResultCommand, NoCommand> {};

// A mix: its own init, the single-player commands for the turns, and the result command of the
// remote match. Like the remote modes it has no pause, although the turns are played by the local
// commands.
class RemoteAIGameStrategy
    : public CommandStrategy<GameType::RemoteAI, false, R::RemoteAIInitCommand, S::SingleGameRedirectCommand,
                             S::SingleGameTurnCommand, S::SingleGamePlayCommand, S::SingleGameWaitCommand,
                             S::SingleGameSpectateCommand, R::RemoteGameResultCommand, NoCommand> {};

} // namespace Zolt::UI::Game::Strategy
