/*
 * Plays the turns and the ending of a match between two people at one device. The wait command
 * lets the opponent's discs take the flick and ends in one of two ways: a flick finishes it with
 * false, the turn limit with true. The spectate command follows the flicked move through the
 * single-player play command, and the result command shows who won.
 */
#include "modes/TwoPlayersGameCommands.h"

#include "app/AppConfig.h"
#include "app/GameConfig.h"
#include "app/TextsConfig.h"

namespace Zolt::UI::Game::Strategy::Commands::TwoPlayers {

using Configs::GameConfig;
using Quarnix::Core::Args;

namespace {

PlayersController* PlayersOf(GameView* view) {
    return view ? view->Players.Get() : nullptr;
}

} // namespace

void TwoPlayersGameWaitCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    if (auto* players = PlayersOf(View())) {
        players->SetActivePlayerTurn(false);
        players->SetActiveOpponentTurn(true);
        _moveHandler = players->OnMoveRemoteCompleted.Add([this](const Domain::MoveData&) {
            if (auto* p = PlayersOf(View())) p->OnMoveRemoteCompleted.Remove(_moveHandler);
            _moveHandler = 0;
            if (IsRunning()) FinishCommand(false);
        });
    }
    // Set before the turn can end, so player 1 is already named as next whichever way it does.
    c->Model->NextPlayerTurn = c->Model->Player()->Info;
    ScheduleUpdate(GameConfig::GetTovoTeamTurnTime(c->Model->OponentTeam.Team.Time), false);
}

void TwoPlayersGameWaitCommand::OnScheduledUpdate() {
    // Player 2 did not flick in time: the discs stop taking flicks before player 1's turn.
    if (auto* players = PlayersOf(View())) players->SetActiveOpponentTurn(false);
    if (GameSceneController* c = Controller()) c->Model->NextPlayerTurn = c->Model->Player()->Info;
    FinishCommand(true);
}

void TwoPlayersGameWaitCommand::OnReleaseResources() {
    // A nonzero id means no flick was handled, so the handler is still attached and holds a
    // pointer to this command.
    if (_moveHandler)
        if (auto* players = PlayersOf(View())) players->OnMoveRemoteCompleted.Remove(_moveHandler);
    GameState::OnReleaseResources();
}

void TwoPlayersGameSpectateCommand::OnStart(const Args& args) {
    if (auto* players = PlayersOf(View())) players->SetActiveOpponentTurn(false);
    SingleGamePlayCommand::OnStart(args);
}

void TwoPlayersGameResultCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    const auto& texts = AppConfig::Texts()->GameScene;
    // The pop-up type is Win for either player; any score that is not a first-team win names
    // player 2.
    OpenResultPopup(ResultType::Win, c->Model->Score.FirstTeamWin() ? texts.Player1Win : texts.Player2Win);
    LeaveForMenuOnBack(MatchScoreLine(*c), true);
}

} // namespace Zolt::UI::Game::Strategy::Commands::TwoPlayers
