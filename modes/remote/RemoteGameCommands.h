#pragma once

#include "core/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "match/scene/GameState.h"
#include "modes/MoveWatchCommand.h"
#include "modes/ResultPopupCommand.h"

#include <memory>

namespace Zolt::UI::PopUps {
class LoadingPopupController;
}
namespace Zolt::Domain {
class PlayerInfo;
}

/// The commands of an online match against a person. The device whose turn it is owns the move:
/// it takes the pieces, plays the flick with its own physics, reports goals and names the next
/// player; the other device shows the streamed motion and follows what it is told.
namespace Zolt::UI::Game::Strategy::Commands::Remote {

/// Prepares the match and agrees on its start through the room: the owner waits for the joiner's
/// ready mark and fixes the start 2 s ahead on the shared clock; the joiner marks itself ready and
/// starts when told (at once when the time has already passed). Gives up after 30 s.
///
/// A match resumed (this device was started again while its seat lived) is not started anew: the
/// device connects, joins its room by name and, back in its own seat, sets the match up as it was
/// kept (score, pieces, the turn the room names) and goes on from there; a match that is over or
/// whose seat has gone is dropped with a short notice and the menu follows.
class RemoteGameInitCommand : public GameState {
public:
    static constexpr float StartDelay = 2.0f;
    static constexpr float StartWatchdog = 30.0f;
    /// How long the way back into a resumed match may take before it is given up.
    static constexpr float RejoinLimit = 10.0f;
    /// How long a resumed match waits, back in its room, for what the room and the other device
    /// send (missed goals, the pieces' places) before it goes on.
    static constexpr float SettleFor = 0.5f;
    /// How long the notice of a match that could not be resumed stands before the menu.
    static constexpr float DroppedNoticeFor = 4.0f;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    void OwnerReady();
    void StartAt(double time, bool mirrored);
    Engine::Routine WaitForStart(double time);
    void BeginMatch();
    Engine::Routine Rejoin();
    /// The pieces of a resumed match: the kick-off's, then the kept places when `asKept`.
    void SetUpPieces(bool asKept);
    /// Back in its seat: the match as it was kept, on from the turn the room names.
    void Resumed();
    /// The match cannot be resumed: forgotten, a notice, then the menu.
    void DropResume(const std::string& why);

    Engine::Ref<UI::PopUps::LoadingPopupController> _loadingPopup;
    Quarnix::Core::HandlerId _startHandler = 0;
    Quarnix::Core::HandlerId _joinFailedHandler = 0;
    bool _starting = false;
    bool _resuming = false;
    bool _dropped = false;
    bool _joinRefused = false;
};

/// The owner's wait for the joining client's ready mark, checked every 0.25 s.
class RemoteGameWaitClientCommand : public GameState {
public:
    static constexpr float CheckInterval = 0.25f;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
};

/// Counts the change of turn and gives the turn to the player named, telling the other device when
/// that is the opponent (once online).
class RemoteGameRedirectCommand : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;

private:
    Engine::Routine Redirect(std::shared_ptr<Domain::PlayerInfo> player);
};

/// The local turn: takes the pieces, sends the flick as the move; the turn's time (lengthened by the
/// room's turn pause) counts on the shared clock and only while in the room. Offline the discs are
/// locked; back online they are taken again unless the room has moved on to a later turn of the
/// opponent's (it took the turn over meanwhile): then this device waits.
class RemoteGameTurnCommand : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void MoveCompleted(const Domain::MoveData& data);
    void StatusChanged(bool online);
    /// Whether the room has handed a later turn to the opponent.
    bool TurnTakenOver();
    /// The turn is over in the room: this device waits.
    void LeaveTurn();
    Engine::Routine TurnClock();
    Engine::Routine Retake();

    /// The room's turn number when this turn began.
    int _turnNumber = 0;
    Quarnix::Core::HandlerId _moveHandler = 0;
    Quarnix::Core::HandlerId _updatedHandler = 0;
    Engine::RoutineId _retake{};
    bool _retaking = false;
};

/// The move on the mover's device: each goal (once per gate) is counted here and reported to the
/// other device; ends once nothing moves. A device that drops out of the room during the move
/// leaves the move to the other one, which finishes it with its own physics: from then on this
/// device counts none of the move's goals and hears the other device's instead.
class RemoteGamePlayCommand : public MoveWatchCommand {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;
    void GoalForLocal() override;
    void GoalForRemote() override;

    /// From now until the move ends, leaving the room hands the move over.
    void WatchRoom();
    /// Whether this device still counts the move's goals.
    bool CountsGoals();

    /// What the debug log says of a goal at each gate.
    const char* _localGoalText = "PLAY GOAL FOR LOCAL";
    const char* _remoteGoalText = "PLAY GOAL FOR REMOTE";

private:
    Quarnix::Core::HandlerId _roomHandler = 0;
    bool _handedOver = false;
};

/// Waits for the opponent: its move (fails, so that the move is watched) or a turn named without a
/// move. While the opponent is away the match and turn clocks are held through the room.
class RemoteGameWaitCommand : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    Engine::Routine HoldClocks();
    void Unsubscribe();

    bool _isOpponentOnline = true;
    Quarnix::Core::HandlerId _turnHandler = 0;
    Quarnix::Core::HandlerId _moveHandler = 0;
    Quarnix::Core::HandlerId _statusHandler = 0;
};

/// Watches the opponent's move until it names the next player; if the opponent drops out during
/// it, the move is finished here with this device's physics and the turn comes back.
class RemoteGameSpectateCommand : public RemoteGamePlayCommand {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    /// Takes the move over: this device's physics finishes it and the turn comes back.
    void FinishHere();
    Engine::Routine HoldClocks();
    void Unsubscribe();

    Quarnix::Core::HandlerId _turnHandler = 0;
    Quarnix::Core::HandlerId _statusHandler = 0;
    bool _finishingHere = false;
};

/// Leaves the room, records a real result on the leaderboards and shows "YOU WIN" or "LOSE".
/// The end of an online match. Against a person still in the room the pop-up offers REMATCH: when
/// both devices asked for it, a new match starts in a new private room for the two, with the
/// sides swapped (the player who did not own this match owns the next and kicks off); the other
/// leaving ends the offer with one line. The room is left once the pop-up goes.
class RemoteGameResultCommand : public ResultPopupCommand {
public:
    /// REMATCH: offers the other player a rematch, or takes up theirs.
    void OfferRematch();
    bool RematchOffered() const { return _rematchOffered; }
    /// The rematch's line under the score ("" before either side offered one).
    const std::string& RematchLine() const { return _rematchLine; }
    /// The other player left: no rematch.
    bool RematchOff() const { return _rematchOff; }
    bool RematchStarted() const { return _rematchStarted; }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void OfferRematchOnStart();
    void OnTheirOffer();
    void OnOpponentStatus(bool online);
    void ShowRematchLine(const std::string& text);
    void StartRematch();
    std::string OpponentName() const;

    bool _rematchOpen = false;
    bool _rematchOffered = false;
    bool _rematchOff = false;
    bool _rematchStarted = false;
    std::string _scoreLine;
    std::string _rematchLine;
    Quarnix::Core::HandlerId _rematchHandler = 0, _statusHandler = 0;
};

} // namespace Zolt::UI::Game::Strategy::Commands::Remote
