#pragma once

#include "app/GameTeam.h"
#include "core/Event.h"
#include "core/MonoSingleton.h"
#include "core/StateMachine.h"
#include "match/MatchResult.h"
#include "match/MoveData.h"
#include "net/FriendMatch.h"
#include "net/MessageType.h"
#include "net/RoomProperty.h"
#include "net/client/RelayClient.h"
#include "net/wire/MatchEvents.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Zolt::Net {

/// The one object through which the game talks to the other device of an online match: moves,
/// the next player, goals, chat phrases, the agreed start time, the joining client's readiness and
/// the shared pause totals. It owns the relay client and runs its dispatch once per frame, so
/// every callback and notification arrives on the main thread inside the frame's update.
class NetController : public Quarnix::Core::MonoSingleton<NetController>,
                      public Quarnix::Core::IStateMachineContainer {
public:
    static constexpr std::uint8_t EVENT_TURN = 10;
    /// After a match in the room: the sender would play the other again.
    static constexpr std::uint8_t EVENT_REMATCH = 30;
    /// A goal for the receiver's opponent.
    static constexpr std::uint8_t GOAL_FOR_REMOTE = Wire::Match::GoalForSender;
    /// A goal for the receiver's own team.
    static constexpr std::uint8_t GOAL_FOR_LOCAL = Wire::Match::GoalForReceiver;
    /// Key of a goal event's content: whether the sender judged the goal the kick-off foul.
    static constexpr const char* GoalFoulKey = Wire::Match::FoulKey;
    static constexpr int MAX_RECONNECT_DELAY_IN_SEC = 15;
    /// The view through which the remote calls travel.
    static constexpr std::int32_t ViewId = 100;
    /// How often a stopped search looks for a room that was entered after all.
    static constexpr float StopSearchCheckInterval = 0.25f;

    NetController();
    ~NetController() override;

    Online::RelayClient& Client() { return *_client; }
    const Online::RelayClient& Client() const { return *_client; }

    /// How long each frame's dispatch may wait for the first message (0: never waits).
    int FrameWaitMs = 0;
    /// While set, the frame hook leaves the relay alone: nothing queued is sent and nothing is
    /// received, so a test can act in a frame the relay cannot have answered.
    bool HoldRelay = false;

    bool IsOnline = false;
    bool IsOpponentOnline = false;
    std::string FacebookUserId;

    Quarnix::Core::Event<NetController&> Updated;
    Quarnix::Core::Event<const Domain::MoveData&> OnMoved;
    Quarnix::Core::Event<const std::string&> NextTurn;
    /// A goal the other device counted, with its judgement when it sent one: true when it was the
    /// kick-off foul there (nothing when the other device said nothing of it).
    Quarnix::Core::Event<std::optional<bool>> GoalForLocalHandler;
    Quarnix::Core::Event<std::optional<bool>> GoalForRemoteHandler;
    Quarnix::Core::Event<Enums::MessageType> OpponentSendMessage;
    Quarnix::Core::Event<bool> OpponentUpdateStatus;
    Quarnix::Core::Event<double> StartMatchHandler;

    /// The net states: connecting, online, finding an opponent.
    Quarnix::Core::StateMachine StateMachine{*this};
    /// A finished net state is followed by nothing: the machine stays where it is.
    void Next(Quarnix::Core::StateCommand*) override {}
    Engine::GameObject* RootObject() override { return &GetGameObject(); }

    /// What the relay reported to the net states.
    Quarnix::Core::Event<> JoinedRoom;
    Quarnix::Core::Event<> JoinRandomFailed;
    Quarnix::Core::Event<int, const std::string&> CreateRoomFailed;
    /// A join by name or by code was refused (the relay's error code and message).
    Quarnix::Core::Event<int, const std::string&> JoinRoomFailed;
    Quarnix::Core::Event<const Online::Player&> PlayerEntered;
    Online::DisconnectCause LastDisconnectCause = Online::DisconnectCause::None;

    /// Applies the search for an opponent with the user's team; answers the search state, whose
    /// token reports the outcome.
    Quarnix::Core::StateCommand* StartSearchGame(const UI::Game::GameTeam& localTeam);
    /// The next search meets this friend instead of a random opponent (taken by `StartSearchGame`).
    std::optional<FriendMatch> NextFriendMatch;

    /// Leaves the room being searched for or entered (a room that is reported only later is left
    /// as soon as it is) and returns the net states to online.
    void StopSearchGame();
    void CheckOnline();

    /// Hands the turn to player `id`: the next turn number and its player go into the room, and
    /// event 10 names the player to the other device.
    void Turn(const std::string& id);
    /// Takes the turn for this device's player `id` (a move finished here after the mover
    /// dropped out): the next turn number is this player's; nothing is sent to the other device.
    void ClaimTurn(const std::string& id);
    /// The room's turn number (0 before the first hand-over; out of the room, the last one seen
    /// in it) and the player named last ("" before the first hand-over: the owner's).
    int TurnNumber() const;
    std::string TurnPlayer() const;
    /// Whether the room gives the turn to player `id` (before the first hand-over, to `ownerId`).
    bool IsTurnOf(const std::string& id, const std::string& ownerId) const;
    /// This device saw a goal for its own team; `foul`: it judged it the kick-off foul.
    void GoalForLocal(bool foul = false);
    /// This device saw a goal for the opponent's team; `foul`: it judged it the kick-off foul.
    void GoalForRemote(bool foul = false);
    void Move(const Domain::MoveData& data);
    /// This device finishes the move of the current turn for its mover, who dropped out: the
    /// hand-over that follows is this device's, and one the mover sends for the same move when
    /// back is ignored.
    void MoveFinishedHere();
    /// Whether this device finished the move of the room's current turn for its absent mover.
    bool FinishedHereThisTurn() const;
    /// Key of event 10's content: the turn of the move the hand-over follows.
    static constexpr const char* MoveTurnKey = "MT";
    void SendMessage(Enums::MessageType type);
    /// Tells the other device in the room that this one would play it again.
    void OfferRematch();
    /// Whether the other device in the room this one is in offered a rematch there.
    bool OpponentOffersRematch() const;
    /// The other device offered a rematch.
    Quarnix::Core::Event<> RematchOffered;
    void StartMatch(double time);
    /// Tells the server this device's result of the match in the room: the final score from
    /// this side (shoot-out kicks included), the score at full time and how the match ended.
    void ReportResult(const Domain::MatchResult::Score& final, const Domain::MatchResult::Score& fullTime,
                      Wire::MatchEnding ending);

    void SetClientReady();
    bool GetClientReady() const;
    void SetStartGameTime(double time);
    /// The agreed start on the service clock; without one, the seconds since the scene loaded.
    double GetStartGameTime() const;
    void AddPauseGameTime(float deltaTime);
    void AddPauseTurnTime(float deltaTime);
    float GetPauseGameTime() const;
    float GetPauseTurnTime() const;
    void ResetPauseTurnTime();
    /// The player the room says lost the match by staying away ("" when none), and naming one.
    std::string ForfeitedPlayer() const;
    void SetForfeitedPlayer(const std::string& id);
    /// Seconds since the opponent left the room (0 while it is in it), by this device's clock.
    float OpponentAwayFor() const;
    /// Holds both shared clocks for the opponent's absence: adds to the room's pause totals the
    /// part of the absence not yet added, however long ago it began. Called each frame by the
    /// device that waits; does nothing out of the room (the part is added once back in it).
    void HoldClocksForAbsence();
    /// Leaves the room; the last player in it first closes and hides it.
    void LeaveAndClosedRoom();

    /// The application went to the background: the connection is dropped.
    void OnApplicationPause(bool paused);
    /// Starts a new connection with the settings of the last one (only when fully disconnected).
    bool Reconnect();
    /// Connected, accepted and in a room: the room's shared values can be read and written.
    bool IsInRoom() const { return _client->IsConnectedAndReady() && _client->InRoom(); }
    /// Whether this is the game's own controller (tests may make more of them).
    bool IsTheInstance() const;

    /// The move record's text on the wire, and back.
    static std::string MoveToJson(const Domain::MoveData& data);
    static Domain::MoveData MoveFromJson(const std::string& json);

protected:
    void Init() override;
    void Update() override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    void OnEventCall(std::uint8_t eventCode, const nlohmann::json& content, int senderId);
    void OnRemoteCall(std::int32_t viewId, const std::string& method, const nlohmann::json& args);
    void OnStartMatch(double time);
    void OnMove(const std::string& moveData);
    void OnSendMessage(Enums::MessageType type);
    void RaiseCached(std::uint8_t code, const nlohmann::json& content);
    void AddPause(const char* key, float deltaTime);
    float ReadFloat(const char* key) const;
    const nlohmann::json* Property(const char* key) const;

    void OpponentStatus(bool online);

    std::unique_ptr<Online::RelayClient> _client;
    bool _leaveWhenInRoom = false;
    std::string _rematchRoom; ///< the room whose other player offered a rematch
    /// When the opponent left (unscaled seconds), and how much of that absence the pause totals hold.
    std::optional<float> _opponentAwaySince;
    /// Sends this device's last hand-over again when the room it is back in does not have it (it
    /// went into a link that was already dead, or to a relay that was stopped before keeping it).
    void RepeatHandOver();
    /// The turn number just made here is the last one seen in the room.
    void KeepTurnNumber(int turn);
    std::string RoomName() const;

    /// The last hand-over this device made (or claim): the turn number and its player.
    struct HandOver {
        std::string Room;
        int Turn = 0;
        std::string Player;
    };
    std::optional<HandOver> _handOver;
    /// The turn of the move the next hand-over follows (this device's last move, or one it
    /// finished here), and the last move finished here for an absent mover.
    int _handOverFollows = 0;
    struct FinishedMove {
        std::string Room;
        int Turn = 0;
    };
    std::optional<FinishedMove> _finishedHere;
    /// The turn number last seen in the room named.
    int _lastTurnNumber = 0;
    std::string _lastTurnRoom;
    float _absenceHeld = 0;
};

} // namespace Zolt::Net
