/*
 * Plays a match against the computer as separate commands: set-up, change of turn, the user's
 * turn, the computer's turn, result and pause. They share no state of their own but meet in the
 * scene controller's model, which `SetUpOfflineMatch` makes and the others read without a check,
 * so the set-up must run first. The two turn commands listen for the end of a move and take their
 * listener off on release.
 */
#include "modes/SingleGameCommands.h"

#include "app/AppConfig.h"
#include "app/GameConfig.h"
#include "app/TextsConfig.h"
#include "engine/Time.h"
#include "match/GameTime.h"
#include "match/MatchLog.h"
#include "match/scene/AIPlayerComponent.h"
#include "match/scene/GameNotificationPopupController.h"
#include "match/scene/MatchTimerCommand.h"
#include "match/scene/ResultPopupController.h"
#include "match/scene/TopPanelPopupController.h"
#include "modes/GameModes.h"
#include "modes/UpdateLeaderBoardsCommand.h"
#include "ui/UIManager.h"

#include <stdexcept>

namespace Zolt::UI::Game::Strategy::Commands::Single {

using Configs::GameConfig;
using Quarnix::Core::Args;
using Quarnix::UI::UIManager;

namespace {

/// The offline top panel, filled with both players and teams.
void OpenTopPanel(GameSceneController& c) {
    auto* panel = UIManager::OpenPopUp<PopUps::LocalTopPanelPopupController>();
    if (!panel) return;
    c.TopPanel = panel;
    panel->InitData(c.Model->Player(), c.Model->Opponent(), c.Model->Duration, c.Model->PauseTimer);
    if (auto* p = panel->_localPlayer.Get()) p->SetTeam(c.Model->LocalTeam.Team.Name);
    if (auto* p = panel->_remotePlayer.Get()) p->SetTeam(c.Model->OponentTeam.Team.Name);
    panel->UpdateScore(c.Model->Score);
    // The listener keeps a Ref and asks it at each click, so a controller that is gone by then is
    // not called.
    Engine::Ref<GameSceneController> controller = &c;
    panel->OnPauseClicked.Add([controller] {
        if (GameSceneController* gc = controller.Get()) gc->OnPause();
    });
}

} // namespace

void SetUpOfflineMatch(GameSceneController& c, const GameSceneController::InitArgs& init) {
    // The model comes first: the top panel and the players are both filled from it.
    c.Model = std::make_shared<GameModel>(init.LocalTeam, init.OpponentTeam, init.Duration);
    OpenTopPanel(c);
    if (GameView* view = c.View.Get())
        if (auto* players = view->Players.Get()) players->Init(c.Model->LocalTeam, c.Model->OponentTeam);
}

void SingleGameInitCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    // Exactly one argument of the right type is accepted; the pointer form of `any_cast` gives
    // null for another type instead of throwing.
    const auto* init = args.size() == 1 ? std::any_cast<GameSceneController::InitArgs>(&args[0]) : nullptr;
    GameSceneController* c = Controller();
    if (!init || !c) {
        Quarnix::Core::MonoLog::LogError(ClassName() + " needs the match's InitArgs");
        FinishCommand(false);
        return;
    }
    // `MatchArgs` lets a derived mode change the teams or the duration and still keep this order
    // of set-up.
    SetUpOfflineMatch(*c, MatchArgs(*init));
    MonoCommand::ExecuteOn<Game::Commands::MatchTimerCommand>(&c->GetGameObject());
    FinishCommand(true);
}

void SingleGameRedirectCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    c->Model->RaoundWithOutGoal += 1;
    // With no player named, or a null one, the turn is still counted but the current player stays
    // as it was.
    if (args.size() == 1)
        if (const auto* player = std::any_cast<std::shared_ptr<Domain::PlayerInfo>>(&args[0]);
            player && *player)
            c->Model->SetCurrentPlayer((*player)->Id, Domain::GameTime::GetCurrentSceneTime());
    FinishCommand(true);
}

void SingleGameTurnCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    // Runs once, after a time that depends on the local team's `Time` value. Time-up and flick
    // both finish with true, so the outcome does not tell them apart.
    ScheduleUpdate(GameConfig::GetTovoTeamTurnTime(c->Model->LocalTeam.Team.Time), false);
    if (GameView* view = View())
        if (auto* players = view->Players.Get())
            _moveHandler = players->OnMoveCompleted.Add([this](const Domain::MoveData&) {
                // The turn may already have ended on time when the move completes; the check keeps
                // it from finishing twice.
                if (IsRunning()) FinishCommand(true);
            });
}

void SingleGameTurnCommand::OnScheduledUpdate() {
    // The time is up: the user's discs stop taking flicks now, not when the next command starts.
    if (GameView* view = View())
        if (auto* players = view->Players.Get()) players->SetActivePlayerTurn(false);
    FinishCommand(true);
}

void SingleGameTurnCommand::OnReleaseResources() {
    if (GameView* view = View())
        if (auto* players = view->Players.Get()) players->OnMoveCompleted.Remove(_moveHandler);
    GameState::OnReleaseResources();
}

void SingleGameWaitCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    if (GameView* view = View())
        if (auto* players = view->Players.Get()) players->SetActivePlayerTurn(false);
    auto* ai = c->AIPlayerComponent.Get();
    // Set before the computer shoots, so that the user is already down as next when its move ends.
    c->Model->NextPlayerTurn = c->Model->Player()->Info;
    if (!ai) return;
    // Subscribed before `StartShoot`, so the end of the move cannot go unheard.
    _moveHandler = ai->OnMoveFinished.Add([this](const Domain::MoveData&) {
        if (GameSceneController* gc = Controller())
            if (auto* a = gc->AIPlayerComponent.Get()) a->OnMoveFinished.Remove(_moveHandler);
        // Zeroed so that `OnReleaseResources` does not remove the handler a second time.
        _moveHandler = 0;
        if (IsRunning()) FinishCommand(false);
    });
    ai->StartShoot(GameConfig::GetTovoTeamPower(c->Model->OponentTeam.Team.Power));
}

void SingleGameWaitCommand::OnReleaseResources() {
    if (_moveHandler)
        if (GameSceneController* c = Controller())
            if (auto* ai = c->AIPlayerComponent.Get()) ai->OnMoveFinished.Remove(_moveHandler);
    GameState::OnReleaseResources();
}

void SingleGameResultCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    const auto& score = c->Model->Score;
    // There is no third outcome: whatever `FirstTeamWin` does not count as a win is shown as LOSE
    // and reported as -1.
    bool win = score.FirstTeamWin();
    OpenWinOrLosePopup(win);
    MonoCommand::Execute<Net::Commands::UpdateLeaderBoardsCommand>(
        {Net::Commands::UpdateLeaderBoardsCommand::InitArgs(score.GoalsDifference(), win ? 1 : -1)});
    // The matches against the computer on this device can be played again; a computer that
    // stood in for an online opponent cannot.
    LeaveForMenuOnBack(MatchScoreLine(*c), !ModeOf(c->StartArgs.GameType).LooksOnline);
}

void SingleGamePauseCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    // This class does not set the time scale back itself: both ways out go through the controller,
    // `OnUnPause` on continue and `ShowMenuScene` on back.
    Engine::Time::SetTimeScale(0);
    OpenPausePopup();
}

void SingleGamePauseCommand::BackClicked() {
    if (GameSceneController* c = Controller()) c->ShowMenuScene();
}

} // namespace Zolt::UI::Game::Strategy::Commands::Single
