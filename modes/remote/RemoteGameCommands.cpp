#include "modes/remote/RemoteGameCommands.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/ConfigurationArgs.h"
#include "app/GameConfig.h"
#include "app/TextsConfig.h"
#include "engine/Time.h"
#include "look/ClickSound.h"
#include "look/LoadingPopupController.h"
#include "look/NotificationPopupController.h"
#include "match/GameTime.h"
#include "match/MatchLog.h"
#include "match/scene/GameStates.h"
#include "match/scene/RemoteTopPanelPopupController.h"
#include "match/scene/ResultPopupController.h"
#include "modes/UpdateLeaderBoardsCommand.h"
#include "modes/remote/RemoteMatchLinks.h"
#include "modes/remote/RemoteMatchResume.h"
#include "modes/remote/RemoteMatchTimerCommand.h"
#include "net/ConnectState.h"
#include "net/NetController.h"
#include "net/ServiceClock.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Game::Strategy::Commands::Remote {

using Configs::GameConfig;
using Net::NetController;
using Net::ServiceClock;
using Quarnix::Core::Args;
using Quarnix::Core::MonoLog;
using Quarnix::Core::Responder;
using Quarnix::Core::StateCommand;
using Quarnix::UI::UIManager;

namespace {

// Dereferences the instance without a check, so cleanup that may run after the controller is gone
// tests NetController::Exists() first.
NetController& Net() {
    return *NetController::Instance();
}

PlayersController* Players(GameState& state) {
    GameView* view = state.View();
    return view ? view->Players.Get() : nullptr;
}

// Gives null for an empty list, for more than one argument and for an argument of another type, so
// the caller has one case to handle.
std::shared_ptr<Domain::PlayerInfo> NamedPlayer(const Args& args) {
    if (args.size() != 1) return nullptr;
    if (const auto* player = std::any_cast<std::shared_ptr<Domain::PlayerInfo>>(&args[0])) return *player;
    return nullptr;
}

/// The side with `id` as the model's next player; the local side when the id is nobody's.
std::shared_ptr<Domain::PlayerInfo> PlayerWithId(GameModel& model, const std::string& id) {
    // Sides without info are skipped. The fallback below keeps the match going with a valid
    // player, where a null one would break the next turn.
    for (const auto& side : model.Players)
        if (side && side->Info && side->Info->Id == id) return side->Info;
    MonoLog::LogWarning(MonoLogChannel::Game, "The next player \"" + id + "\" is not in this match");
    return model.Player()->Info;
}

} // namespace

// ---- start of the match ----

void RemoteGameInitCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    DebugLog("RemoteGameInitCommand");
    GameSceneController* c = Controller();
    const auto* init = args.size() == 1 ? std::any_cast<GameSceneController::InitArgs>(&args[0]) : nullptr;
    auto app = AppModel::Instance();
    if (!c || !init || !app || !app->Player || !app->Game) {
        MonoLog::LogError("RemoteGameInitCommand needs the match's InitArgs, the user and the game");
        FinishCommand(false);
        return;
    }
    _loadingPopup = UIManager::OpenPopUp<UI::PopUps::LoadingPopupController>();
    RemoteMatchLinks::Of(*c);
    c->Model = std::make_shared<GameModel>(init->LocalTeam, init->OpponentTeam, init->Duration, app->Player,
                                           app->Game);
    if (init->Resume) {
        _resuming = true;
        auto record = RemoteMatchResume::Load();
        if (!record || record->Room != app->Game->Id || record->PlayerId != app->Player->Id) {
            DropResume("no match of this player under way in room " + app->Game->Id);
            return;
        }
        // As it stood at the last hand-over; goals the room kept for this device add to it. The
        // redirect that follows counts the move again.
        c->Model->Score = record->Score;
        c->Model->RaoundWithOutGoal = std::max(0, record->MovesSinceGoal - 1);
        c->Model->Fouls = record->Fouls;
        _joinFailedHandler =
            Net().JoinRoomFailed.Add([this](int, const std::string&) { _joinRefused = true; });
        ScheduleUpdate(RejoinLimit, false);
        StartRoutine(Rejoin());
        return;
    }
    ScheduleUpdate(StartWatchdog, false);
    if (c->Model->Game->IsOwner()) {
        auto* wait = c->StateMachine.Execute<RemoteGameWaitClientCommand>();
        Engine::Ref<RemoteGameInitCommand> self = this;
        wait->AsyncToken.AddResponder(Responder<StateCommand>(
            [self](StateCommand*) {
                if (auto* me = self.Get(); me && me->IsRunning()) me->OwnerReady();
            },
            [](StateCommand*) {}));
    } else {
        _startHandler = Net().StartMatchHandler.Add([this](double time) { StartAt(time, true); });
        Net().SetClientReady();
    }
}

void RemoteGameInitCommand::OwnerReady() {
    // The start is set a little ahead so that the message can reach the client in time. With a
    // delay of 3 s and a clock at 100, both devices would begin at 103.
    double start = ServiceClock::Now() + StartDelay;
    Net().StartMatch(start);
    if (PlayersController* players = Players(*this))
        players->Init(Controller()->Model->LocalTeam, Controller()->Model->OponentTeam);
    _starting = true;
    StartRoutine(WaitForStart(start));
}

void RemoteGameInitCommand::StartAt(double time, bool mirrored) {
    // _starting lets only the first start time through; a second one would run another countdown
    // and begin the match twice.
    if (!IsRunning() || _starting) return;
    Net().StartMatchHandler.Remove(_startHandler);
    _startHandler = 0;
    // The client sees the match from the other end, so its discs are laid out by InversePlayers
    // where the owner uses Init.
    if (PlayersController* players = Players(*this); players && mirrored)
        players->InversePlayers(Controller()->Model->LocalTeam, Controller()->Model->OponentTeam);
    _starting = true;
    StartRoutine(WaitForStart(time));
}

// Checks the service clock once a frame instead of sleeping for a fixed time, so a correction of
// that clock during the wait still counts.
Engine::Routine RemoteGameInitCommand::WaitForStart(double time) {
    // A start time that has already passed starts at once.
    while (ServiceClock::Now() < time)
        co_await Engine::NextFrame{};
    BeginMatch();
}

void RemoteGameInitCommand::BeginMatch() {
    GameSceneController* c = Controller();
    if (!IsRunning() || !c) return;
    if (auto* panel = OpenRemoteTopPanel(*c)) RemoteMatchLinks::Of(*c).LinkPanel(*panel);
    if (auto* popup = _loadingPopup.Get()) popup->ClosePopUp();
    MonoCommand::ExecuteOn<Game::Commands::RemoteMatchTimerCommand>(&c->GetGameObject());
    UnscheduleUpdate();
    // From now on a game started again comes back into this match.
    RemoteMatchResume::Keep(*c);
    FinishCommand(true);
}

Engine::Routine RemoteGameInitCommand::Rejoin() {
    NetController& net = Net();
    const std::string room = AppModel::Instance()->Game->Id;
    // Connected (the sign-in gave the relay's token), then into the room by name: the relay hands
    // this player its seat back.
    float nextTry = 0;
    while (!net.Client().IsConnectedAndReady()) {
        if (net.Client().State() == Online::ClientState::Disconnected &&
            Engine::Time::UnscaledTime() >= nextTry) {
            nextTry = Engine::Time::UnscaledTime() + 1;
            // A first connection of this run goes with the sign-in's token; a later one as the last.
            if (net.Client().Settings().Token.empty())
                net.StateMachine.ApplyState<Net::States::ConnectState>();
            else
                net.Reconnect();
        }
        co_await Engine::NextFrame{};
    }
    if (!net.IsInRoom() || net.Client().CurrentRoom()->Name != room) {
        if (net.Client().CurrentRoom()) net.Client().LeaveRoom();
        while (net.Client().CurrentRoom())
            co_await Engine::NextFrame{};
        net.Client().JoinRoom(room);
        while (!net.IsInRoom() && !_joinRefused)
            co_await Engine::NextFrame{};
    }
    if (_joinRefused) {
        DropResume("room " + room + " cannot be joined again");
        co_return;
    }
    auto record = RemoteMatchResume::Load();
    if (!record || net.Client().LocalActorNumber() != record->Actor) {
        // A seat that expired is not this device's any more: the room took it in as a newcomer.
        net.Client().LeaveRoom();
        DropResume("the seat in room " + room + " is gone");
        co_return;
    }
    // The pieces: as kept, while the room has not moved on; else where the other device, which
    // played on meanwhile, streams them (they follow its stream until this device takes them).
    SetUpPieces(net.TurnNumber() == record->Turn);
    // What the room kept for this device (goals it missed) arrives with the join, the other
    // device's pieces a moment later.
    for (const float until = Engine::Time::UnscaledTime() + SettleFor; Engine::Time::UnscaledTime() < until;)
        co_await Engine::NextFrame{};
    Resumed();
}

void RemoteGameInitCommand::SetUpPieces(bool asKept) {
    GameSceneController* c = Controller();
    if (!c) return;
    GameModel& model = *c->Model;
    if (PlayersController* players = Players(*this)) {
        if (model.Game->IsOwner())
            players->Init(model.LocalTeam, model.OponentTeam);
        else
            players->InversePlayers(model.LocalTeam, model.OponentTeam);
    }
    if (auto record = RemoteMatchResume::Load(); record && asKept) record->PlacePieces(*c);
}

void RemoteGameInitCommand::Resumed() {
    GameSceneController* c = Controller();
    auto record = RemoteMatchResume::Load();
    if (!IsRunning() || !c || !record) return;
    GameModel& model = *c->Model;
    // The turn this device had when it went, while the room has not moved on; else the one the
    // room names (the owner's before the first hand-over). A goal the room kept for this device
    // gives the kick-off as it did on the other device, in the redirect that follows.
    std::string turn = Net().TurnNumber() == record->Turn ? record->CurrentPlayer : Net().TurnPlayer();
    if (turn.empty()) turn = Net().TurnPlayer();
    model.SetCurrentPlayer(turn.empty() ? model.Game->OwnerId : turn,
                           Domain::GameTime::GetCurrentSceneTime());
    MonoLog::Log(MonoLogChannel::Game, "Back in the match of room " + model.Game->Id + " at " +
                                           std::to_string(model.Score.FirstTeam) + ":" +
                                           std::to_string(model.Score.SecondTeam) + ", turn " +
                                           std::to_string(Net().TurnNumber()));
    Net().JoinRoomFailed.Remove(_joinFailedHandler);
    _joinFailedHandler = 0;
    _starting = true;
    BeginMatch();
}

void RemoteGameInitCommand::DropResume(const std::string& why) {
    if (_dropped) return;
    _dropped = true;
    MonoLog::LogWarning(MonoLogChannel::Game, "The online match cannot be resumed: " + why);
    RemoteMatchResume::Remove();
    UnscheduleUpdate();
    if (auto* popup = _loadingPopup.Get()) popup->ClosePopUp();
    _loadingPopup.Reset();
    UIManager::OpenPopUp<UI::PopUps::NotificationPopupController>(
        {UI::PopUps::NotificationPopupController::OpenArgs(AppConfig::Texts()->GameMessage.MatchNotResumed)});
    // The notice stands a moment over the match's pitch, then the menu.
    ScheduleUpdate(DroppedNoticeFor, false);
}

void RemoteGameInitCommand::OnScheduledUpdate() {
    if (_dropped) {
        GameSceneController* c = Controller();
        FinishCommand(false);
        if (c) c->ShowMenuScene();
        return;
    }
    if (_resuming && IsRunning()) {
        DropResume("no way back into the room within " + std::to_string(static_cast<int>(RejoinLimit)) +
                   " s");
        return;
    }
    // The start never came: back to the menu.
    if (!IsRunning()) return;
    RemoteMatchResume::Remove();
    MonoLog::LogWarning(MonoLogChannel::Game, "The online match did not start within 30 s");
    if (auto* popup = _loadingPopup.Get()) popup->ClosePopUp();
    GameSceneController* c = Controller();
    FinishCommand(false);
    if (c) c->ShowMenuScene();
}

void RemoteGameInitCommand::OnReleaseResources() {
    if (_startHandler && NetController::Exists()) Net().StartMatchHandler.Remove(_startHandler);
    if (_joinFailedHandler && NetController::Exists()) Net().JoinRoomFailed.Remove(_joinFailedHandler);
    _startHandler = _joinFailedHandler = 0;
    GameState::OnReleaseResources();
}

void RemoteGameWaitClientCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    // Readiness is polled, not announced by an event, so a client that was ready before this
    // command started is found as well.
    ScheduleUpdate(CheckInterval, true);
}

void RemoteGameWaitClientCommand::OnScheduledUpdate() {
    if (!IsRunning() || !Net().GetClientReady()) return;
    UnscheduleUpdate();
    FinishCommand(true);
}

// ---- naming the player ----

void RemoteGameRedirectCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    // Counted on every redirect, even when no player is named and the command ends below without
    // passing the turn.
    Controller()->Model->RaoundWithOutGoal += 1;
    std::shared_ptr<Domain::PlayerInfo> player = NamedPlayer(args);
    if (!player) {
        FinishCommand(true);
        return;
    }
    StartRoutine(Redirect(std::move(player)));
}

Engine::Routine RemoteGameRedirectCommand::Redirect(std::shared_ptr<Domain::PlayerInfo> player) {
    // The hand-over goes through the room: only in it can the other device be told.
    while (!Net().IsInRoom())
        co_await Engine::NextFrame{};
    GameSceneController* c = Controller();
    GameModel& model = *c->Model;
    const std::string& me = model.Player()->Info->Id;
    // After a goal the side that conceded kicks off: the hand-over names that player, so that
    // the other device needs no goal of its own to know it (a goal it heard may already have
    // been taken by another redirect there).
    if (c->GoalForLocalPending())
        player = model.Opponent()->Info;
    else if (c->GoalForRemotePending())
        player = model.Player()->Info;
    // Only the device that made the move (or finished it for its absent mover) hands it over; a
    // watcher follows the mover's hand-over.
    const bool mine = model.CurrentPlayer().Info->Id == me || Net().FinishedHereThisTurn();
    if (mine)
        Net().Turn(player->Id);
    else if (player->Id == me && !Net().IsTurnOf(me, model.Game->OwnerId))
        Net().ClaimTurn(me);
    model.SetCurrentPlayer(player->Id, Domain::GameTime::GetCurrentSceneTime());
    FinishCommand(true);
}

// ---- the local turn ----

void RemoteGameTurnCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    RemoteMatchResume::Keep(*Controller());
    _turnNumber = Net().TurnNumber();
    PlayersController* players = Players(*this);
    if (players) {
        players->GetPlayersControll();
        _moveHandler =
            players->OnMoveCompleted.Add([this](const Domain::MoveData& data) { MoveCompleted(data); });
    }
    _updatedHandler = Net().Updated.Add([this](NetController& net) { StatusChanged(net.IsOnline); });
    StartRoutine(TurnClock());
}

void RemoteGameTurnCommand::MoveCompleted(const Domain::MoveData& data) {
    if (!IsRunning()) return;
    Net().Move(data);
    FinishCommand(true);
}

bool RemoteGameTurnCommand::TurnTakenOver() {
    // A later turn than the one this turn began in, given to the opponent: the opponent took the
    // turn over while this device was away (or frozen). The goal rule may give this device a turn
    // in which the room names the opponent, so only a later turn counts.
    NetController& net = Net();
    if (!net.IsInRoom() || net.TurnNumber() <= _turnNumber) return false;
    GameModel& model = *Controller()->Model;
    return !net.IsTurnOf(model.Player()->Info->Id, model.Game->OwnerId);
}

void RemoteGameTurnCommand::LeaveTurn() {
    MonoLog::Log(MonoLogChannel::Game,
                 "Turn " + std::to_string(_turnNumber) + " is over in the room (now turn " +
                     std::to_string(Net().TurnNumber()) + " of the opponent): this device waits");
    if (PlayersController* players = Players(*this)) players->SetActivePlayerTurn(false);
    GameSceneController* c = Controller();
    c->Model->SetCurrentPlayer(c->Model->Opponent()->Info->Id, Domain::GameTime::GetCurrentSceneTime());
    c->StateMachine.ApplyState<State::GameWaitState>();
}

Engine::Routine RemoteGameTurnCommand::TurnClock() {
    GameModel& model = *Controller()->Model;
    float turnTime = GameConfig::GetTovoTeamTurnTime(model.LocalTeam.Team.Time);
    while (IsRunning()) {
        if (TurnTakenOver()) {
            LeaveTurn();
            co_return;
        }
        // Only the room's clock counts: offline the turn is neither lost nor given up.
        if (Net().IsInRoom()) {
            double left =
                turnTime + model.CurrentPlayer().TurnStart + Net().GetPauseTurnTime() - ServiceClock::Now();
            if (left < 0) {
                if (PlayersController* players = Players(*this)) players->SetActivePlayerTurn(false);
                MoveCompleted(Domain::MoveData::zero);
                co_return;
            }
        }
        co_await Engine::NextFrame{};
    }
}

void RemoteGameTurnCommand::StatusChanged(bool online) {
    if (!IsRunning()) return;
    if (!online) {
        if (PlayersController* players = Players(*this)) players->SetActivePlayerTurn(false);
        return;
    }
    // Several updates may arrive while the room is still being rejoined. The earlier routine is
    // stopped so that only one hands the discs back.
    if (_retaking) StopRoutine(_retake);
    // Set before the routine starts, because Retake clears the flag itself; set afterwards, it
    // could stay true with no routine left to stop.
    _retaking = true;
    _retake = StartRoutine(Retake());
}

Engine::Routine RemoteGameTurnCommand::Retake() {
    while (!Net().IsInRoom())
        co_await Engine::NextFrame{};
    _retaking = false;
    // Back in the room: the room says first whether the turn is still this device's.
    if (TurnTakenOver()) co_return;
    if (PlayersController* players = Players(*this)) {
        players->GetPlayersControll();
        players->SetActivePlayerTurn(true);
    }
}

void RemoteGameTurnCommand::OnReleaseResources() {
    if (PlayersController* players = Players(*this)) players->OnMoveCompleted.Remove(_moveHandler);
    if (NetController::Exists()) Net().Updated.Remove(_updatedHandler);
    // Otherwise Retake could switch the discs on after the turn is over.
    if (_retaking) StopRoutine(_retake);
    _retaking = false;
    GameState::OnReleaseResources();
}

// ---- the move on the mover's device ----

void RemoteGamePlayCommand::OnStart(const Args& args) {
    MoveWatchCommand::OnStart(args);
    WatchRoom();
}

void RemoteGamePlayCommand::WatchRoom() {
    _handedOver = false;
    _roomHandler = Net().Updated.Add([this](NetController& net) {
        if (!net.IsOnline) _handedOver = true;
    });
}

bool RemoteGamePlayCommand::CountsGoals() {
    // Out of the room, the other device has taken the move over (or nobody plays it): its count
    // reaches this device through the room, and a goal counted here as well would be counted twice
    // here or never there.
    if (!Net().IsInRoom()) _handedOver = true;
    if (_handedOver) DebugLog("Goal left to the device that finishes the move");
    return !_handedOver;
}

void RemoteGamePlayCommand::GoalForLocal() {
    if (!CountsGoals()) return;
    DebugLog(_localGoalText);
    GameSceneController* c = Controller();
    bool counted = c && c->GoalForLocal();
    if (c) RemoteMatchResume::KeepScore(*c);
    // The other device hears of a goal for its opponent, judged as here.
    Net().GoalForLocal(!counted);
}

void RemoteGamePlayCommand::GoalForRemote() {
    if (!CountsGoals()) return;
    DebugLog(_remoteGoalText);
    GameSceneController* c = Controller();
    bool counted = c && c->GoalForRemote();
    if (c) RemoteMatchResume::KeepScore(*c);
    // The other device hears of a goal for its own team, judged as here.
    Net().GoalForRemote(!counted);
}

void RemoteGamePlayCommand::OnReleaseResources() {
    if (NetController::Exists()) Net().Updated.Remove(_roomHandler);
    _roomHandler = 0;
    MoveWatchCommand::OnReleaseResources();
}

// ---- waiting for the opponent's move ----

void RemoteGameWaitCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    RemoteMatchResume::Keep(*Controller());
    NetController& net = Net();
    _turnHandler = net.NextTurn.Add([this](const std::string& id) {
        if (!IsRunning()) return;
        Net().NextTurn.Remove(_turnHandler);
        _turnHandler = 0;
        GameModel& model = *Controller()->Model;
        model.NextPlayerTurn = PlayerWithId(model, id);
        DebugLog("Apply RemoteGameWaitCommand OnNextTurn " + id);
        FinishCommand(true);
    });
    _moveHandler = net.OnMoved.Add([this](const Domain::MoveData& data) {
        if (!IsRunning()) return;
        DebugLog("opponent move with force " + VectorText(data.Force));
        Net().OnMoved.Remove(_moveHandler);
        _moveHandler = 0;
        FinishCommand(false);
    });
    _statusHandler = net.OpponentUpdateStatus.Add([this](bool online) {
        _isOpponentOnline = online;
        if (GameSceneController* c = Controller()) {
            if (online)
                c->CloseWaitingPopup();
            else
                c->ShowWaitingPopup();
        }
    });
    _isOpponentOnline = net.IsOpponentOnline;
    if (!_isOpponentOnline) Controller()->ShowWaitingPopup();
    if (PlayersController* players = Players(*this)) players->SetActivePlayerTurn(false);
    DebugLog("Apply RemoteGameWaitCommand");
    StartRoutine(HoldClocks());
}

Engine::Routine RemoteGameWaitCommand::HoldClocks() {
    while (IsRunning()) {
        // The opponent is away: both shared clocks stand still by what this device adds, from
        // when the absence began (it may have begun before this wait).
        Net().HoldClocksForAbsence();
        co_await Engine::NextFrame{};
    }
}

// Also called when a handler has already removed itself; clearing the ids makes a repeated call
// start from zero.
void RemoteGameWaitCommand::Unsubscribe() {
    if (!NetController::Exists()) return;
    NetController& net = Net();
    net.NextTurn.Remove(_turnHandler);
    net.OnMoved.Remove(_moveHandler);
    net.OpponentUpdateStatus.Remove(_statusHandler);
    _turnHandler = _moveHandler = _statusHandler = 0;
}

void RemoteGameWaitCommand::OnReleaseResources() {
    Unsubscribe();
    GameState::OnReleaseResources();
}

// ---- watching the opponent's move ----

void RemoteGameSpectateCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    NetController& net = Net();
    _turnHandler = net.NextTurn.Add([this](const std::string& id) {
        if (!IsRunning() || _finishingHere) return;
        Net().NextTurn.Remove(_turnHandler);
        _turnHandler = 0;
        GameModel& model = *Controller()->Model;
        model.NextPlayerTurn = PlayerWithId(model, id);
        FinishCommand(true);
    });
    _statusHandler = net.OpponentUpdateStatus.Add([this](bool online) {
        if (!online) FinishHere();
    });
    if (PlayersController* players = Players(*this)) players->SetActivePlayerTurn(false);
    if (!net.IsOpponentOnline) {
        // The mover was gone before this watch began (it left with its flick): the move is this
        // device's to finish, and the absence so far still counts.
        FinishHere();
    } else {
        net.ResetPauseTurnTime();
    }
    StartRoutine(HoldClocks());
}

void RemoteGameSpectateCommand::FinishHere() {
    if (!IsRunning() || _finishingHere) return;
    // The mover dropped out during its move: the move ends here, and the turn comes back.
    Net().MoveFinishedHere();
    Net().OpponentUpdateStatus.Remove(_statusHandler);
    _statusHandler = 0;
    _finishingHere = true;
    _localGoalText = "SPECT GOAL FOR LOCAL";
    _remoteGoalText = "SPECT GOAL FOR REMOTE";
    // A ball that went in before now was the mover's to count: only what this device's own
    // physics does from here on counts.
    RemoveGates();
    WatchGates();
    WatchRoom();
    if (PlayersController* players = Players(*this)) {
        players->GetPlayersControll();
        players->MoveWithCashedPhysicsVelocity();
    }
    GameModel& model = *Controller()->Model;
    model.NextPlayerTurn = model.NextPlayer().Info;
}

Engine::Routine RemoteGameSpectateCommand::HoldClocks() {
    while (IsRunning()) {
        // While the mover is away its absence holds the clocks here as in the wait.
        Net().HoldClocksForAbsence();
        co_await Engine::NextFrame{};
    }
}

void RemoteGameSpectateCommand::OnScheduledUpdate() {
    // While the mover is online, resting discs do not end the command; the next turn's message
    // does.
    if (_finishingHere) RemoteGamePlayCommand::OnScheduledUpdate();
}

void RemoteGameSpectateCommand::Unsubscribe() {
    if (!NetController::Exists()) return;
    Net().NextTurn.Remove(_turnHandler);
    Net().OpponentUpdateStatus.Remove(_statusHandler);
    _turnHandler = _statusHandler = 0;
}

void RemoteGameSpectateCommand::OnReleaseResources() {
    Unsubscribe();
    // The base release also clears the gate listeners, which are there if the move was taken over.
    RemoteGamePlayCommand::OnReleaseResources();
}

// ---- end of the match ----

void RemoteGameResultCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    // Over: a game started again does not come back into it.
    RemoteMatchResume::Remove();
    GameSceneController* c = Controller();
    if (c->Model->Cancelled) {
        // Void: nobody won, nothing is reported or recorded.
        Net().LeaveAndClosedRoom();
        OpenResultPopup(ResultType::Lose, AppConfig::Texts()->GameMessage.MatchCancelled);
        LeaveForMenuOnBack("");
        return;
    }
    const auto& score = c->Model->Score;
    if (score.IsRealScore) {
        // The server records the match from both devices' results and its own count.
        const PopUps::TopPanelPopupController* panel = c->TopPanel.Get();
        auto fullTime = panel ? panel->FullTimeScore() : std::nullopt;
        bool shootOut = c->Model->PenaltyRound > 0 && fullTime;
        Net().ReportResult(score, shootOut ? *fullTime : score,
                           shootOut ? Wire::MatchEnding::ShootOut : Wire::MatchEnding::FullTime);
    }
    auto model = AppModel::Instance();
    // Against a person still in the room the room is kept for the rematch's offers.
    _rematchOpen =
        Net().IsInRoom() && Net().IsOpponentOnline && model && model->Game && model->Game->Opponent;
    if (!_rematchOpen) Net().LeaveAndClosedRoom();
    bool win = score.FirstTeamWin();
    if (score.IsRealScore)
        MonoCommand::Execute<Net::Commands::UpdateLeaderBoardsCommand>(
            {Net::Commands::UpdateLeaderBoardsCommand::InitArgs(score.GoalsDifference(), win ? 1 : -1)});
    OpenWinOrLosePopup(win);
    _scoreLine = MatchScoreLine(*c);
    LeaveForMenuOnBack(_scoreLine);
    if (_rematchOpen) OfferRematchOnStart();
}

std::string RemoteGameResultCommand::OpponentName() const {
    auto model = AppModel::Instance();
    return model && model->Game && model->Game->Opponent ? model->Game->Opponent->Name : std::string();
}

void RemoteGameResultCommand::OfferRematchOnStart() {
    auto* popup = _resultPopup.Get();
    if (!popup) return;
    popup->SetActiveStartButton(true);
    popup->SetStartCaption(AppConfig::Texts()->Friend.Rematch);
    _startHandler = popup->OnStartClick.Add([this] { OfferRematch(); });
    _rematchHandler = Net().RematchOffered.Add([this] { OnTheirOffer(); });
    _statusHandler = Net().OpponentUpdateStatus.Add([this](bool online) { OnOpponentStatus(online); });
    if (Net().OpponentOffersRematch()) OnTheirOffer();
}

void RemoteGameResultCommand::ShowRematchLine(const std::string& text) {
    std::string line;
    try {
        line = Quarnix::Core::CompositeFormat(text, {OpponentName()});
    } catch (const Quarnix::Core::FormatError&) {
        line = text;
    }
    _rematchLine = line;
    if (auto* popup = _resultPopup.Get()) popup->SetScoreText(_scoreLine + "\n" + line);
}

void RemoteGameResultCommand::OfferRematch() {
    if (!_rematchOpen || _rematchOffered || _rematchOff || _rematchStarted) return;
    PlayClick();
    _rematchOffered = true;
    Net().OfferRematch();
    if (auto* popup = _resultPopup.Get()) popup->SetActiveStartButton(false);
    if (Net().OpponentOffersRematch()) return StartRematch();
    ShowRematchLine(AppConfig::Texts()->Friend.RematchWaiting);
}

void RemoteGameResultCommand::OnTheirOffer() {
    if (!_rematchOpen || _rematchOff || _rematchStarted) return;
    if (_rematchOffered) return StartRematch();
    ShowRematchLine(AppConfig::Texts()->Friend.RematchOffered);
}

void RemoteGameResultCommand::OnOpponentStatus(bool online) {
    if (online || !_rematchOpen || _rematchStarted || _rematchOff) return;
    _rematchOff = true;
    if (auto* popup = _resultPopup.Get()) popup->SetActiveStartButton(false);
    ShowRematchLine(AppConfig::Texts()->Friend.RematchOff);
    Net().LeaveAndClosedRoom();
}

void RemoteGameResultCommand::StartRematch() {
    const Online::RoomInfo* room = Net().Client().CurrentRoom();
    auto model = AppModel::Instance();
    GameSceneController* c = Controller();
    if (!room || !model || !model->Game || !model->Game->Opponent || !c) return;
    _rematchStarted = true;
    std::string self =
        Net().Client().UserId().empty() && model->Player ? model->Player->Id : Net().Client().UserId();
    Net::FriendMatch rematch =
        Net::FriendMatch::RematchOf(room->Name, self, model->Game->Opponent->Id, model->Game->OwnerId);
    rematch.Team = c->StartArgs.LocalTeam;
    rematch.Length = c->StartArgs.Duration;
    Net().NextFriendMatch = rematch;
    Net().LeaveAndClosedRoom();
    Quarnix::Core::MonoLog::Log(MonoLogChannel::Debug, "Rematch in room " + rematch.Room);
    if (auto config = Quarnix::UI::UIManager::SceneControllerOf("Config"); !config.IsNull())
        Quarnix::UI::UIManager::Load(config, {Configuration::ConfigurationArgs(Enums::GameType::Remote)});
}

void RemoteGameResultCommand::OnReleaseResources() {
    if (NetController::Exists()) {
        Net().RematchOffered.Remove(_rematchHandler);
        Net().OpponentUpdateStatus.Remove(_statusHandler);
        // Gone from the pop-up without a rematch: the other player hears that this one left.
        if (_rematchOpen && !_rematchStarted && !_rematchOff && Net().IsInRoom()) Net().LeaveAndClosedRoom();
    }
    _rematchHandler = _statusHandler = 0;
    ResultPopupCommand::OnReleaseResources();
}

} // namespace Zolt::UI::Game::Strategy::Commands::Remote
