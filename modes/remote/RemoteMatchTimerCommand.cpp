#include "modes/remote/RemoteMatchTimerCommand.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/TextsConfig.h"
#include "engine/Time.h"
#include "look/LoadingPopupController.h"
#include "match/MatchLog.h"
#include "match/scene/GameStates.h"
#include "match/scene/TopPanelPopupController.h"
#include "modes/UpdateLeaderBoardsCommand.h"
#include "modes/remote/RemoteGameCommands.h"
#include "modes/remote/RemoteMatchResume.h"
#include "net/NetController.h"
#include "net/ServiceClock.h"
#include "ui/UIManager.h"

#include <string>

namespace Zolt::UI::Game::Commands {

using Net::NetController;
using Net::ServiceClock;
using Quarnix::Core::MonoLog;
using Quarnix::UI::UIManager;

namespace {

NetController& Net() {
    return *NetController::Instance();
}

/// Seconds of the unscaled clock: how long this device has been outside its room.
double Unscaled() {
    return Engine::Time::UnscaledTime();
}

} // namespace

void RemoteMatchTimerCommand::OnStart(const Quarnix::Core::Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    _matchTimeInSec = c && c->Model ? static_cast<float>(c->Model->Duration.Minutes) * 60 : 0;
    _matchStartTime = Net().GetStartGameTime();
    _updatedHandler = Net().Updated.Add([this](NetController& net) { StatusUpdated(net.IsOnline); });
    _running = true;
    _routine = StartRoutine(Run());
}

Engine::Routine RemoteMatchTimerCommand::Run() {
    _timeLeft = _matchTimeInSec;
    while (_running) {
        GameSceneController* c = Controller();
        if (!c) co_return;
        // The match clock: the ordinary end of the match. A level match goes on as a shoot-out in
        // the same room, and the absence rules below hold there as well.
        if (!_clockOver && _timeLeft < 0) {
            _clockOver = true;
            // A shoot-out is not resumed by a game started again.
            Strategy::Commands::Remote::RemoteMatchResume::Remove();
            c->StateMachine.ApplyState<State::GameResultState>();
        }
        if (Decided()) co_return;
        NetController& net = Net();
        if (net.IsOnline && net.IsInRoom()) {
            double now = ServiceClock::Now();
            auto* panel = c->TopPanel.Get();
            if (_clockOver) {
                // The clock stands after the whistle.
            } else if (now <= 0.1) {
                // Not synchronised yet: nothing can end the match.
                if (panel) panel->SetTime(0);
                _timeLeft = 100;
            } else {
                _timeLeft =
                    static_cast<float>(_matchTimeInSec + _matchStartTime + net.GetPauseGameTime() - now);
                if (panel) panel->SetTime(_timeLeft);
            }
            _outOfRoomSince.reset();
            // Back in a room where the other device declared the match lost by one of us.
            if (const std::string loser = net.ForfeitedPlayer(); !loser.empty()) {
                auto app = AppModel::Instance();
                bool mine = app && app->Player && app->Player->Id == loser;
                MonoLog::LogWarning(MonoLogChannel::Game,
                                    mine ? "The room says this device forfeited the match"
                                         : "The room says the opponent forfeited the match");
                Forfeit(!mine, true);
                co_return;
            }
        } else if (net.Client().IsConnectedAndReady() && _rejoinAsked) {
            // Back at the service but not in the room (it may be gone): the match cannot go on
            // for ever without it.
            if (!_outOfRoomSince) _outOfRoomSince = Unscaled();
            if (Unscaled() - *_outOfRoomSince > NetController::MAX_RECONNECT_DELAY_IN_SEC) {
                MonoLog::LogWarning(MonoLogChannel::Game, "The match's room could not be joined again");
                Forfeit(false);
                co_return;
            }
        }
        // The opponent stayed away too long in this turn, or is away that long now whatever this
        // device was doing when it went (its own turn too).
        if (net.GetPauseTurnTime() > NetController::MAX_RECONNECT_DELAY_IN_SEC ||
            (net.IsInRoom() && net.OpponentAwayFor() > NetController::MAX_RECONNECT_DELAY_IN_SEC)) {
            Forfeit(true);
            co_return;
        }
        // The service never answered for longer than a seat lives: it went away (or this device's
        // link did, which the room tells once back). Nobody loses a match nobody could finish.
        if (_serviceGoneTicks > ServerGoneTicks) {
            Cancel();
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

void RemoteMatchTimerCommand::StatusUpdated(bool online) {
    if (!_running || Decided()) return;
    GameSceneController* c = Controller();
    auto* panel = c ? c->TopPanel.Get() : nullptr;
    auto app = AppModel::Instance();
    std::string name = app && app->Player ? app->Player->Name : std::string();
    if (online) {
        CloseNoConnection();
        if (panel) panel->StartLocalTimer();
        _reconnectCounter = 0;
        _serviceGoneTicks = 0;
        std::string room = app && app->Game ? app->Game->Id : std::string();
        DebugLog("Player " + name + " was connected to room " + room + ", player id " +
                 Net().Client().UserId());
        return;
    }
    if (!_loadingPopup)
        _loadingPopup = UIManager::OpenPopUp<UI::PopUps::LoadingPopupController>(
            {AppConfig::Texts()->GameMessage.NoConnection});
    if (panel) panel->StopLocalTimer();
    _rejoinAsked = false;
    ScheduleUpdate(RECONNECT_FREQUENCY, true);
    DebugLog("Player " + name + " was disconnected, player id " + Net().Client().UserId());
}

void RemoteMatchTimerCommand::OnScheduledUpdate() {
    // The reconnection tick.
    if (!_running) {
        UnscheduleUpdate();
        return;
    }
    // Every tick counts, whatever the link measured: the relay client forgets its round trip on each
    // new connection attempt, so waiting for one would stop the count while the service is gone.
    auto& client = Net().Client();
    if (client.IsConnectedAndReady()) {
        UnscheduleUpdate();
        auto app = AppModel::Instance();
        if (app && app->Game) client.JoinRoom(app->Game->Id);
        _rejoinAsked = true;
        return;
    }
    if (client.State() == Online::ClientState::Disconnected) Net().Reconnect();
    ++_reconnectCounter;
    if (!client.IsConnected()) ++_serviceGoneTicks;
}

void RemoteMatchTimerCommand::OnApplicationPause(bool paused) {
    if (paused) {
        _pauseTime = UtcNow();
        return;
    }
    if (!_pauseTime || !_running || Decided()) return;
    double away = std::chrono::duration<double>(UtcNow() - *_pauseTime).count();
    DebugLog("Pause time: " + std::to_string(away));
    if (away > NetController::MAX_RECONNECT_DELAY_IN_SEC) Forfeit(false);
}

bool RemoteMatchTimerCommand::Decided() {
    // After the whistle the match is decided once its result is shown (the room is left then).
    if (!_clockOver || !Engine::FindObjectOfType<Strategy::Commands::Remote::RemoteGameResultCommand>())
        return false;
    Stop();
    FinishCommand(true);
    return true;
}

void RemoteMatchTimerCommand::CloseNoConnection() {
    if (auto* popup = _loadingPopup.Get()) popup->ClosePopUp();
    _loadingPopup.Reset();
}

void RemoteMatchTimerCommand::Cancel() {
    if (!_running) return;
    Stop();
    CloseNoConnection();
    MonoLog::LogWarning(MonoLogChannel::Game, "The match was cancelled: the service did not come back");
    GameSceneController* c = Controller();
    if (c && c->Model) {
        c->Model->Cancelled = true;
        c->Model->Score.IsRealScore = false;
        c->StateMachine.ApplyState<State::GameResultState>();
    }
    FinishCommand(true);
}

void RemoteMatchTimerCommand::Forfeit(bool win, bool marked) {
    if (!_running) return;
    Stop();
    if (!marked && Net().IsInRoom()) {
        // The absent device reads the loser here should it come back before the room goes.
        auto app = AppModel::Instance();
        std::string loser = win ? (app && app->Game && app->Game->Opponent ? app->Game->Opponent->Id : "")
                                : (app && app->Player ? app->Player->Id : "");
        if (!loser.empty()) Net().SetForfeitedPlayer(loser);
    }
    GameSceneController* c = Controller();
    if (win) {
        if (c) c->CloseWaitingPopup();
    } else {
        CloseNoConnection();
    }
    if (c && c->Model) {
        auto& score = c->Model->Score;
        MonoCommand::Execute<Net::Commands::UpdateLeaderBoardsCommand>(
            {Net::Commands::UpdateLeaderBoardsCommand::InitArgs(score.FirstTeam - score.SecondTeam,
                                                                win ? 1 : -1)});
        c->Model->Score = Domain::MatchResult::Score(win ? 3 : 0, win ? 0 : 3, false);
        // The server decides a forfeit itself from the seats; this device's word goes with it.
        Net().ReportResult(c->Model->Score, c->Model->Score, Wire::MatchEnding::Forfeit);
        if (auto* panel = c->TopPanel.Get()) panel->UpdateScore(c->Model->Score);
        c->StateMachine.ApplyState<State::GameResultState>();
    }
    Net().LeaveAndClosedRoom();
    FinishCommand(true);
}

void RemoteMatchTimerCommand::Stop() {
    // The routine is not cancelled here; it leaves its loop when it next tests this flag. The
    // release of the command also comes through here, when the net controller may no longer exist.
    _running = false;
    UnscheduleUpdate();
    if (NetController::Exists()) Net().Updated.Remove(_updatedHandler);
    _updatedHandler = 0;
}

void RemoteMatchTimerCommand::OnReleaseResources() {
    Stop();
    CloseNoConnection();
    GameState::OnReleaseResources();
}

} // namespace Zolt::UI::Game::Commands
