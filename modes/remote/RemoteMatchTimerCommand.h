#pragma once

#include "core/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "match/scene/GameState.h"

#include <chrono>
#include <functional>
#include <optional>

namespace Zolt::UI::PopUps {
class LoadingPopupController;
}

namespace Zolt::UI::Game::Commands {

/// The clock of an online match, read by both devices from the room: the start ("ST") and the
/// time the match was held while a player was away ("GT"), against the shared clock. It also ends
/// the match when somebody stays away: the opponent more than 15 s of one turn ("TT"), this device
/// more than 60 failed reconnection ticks (about 15 s) or more than 15 s in the background. While
/// this device is offline it covers the match with "No connection, trying to reconnect" and tries
/// to get back into the room by name every 0.25 s. After the whistle the absence rules go on
/// through a shoot-out until the result is shown.
class RemoteMatchTimerCommand : public GameState {
public:
    static constexpr float RECONNECT_FREQUENCY = 0.25f;
    static constexpr int MaxReconnectTicks = 15 * 4;
    /// Reconnection ticks without any answer from the service after which the match is made void
    /// ("the server went away"): longer than a seat lives on the relay, so that a device whose own
    /// link came back in time finds out in the room whether it lost.
    static constexpr int ServerGoneTicks = 30 * 4;

    /// The application went to the background (true) or came back (false).
    void OnApplicationPause(bool paused) override;
    /// The current UTC time, for the background rule (tests give their own).
    std::function<std::chrono::system_clock::time_point()> UtcNow = [] {
        return std::chrono::system_clock::now();
    };

    float TimeLeft() const { return _timeLeft; }
    int ReconnectCounter() const { return _reconnectCounter; }
    bool IsNoConnectionShown() const { return static_cast<bool>(_loadingPopup); }
    /// The match clock has run out (what follows is the result, or a shoot-out).
    bool ClockOver() const { return _clockOver; }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    Engine::Routine Run();
    void StatusUpdated(bool online);
    /// Ends the match on a forfeit: `win` when the opponent stayed away, else this device. The
    /// loser is named in the room (unless `marked`: the room already names it).
    void Forfeit(bool win, bool marked = false);
    /// Ends the match void: the service went away; nothing is recorded.
    void Cancel();
    void Stop();
    /// Whether the match has been decided after the whistle; the command then finishes.
    bool Decided();
    void CloseNoConnection();

    float _matchTimeInSec = 0;
    double _matchStartTime = 0;
    float _timeLeft = 0;
    int _reconnectCounter = 0;
    /// Ticks without any answer from the service (not even the connection).
    int _serviceGoneTicks = 0;
    std::optional<std::chrono::system_clock::time_point> _pauseTime;
    /// When this device got back to the service after an absence but not yet into the room.
    std::optional<double> _outOfRoomSince;
    bool _rejoinAsked = false;
    Engine::Ref<UI::PopUps::LoadingPopupController> _loadingPopup;
    Quarnix::Core::HandlerId _updatedHandler = 0;
    Engine::RoutineId _routine{};
    bool _running = false;
    /// The match clock has run out (a level match is then played out as a shoot-out).
    bool _clockOver = false;
};

} // namespace Zolt::UI::Game::Commands
