#include "net/NetController.h"

#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"
#include "data/JSonSerializer.h"
#include "engine/Time.h"
#include "match/PhotonView.h"
#include "net/JoinOrCreateGameState.h"
#include "net/OnlineServices.h"
#include "net/OnlineState.h"
#include "net/ServiceClock.h"

#include <exception>

namespace Zolt::Net {

using Json = nlohmann::json;
using Quarnix::Core::MonoLog;
using Quarnix::Data::Serialization::JSonSerializer;

// The client exists from construction on, so Client() and the methods here can dereference it
// before Init has run.
NetController::NetController() : _client(std::make_unique<Online::RelayClient>()) {}

NetController::~NetController() = default;

void NetController::Init() {
    // The relay client never joins a lobby by itself: rooms are only entered on request.
    auto& cb = _client->Callbacks;
    cb.OnEvent = [this](std::uint8_t code, const Json& content, int sender) {
        OnEventCall(code, content, sender);
    };
    cb.OnRemoteCall = [this](std::int32_t viewId, const std::string& method, const Json& args, int) {
        OnRemoteCall(viewId, method, args);
    };
    cb.OnConnectedToMaster = [this] {
        IsOnline = true;
        Updated.Invoke(*this);
    };
    cb.OnDisconnected = [this](Online::DisconnectCause cause) {
        LastDisconnectCause = cause;
        // A relay that cannot be reached may be gone from the cluster: the next connection goes
        // to the one a new token names.
        if (cause == Online::DisconnectCause::ConnectFailed || cause == Online::DisconnectCause::Timeout)
            if (OnlineServices* services = OnlineServices::Instance()) services->RenewRealtimeRelay();
        IsOnline = false;
        Updated.Invoke(*this);
    };
    cb.OnJoinedRoom = [this] {
        if (!IsOnline) {
            IsOnline = true;
            Updated.Invoke(*this);
        }
        // Whether the opponent is here is what the room says now: it may have come or gone while
        // this device was out of it (or this device was started again).
        if (const Online::RoomInfo* room = _client->CurrentRoom()) {
            bool present = false;
            for (const auto& [actor, player] : room->Players)
                present |= actor != _client->LocalActorNumber() && !player.IsInactive;
            if (present && !IsOpponentOnline)
                OpponentStatus(true);
            else if (!present && IsOpponentOnline)
                OpponentStatus(false);
        }
        if (!JoinedRoom.Empty()) JoinedRoom.Invoke();
        RepeatHandOver();
    };
    cb.OnJoinRandomFailed = [this](int code, const std::string& message) {
        MonoLog::Log(MonoLogChannel::Debug, "No room to join (" + std::to_string(code) + " " + message + ")");
        if (!JoinRandomFailed.Empty()) JoinRandomFailed.Invoke();
    };
    cb.OnCreateRoomFailed = [this](int code, const std::string& message) {
        MonoLog::Log(MonoLogChannel::Debug,
                     "Room not created (" + std::to_string(code) + " " + message + ")");
        if (!CreateRoomFailed.Empty()) CreateRoomFailed.Invoke(code, message);
    };
    cb.OnPlayerEntered = [this](const Online::Player& player) {
        MonoLog::Log(MonoLogChannel::Debug, "Player entered the room: " + player.UserId);
        OpponentStatus(true);
        if (!PlayerEntered.Empty()) PlayerEntered.Invoke(player);
    };
    cb.OnPlayerLeft = [this](const Online::Player& player) {
        MonoLog::Log(MonoLogChannel::Debug, "Player left the room: " + player.UserId);
        OpponentStatus(false);
    };
    cb.OnOwnershipRequest = [this](std::int32_t viewId, int requester) {
        MonoLog::Log(MonoLogChannel::Debug, "Ownership of view " + std::to_string(viewId) +
                                                " asked by player " + std::to_string(requester));
        _client->TransferOwnership(viewId, requester);
    };
    cb.OnOwnershipChanged = [this](std::int32_t viewId, int newOwner, int oldOwner) {
        MonoLog::Log(MonoLogChannel::Debug, "Ownership of view " + std::to_string(viewId) +
                                                " passed from player " + std::to_string(oldOwner) +
                                                " to player " + std::to_string(newOwner));
        if (IsTheInstance()) UI::Game::Components::PhotonView::OwnershipChanged();
    };
    // The pieces' states reach the match's views; only the game's own controller hands them on.
    cb.OnState = [this](const Online::StateMessage& state) {
        if (IsTheInstance())
            UI::Game::Components::PhotonView::Deliver(state.ViewId, state.Timestamp, state.Data.data(),
                                                      state.Data.size());
    };
    ServiceClock::Install();
    cb.OnJoinRoomFailed = [this](int code, const std::string& message) {
        MonoLog::Log(MonoLogChannel::Debug, "OnPhotonJoinRoomFailed!!!!!!!!!!!!!!!!!!");
        MonoLog::Log(MonoLogChannel::Debug, "ERROR CODE " + std::to_string(code) + " " + message);
        if (!JoinRoomFailed.Empty()) JoinRoomFailed.Invoke(code, message);
    };
}

void NetController::Update() {
    // A frame that comes after this device stood still longer than its link lasts (the process
    // was stopped or the machine slept): the relay has dropped the link and the room has moved on
    // without this device hearing it. What it holds of the room is stale, so nothing may be drawn
    // or decided from it: the link is given up at once, and the match's reconnection brings the
    // room back as it is now.
    if (_client->InRoom() && Engine::Time::UnscaledDeltaTime() * 1000 > _client->Settings().TimeoutMs / 2) {
        MonoLog::LogWarning(MonoLogChannel::Debug, "This device stood still for " +
                                                       std::to_string(Engine::Time::UnscaledDeltaTime()) +
                                                       " s: its link to the relay is taken as lost");
        _client->DropLink();
    }
    // Everything the relay sent runs here, once per frame, on the main thread.
    if (!HoldRelay) _client->Service(FrameWaitMs);
    if (const Online::RoomInfo* room = _client->CurrentRoom(); room && _client->InRoom()) {
        if (room->Name != _lastTurnRoom) _lastTurnNumber = 0;
        _lastTurnRoom = room->Name;
        _lastTurnNumber = TurnNumber();
    }
    MonoSingleton<NetController>::Update();
}

void NetController::OnReleaseResources() {
    // The handlers capture this object, so they are removed before the disconnect; otherwise
    // OnDisconnected would still fire Updated to listeners during the release.
    _client->Callbacks = {};
    if (_client->IsConnected()) {
        _client->Disconnect();
        // Serviced once more by hand, so that the disconnect does not depend on another frame's
        // Update.
        _client->Service();
    }
    MonoSingleton<NetController>::OnReleaseResources();
}

void NetController::OnApplicationPause(bool paused) {
    // Only the drop is handled here. Coming back (paused is false) does nothing, so a new
    // connection has to be started through Reconnect.
    if (paused) _client->Disconnect();
}

bool NetController::IsTheInstance() const {
    // Exists is asked first, so Instance is called only when there is one.
    return Exists() && Instance() == this;
}

bool NetController::Reconnect() {
    // Any state other than fully disconnected is refused, so an attempt that is still connecting
    // or closing is not disturbed.
    if (_client->State() != Online::ClientState::Disconnected) return false;
    return _client->Connect(_client->Settings());
}

void NetController::StopSearchGame() {
    MonoLog::Log(MonoLogChannel::Debug, "Player stop search game");
    if (_client->CurrentRoom()) {
        _client->LeaveRoom();
    } else {
        // No room is known yet, but a join may still be on its way. The flag and the scheduled
        // check let OnScheduledUpdate leave that room once it appears, at most about 0.25 seconds
        // later.
        _leaveWhenInRoom = true;
        ScheduleUpdate(StopSearchCheckInterval, true);
    }
    StateMachine.ApplyState<States::OnlineState>();
}

Quarnix::Core::StateCommand* NetController::StartSearchGame(const UI::Game::GameTeam& localTeam) {
    // A search started again keeps no order to leave the next room from a search stopped earlier.
    _leaveWhenInRoom = false;
    UnscheduleUpdate();
    if (NextFriendMatch) {
        FriendMatch friendMatch = *NextFriendMatch;
        NextFriendMatch.reset();
        return StateMachine.ApplyState<States::JoinOrCreateGameState>({localTeam, friendMatch});
    }
    return StateMachine.ApplyState<States::JoinOrCreateGameState>({localTeam});
}

void NetController::OnScheduledUpdate() {
    if (!_leaveWhenInRoom) return;
    if (!_client->CurrentRoom()) return;
    // Flag and schedule are cleared before leaving, so one stopped search leaves one room and a
    // room entered later is not touched.
    _leaveWhenInRoom = false;
    UnscheduleUpdate();
    _client->LeaveRoom();
}

void NetController::CheckOnline() {
    // Only the flag is refreshed; unlike the relay handlers, this does not fire Updated.
    IsOnline = _client->IsConnectedAndReady();
}

// Sends an event to the other players and keeps it in the room's cache, so that a player who is
// away gets it on return. The receiver's OnEventCall takes it out of the cache again.
void NetController::RaiseCached(std::uint8_t code, const Json& content) {
    _client->RaiseEvent(code, content, Wire::EventCaching::AddToRoomCache, Wire::Receivers::Others);
}

void NetController::Turn(const std::string& id) {
    const int next = TurnNumber() + 1;
    // The room keeps whose turn it is before the other device hears it: a device that comes back
    // reads it there first.
    _client->SetRoomProperties(Json{{RoomProperty::TurnNumber, next}, {RoomProperty::TurnPlayer, id}});
    RaiseCached(EVENT_TURN,
                Json{{"PlayerId", id}, {RoomProperty::TurnNumber, next}, {MoveTurnKey, _handOverFollows}});
    _handOver = HandOver{RoomName(), next, id};
    KeepTurnNumber(next);
}

void NetController::ClaimTurn(const std::string& id) {
    const int next = TurnNumber() + 1;
    _client->SetRoomProperties(Json{{RoomProperty::TurnNumber, next}, {RoomProperty::TurnPlayer, id}});
    _handOver = HandOver{RoomName(), next, id};
    KeepTurnNumber(next);
}

void NetController::KeepTurnNumber(int turn) {
    // Out of the room the last number seen in it stands; one made here counts at once, since the
    // link may end before the next frame reads the room.
    _lastTurnRoom = RoomName();
    _lastTurnNumber = turn;
}

std::string NetController::RoomName() const {
    const Online::RoomInfo* room = _client->CurrentRoom();
    return room ? room->Name : std::string();
}

void NetController::RepeatHandOver() {
    if (!_handOver || !IsInRoom() || RoomName() != _handOver->Room || TurnNumber() >= _handOver->Turn) return;
    MonoLog::Log(MonoLogChannel::Debug, "The hand-over of turn " + std::to_string(_handOver->Turn) +
                                            " is not in the room: sent again");
    const HandOver h = *_handOver;
    // Event 10 is not raised again here: the relay client sends it again itself unless the relay
    // confirmed that it kept it.
    _client->SetRoomProperties(
        Json{{RoomProperty::TurnNumber, h.Turn}, {RoomProperty::TurnPlayer, h.Player}});
}

int NetController::TurnNumber() const {
    if (!_client->InRoom()) return _lastTurnNumber;
    const Json* value = Property(RoomProperty::TurnNumber);
    return value && value->is_number_integer() ? value->get<int>() : 0;
}

std::string NetController::TurnPlayer() const {
    const Json* value = Property(RoomProperty::TurnPlayer);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

bool NetController::IsTurnOf(const std::string& id, const std::string& ownerId) const {
    std::string player = TurnPlayer();
    return player.empty() ? id == ownerId : player == id;
}

void NetController::GoalForLocal(bool foul) {
    MonoLog::Log(MonoLogChannel::Debug, "GOAL FOR LOCAL IN NET");
    // Named from the receiver's side: our goal is the goal of the receiver's opponent. The
    // judgement goes with it, so that a receiver that hears it late (after a cut, when its own
    // count of moves since the last goal has gone on) judges it as this device did.
    RaiseCached(GOAL_FOR_REMOTE, Json{{GoalFoulKey, foul}});
}

void NetController::GoalForRemote(bool foul) {
    MonoLog::Log(MonoLogChannel::Debug, "GOAL FOR REMOTE IN NET");
    RaiseCached(GOAL_FOR_LOCAL, Json{{GoalFoulKey, foul}});
}

void NetController::Move(const Domain::MoveData& data) {
    // The move holds only for the turn it was made in: a move of a turn that is over is refused
    // by the relay (and ignored by the other device should it reach it).
    const int turn = TurnNumber();
    Json expected = Json::object();
    if (turn > 0) expected[RoomProperty::TurnNumber] = turn;
    _client->RemoteCall(ViewId, "OnMove", Json::array({MoveToJson(data), turn}), expected);
    _handOverFollows = turn;
}

bool NetController::FinishedHereThisTurn() const {
    return _finishedHere && _finishedHere->Room == RoomName() && _finishedHere->Turn == TurnNumber();
}

void NetController::MoveFinishedHere() {
    _handOverFollows = TurnNumber();
    _finishedHere = FinishedMove{RoomName(), TurnNumber()};
}

void NetController::SendMessage(Enums::MessageType type) {
    _client->RemoteCall(ViewId, "OnSendMessage", Json::array({static_cast<int>(type)}));
}

void NetController::StartMatch(double time) {
    IsOpponentOnline = true;
    SetStartGameTime(time);
    _client->RemoteCall(ViewId, Wire::Match::StartCall, Json::array({time}));
}

void NetController::ReportResult(const Domain::MatchResult::Score& final,
                                 const Domain::MatchResult::Score& fullTime, Wire::MatchEnding ending) {
    _client->ReportResult(Wire::ReportResult{final.FirstTeam, final.SecondTeam, fullTime.FirstTeam,
                                             fullTime.SecondTeam, ending});
}

void NetController::OnEventCall(std::uint8_t eventCode, const Json& content, int) {
    const Json table = content.is_object() ? content : Json::object();
    // A delivered event leaves the room's cache, so that only what a returning player missed stays.
    _client->RaiseEvent(eventCode, table, Wire::EventCaching::RemoveFromRoomCache, Wire::Receivers::Others);
    std::optional<bool> foul;
    if (auto it = table.find(GoalFoulKey); it != table.end() && it->is_boolean()) foul = it->get<bool>();
    switch (eventCode) {
    case GOAL_FOR_LOCAL:
        MonoLog::Log(MonoLogChannel::Debug, "EVENT CALL LOCAL");
        GoalForLocalHandler.Invoke(foul);
        break;
    case GOAL_FOR_REMOTE:
        MonoLog::Log(MonoLogChannel::Debug, "EVENT CALL REMOTE");
        GoalForRemoteHandler.Invoke(foul);
        break;
    case EVENT_REMATCH:
        if (const Online::RoomInfo* room = _client->CurrentRoom()) _rematchRoom = room->Name;
        RematchOffered.Invoke();
        break;
    case EVENT_TURN: {
        // A hand-over of a turn the room has passed (made by a device whose view of the room was
        // stale: frozen, or its link already dead) names a turn owner that no longer holds.
        if (auto turn = table.find(RoomProperty::TurnNumber);
            turn != table.end() && turn->is_number_integer() && turn->get<int>() < TurnNumber()) {
            MonoLog::Log(MonoLogChannel::Debug, "A hand-over of turn " + turn->dump() +
                                                    " ignored: the room is at turn " +
                                                    std::to_string(TurnNumber()));
            break;
        }
        // The hand-over after a move that this device finished itself for its absent mover (and
        // went on from): the mover, back, hands the same move's turn over a second time.
        if (auto move = table.find(MoveTurnKey); move != table.end() && move->is_number_integer() &&
                                                 _finishedHere && _finishedHere->Room == RoomName() &&
                                                 move->get<int>() <= _finishedHere->Turn) {
            MonoLog::Log(MonoLogChannel::Debug, "A hand-over after the move of turn " + move->dump() +
                                                    " ignored: this device finished that move itself");
            break;
        }
        auto it = table.find("PlayerId");
        std::string id;
        if (it != table.end()) id = it->is_string() ? it->get<std::string>() : it->dump();
        NextTurn.Invoke(id);
        break;
    }
    default:
        break;
    }
}

void NetController::OfferRematch() {
    if (IsInRoom()) _client->RaiseEvent(EVENT_REMATCH, Json::object());
}

bool NetController::OpponentOffersRematch() const {
    const Online::RoomInfo* room = _client->CurrentRoom();
    return room && !_rematchRoom.empty() && room->Name == _rematchRoom;
}

void NetController::OnRemoteCall(std::int32_t viewId, const std::string& method, const Json& args) {
    if (viewId != ViewId || !args.is_array() || args.empty()) return;
    const Json& arg = args.front();
    if (method == "OnStartMatch" && arg.is_number()) {
        OnStartMatch(arg.get<double>());
    } else if (method == "OnMove" && arg.is_string()) {
        // A move names the turn it was made in (an older device's does not).
        if (args.size() > 1 && args[1].is_number_integer() && args[1].get<int>() != TurnNumber()) {
            MonoLog::Log(MonoLogChannel::Debug, "A move of turn " + args[1].dump() +
                                                    " ignored: the room is at turn " +
                                                    std::to_string(TurnNumber()));
            return;
        }
        OnMove(arg.get<std::string>());
    } else if (method == "OnSendMessage" && arg.is_number_integer()) {
        int value = arg.get<int>();
        if (value >= 0 && value <= static_cast<int>(Enums::MessageType::Message10))
            OnSendMessage(static_cast<Enums::MessageType>(value));
    }
}

void NetController::OnStartMatch(double time) {
    MonoLog::Log(MonoLogChannel::Debug, "Start Match at time:" + std::to_string(time));
    IsOpponentOnline = true;
    StartMatchHandler.Invoke(time);
}

void NetController::OnMove(const std::string& moveData) {
    MonoLog::Log(MonoLogChannel::Debug, "Opponent moved");
    Domain::MoveData move;
    // An exception must not escape into the relay's dispatch, which is what called this. The move
    // is logged and dropped, and OnMoved does not fire.
    try {
        move = MoveFromJson(moveData);
    } catch (const std::exception& e) {
        MonoLog::Log(MonoLogChannel::Error, "A move that cannot be read was dropped", e);
        return;
    }
    OnMoved.Invoke(move);
}

void NetController::OnSendMessage(Enums::MessageType type) {
    OpponentSendMessage.Invoke(type);
}

std::string NetController::MoveToJson(const Domain::MoveData& data) {
    return JSonSerializer::Serialize(data);
}

Domain::MoveData NetController::MoveFromJson(const std::string& json) {
    auto move = JSonSerializer::Deserialize<Domain::MoveData>(json);
    // An empty result becomes a default move. Exceptions of the serializer pass through to the
    // caller, and OnMove catches them.
    return move ? *move : Domain::MoveData{};
}

// Looks up a room value and answers null when there is no joined room, no such key or a JSON null.
// The pointer leads into the room's own table, so use it at once and do not keep it across a
// dispatch or a property change.
const Json* NetController::Property(const char* key) const {
    const Online::RoomInfo* room = _client->CurrentRoom();
    if (!room || !_client->InRoom()) return nullptr;
    auto it = room->CustomProperties.find(key);
    if (it == room->CustomProperties.end() || it->is_null()) return nullptr;
    return &*it;
}

void NetController::SetClientReady() {
    const Online::RoomInfo* room = _client->CurrentRoom();
    if (!room) return;
    // The flag is added to a copy of the current table, and the room changes only through
    // SetRoomProperties.
    Json table = room->CustomProperties.is_object() ? room->CustomProperties : Json::object();
    table[RoomProperty::ClientReady] = true;
    _client->SetRoomProperties(table);
}

bool NetController::GetClientReady() const {
    // Presence alone counts, not the value: a stored false would also read as ready. To withdraw
    // readiness the key has to be missing or null.
    return Property(RoomProperty::ClientReady) != nullptr;
}

void NetController::SetStartGameTime(double time) {
    _client->SetRoomProperties(Json{{RoomProperty::StartGameTime, time}});
}

double NetController::GetStartGameTime() const {
    const Json* value = Property(RoomProperty::StartGameTime);
    if (value && value->is_number()) return value->get<double>();
    return Engine::Time::TimeSinceLevelLoad();
}

// Adds to a total kept in the room. With 2.5 stored, a deltaTime of 0.5 writes 3.0; with nothing
// stored, the total starts at 0.5. Outside a joined room the old total cannot be read, so the sum
// starts afresh.
void NetController::AddPause(const char* key, float deltaTime) {
    double total = deltaTime;
    const Json* current = Property(key);
    if (current && current->is_number()) total = current->get<double>() + deltaTime;
    _client->SetRoomProperties(Json{{key, static_cast<float>(total)}});
}

void NetController::AddPauseGameTime(float deltaTime) {
    AddPause(RoomProperty::PauseGameTime, deltaTime);
}

void NetController::AddPauseTurnTime(float deltaTime) {
    AddPause(RoomProperty::PauseTurnTime, deltaTime);
}

float NetController::ReadFloat(const char* key) const {
    const Json* value = Property(key);
    // A missing or non-numeric value reads as 0, so a match without pauses needs no property.
    return value && value->is_number() ? value->get<float>() : 0.0f;
}

float NetController::GetPauseGameTime() const {
    return ReadFloat(RoomProperty::PauseGameTime);
}

float NetController::GetPauseTurnTime() const {
    return ReadFloat(RoomProperty::PauseTurnTime);
}

void NetController::ResetPauseTurnTime() {
    _client->SetRoomProperties(Json{{RoomProperty::PauseTurnTime, 0.0}});
}

void NetController::OpponentStatus(bool online) {
    IsOpponentOnline = online;
    if (online) {
        _opponentAwaySince.reset();
        _absenceHeld = 0;
    } else if (!_opponentAwaySince) {
        _opponentAwaySince = Engine::Time::UnscaledTime();
        _absenceHeld = 0;
    }
    OpponentUpdateStatus.Invoke(online);
}

std::string NetController::ForfeitedPlayer() const {
    const Json* value = Property(RoomProperty::Forfeited);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

void NetController::SetForfeitedPlayer(const std::string& id) {
    _client->SetRoomProperties(Json{{RoomProperty::Forfeited, id}});
}

float NetController::OpponentAwayFor() const {
    if (IsOpponentOnline || !_opponentAwaySince) return 0;
    return Engine::Time::UnscaledTime() - *_opponentAwaySince;
}

void NetController::HoldClocksForAbsence() {
    if (!IsInRoom() || IsOpponentOnline) return;
    // An absence this device never saw begin (it was away itself) counts from now.
    if (!_opponentAwaySince) {
        _opponentAwaySince = Engine::Time::UnscaledTime();
        _absenceHeld = 0;
    }
    float part = OpponentAwayFor() - _absenceHeld;
    if (part <= 0) return;
    _absenceHeld += part;
    AddPauseGameTime(part);
    AddPauseTurnTime(part);
}

void NetController::LeaveAndClosedRoom() {
    const Online::RoomInfo* room = _client->CurrentRoom();
    if (!room || !_client->InRoom()) return;
    // Closing, hiding and clearing the expected users act on the current room, so they come before
    // LeaveRoom. With a second player still inside, the room keeps its settings and is only left.
    if (room->PlayerCount() == 1) {
        _client->SetRoomOpen(false);
        _client->SetRoomVisible(false);
        _client->SetExpectedUsers({});
    }
    _client->LeaveRoom();
}

} // namespace Zolt::Net
