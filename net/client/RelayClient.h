#pragma once

#include "net/wire/Protocol.h"
#include "net/wire/Records.h"
#include "net/wire/Requests.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace Zolt::Online {

/// Where the relay is and who the player is.
struct RelaySettings {
    std::string Host = "127.0.0.1";
    std::uint16_t Port = 7352;
    std::string UserId;             ///< "username": the backend player id
    std::string Token;              ///< "token": the backend's realtime token
    std::string AppVersion;         ///< the game's version string
    std::uint32_t TimeoutMs = 5000; ///< silence after which the connection counts as lost
    double PingIntervalSeconds = 1.0;
    std::string LocalHost; ///< the address to send from (empty: the system's choice)
};

enum class ClientState {
    Disconnected,
    Connecting,        ///< transport being set up
    Authenticating,    ///< waiting for the relay to accept the token
    ConnectedToMaster, ///< ready, in no room
    Joining,
    Joined,
    Leaving,
    Disconnecting,
};

enum class DisconnectCause {
    None,                 ///< asked for by this client
    ConnectFailed,        ///< the relay could not be reached
    AuthenticationFailed, ///< the relay refused the token
    AuthenticationTimeout,
    NotAuthenticated,
    ServerFull,
    ServerStopping,
    Timeout, ///< the relay went silent
    Other,
};

struct Player {
    int ActorNumber = 0;
    std::string UserId; ///< empty when the room does not publish user ids
    bool IsInactive = false;
    bool IsLocal = false;
};

/// The room the client is in, as the relay last told it.
struct RoomInfo {
    std::string Name;
    int MaxPlayers = 0;
    bool IsOpen = true;
    bool IsVisible = true;
    bool PublishUserId = true;
    std::int64_t PlayerTtlMs = 0;
    std::int64_t EmptyRoomTtlMs = 0;
    std::vector<std::string> ExpectedUsers;
    bool IsPrivate = false;
    /// A private room's code while it waits for the second player (told to those inside).
    std::string Code;
    int MasterClientId = 0;
    std::map<int, Player> Players; ///< by actor number, inactive ones included
    nlohmann::json CustomProperties = nlohmann::json::object();
    std::map<std::int32_t, int> Owners; ///< view id -> owner actor; absent: the master client controls it

    /// Active players only.
    int PlayerCount() const;
};

/// One state of a view from another player, stamped with its sending time on the shared clock.
struct StateMessage {
    int Sender = 0;
    std::int32_t ViewId = 0;
    std::uint32_t Sequence = 0;
    double Timestamp = 0;
    std::vector<std::uint8_t> Data;
};

/// Everything the relay can tell the client. Unset callbacks are skipped. All of them run inside
/// `Service()`, on the thread that calls it.
struct RelayCallbacks {
    std::function<void()> OnConnectedToMaster;
    std::function<void(DisconnectCause)> OnDisconnected;
    std::function<void()> OnCreatedRoom;
    std::function<void()> OnJoinedRoom;
    std::function<void(int code, const std::string& message)> OnCreateRoomFailed;
    std::function<void(int code, const std::string& message)> OnJoinRoomFailed;
    std::function<void(int code, const std::string& message)> OnJoinRandomFailed;
    /// Any other refused operation (properties too large, not the view's owner, ...).
    std::function<void(Wire::Op op, int code, const std::string& message)> OnOperationFailed;
    std::function<void()> OnLeftRoom;
    std::function<void(const Player&)> OnPlayerEntered;
    /// `IsInactive` is true when the player dropped and keeps its place for the room's player TTL.
    std::function<void(const Player&)> OnPlayerLeft;
    std::function<void(const Player& newMaster)> OnMasterClientSwitched;
    /// The keys that changed (null: removed), already merged into the room's properties.
    std::function<void(const nlohmann::json& changed)> OnRoomPropertiesChanged;
    /// Open, visible or expected users changed.
    std::function<void()> OnRoomStateChanged;
    std::function<void(std::uint8_t code, const nlohmann::json& content, int sender)> OnEvent;
    std::function<void(std::int32_t viewId, const std::string& method, const nlohmann::json& args,
                       int sender)>
        OnRemoteCall;
    std::function<void(std::int32_t viewId, int requester)> OnOwnershipRequest;
    std::function<void(std::int32_t viewId, int newOwner, int oldOwner)> OnOwnershipChanged;
    std::function<void(const StateMessage&)> OnState;
};

/// The realtime relay's client: one connection, at most one room. In a cluster, the relay it asks
/// for a room may send it to the relay that holds the room; the client follows on its own, so the
/// caller sees one join that succeeds or fails as usual (and `Settings()` names the new relay). Nothing
/// happens between calls: `Service()` (once per frame) reads what arrived, runs the callbacks and sends what
/// is queued.
class RelayClient {
public:
    RelayClient();
    ~RelayClient();
    RelayClient(const RelayClient&) = delete;
    RelayClient& operator=(const RelayClient&) = delete;

    RelayCallbacks Callbacks;

    /// Starts connecting; false when it cannot even start (bad address, already connected).
    bool Connect(const RelaySettings& settings);
    /// Leaves the room and closes the connection; `OnDisconnected(None)` follows.
    void Disconnect();
    /// Gives the connection up at once, without a goodbye, as a link the relay has already dropped
    /// (this process stood still longer than the link lasts): `OnDisconnected(Timeout)` follows
    /// within the call, and what the room held is forgotten. A new connection takes the seat back.
    void DropLink();
    /// Reads, dispatches and sends. Waits at most `waitMs` for the first thing to arrive.
    void Service(int waitMs = 0);
    /// Sends what is queued and reads nothing: the requests of several clients leave in a known
    /// order, before any of them can hear an answer.
    void Flush();

    ClientState State() const { return _state; }
    bool IsConnected() const {
        return _state != ClientState::Disconnected && _state != ClientState::Connecting;
    }
    /// Connected, accepted, and able to send operations (in a room or not).
    bool IsConnectedAndReady() const {
        return _state == ClientState::ConnectedToMaster || _state == ClientState::Joined;
    }
    bool InRoom() const { return _state == ClientState::Joined; }
    const RoomInfo* CurrentRoom() const { return _room ? &*_room : nullptr; }
    int LocalActorNumber() const { return _actor; }
    const std::string& UserId() const { return _settings.UserId; }
    /// The settings of the last connection.
    const RelaySettings& Settings() const { return _settings; }
    bool IsMasterClient() const { return _room && _room->MasterClientId == _actor; }

    /// The shared clock in seconds; 0 until the first clock answer arrived.
    double ServerTime() const;
    /// The smoothed round trip to the relay in milliseconds; 0 until measured.
    int RoundTripTime() const { return _rttMs; }

    bool JoinRandomRoom();
    bool CreateRoom(const std::string& name, const Wire::RoomOptions& options,
                    const nlohmann::json& properties = nlohmann::json::object());
    bool JoinRoom(const std::string& name);
    /// Joins the private room that waits under `code`; a refusal comes as `OnJoinRoomFailed`
    /// (`GameDoesNotExist`: no room waits under it; `LimitExceeded`: too many wrong codes).
    bool JoinByCode(const std::string& code);
    bool LeaveRoom();
    /// Merges `properties` into the room's (null removes a key). The local copy changes at once,
    /// and keeps this client's values until the relay has confirmed them.
    bool SetRoomProperties(const nlohmann::json& properties);
    bool SetRoomOpen(bool open);
    bool SetRoomVisible(bool visible);
    bool SetExpectedUsers(const std::vector<std::string>& users);
    /// Raises an event in the room. One for the room's cache is numbered and kept here until the
    /// relay confirms that it has kept it: one sent into a link that was already dead, or to a
    /// relay that stopped before keeping it, is sent again when the client is back in the same
    /// room (the relay takes a repeat as the same event); while out of that room such an event
    /// waits for the return. The receiver hears each numbered event once, even when the relay
    /// hands it over again after a restart.
    bool RaiseEvent(std::uint8_t code, const nlohmann::json& content,
                    Wire::EventCaching caching = Wire::EventCaching::DoNotCache,
                    Wire::Receivers to = Wire::Receivers::Others);
    /// Cached events raised here that the relay has not confirmed yet.
    std::size_t UnconfirmedEvents() const { return _unconfirmed.size(); }
    /// Numbered events the relay handed over again that were not told again.
    std::size_t EventsHeardAgain() const { return _heardAgain; }
    /// Calls `method` of the view on the other players; with `expected` room properties, the relay
    /// passes the call on only while the room still has those values.
    bool RemoteCall(std::int32_t viewId, const std::string& method, const nlohmann::json& args,
                    const nlohmann::json& expected = nlohmann::json::object());
    /// Tells the relay this device's result of the match in the room (for the server's record).
    bool ReportResult(const Wire::ReportResult& result);
    bool RequestOwnership(std::int32_t viewId);
    bool TransferOwnership(std::int32_t viewId, int newOwner);
    /// The actor that owns the view, 0 when nobody does (the master client controls it then).
    int OwnerOf(std::int32_t viewId) const;
    /// Whether this client may stream the view: it owns it, or nobody does and it is the master.
    bool IsMine(std::int32_t viewId) const;
    /// Queues one state of a view; the states queued since the last `Service()` leave together at
    /// the end of the next one, each stamped with the shared clock of its own call.
    bool SendState(std::int32_t viewId, std::vector<std::uint8_t> data);
    /// The same, stamped with `timestamp` (the shared clock as the caller reads it).
    bool SendState(std::int32_t viewId, std::vector<std::uint8_t> data, double timestamp);

private:
    bool SendRequest(const Wire::Request& request);
    void OnControl(const std::uint8_t* data, std::size_t size);
    void OnStates(const std::uint8_t* data, std::size_t size);
    void OnPong(const std::uint8_t* data, std::size_t size);
    void SendPing();
    void FlushStates();
    void Closed(DisconnectCause cause);
    /// Leaves this relay quietly and connects to `host`:`port` to join `room` there.
    void FollowRedirect(const std::string& host, std::uint16_t port, const std::string& room, bool fromRandom,
                        const std::string& code);
    void ApplyProperties(const nlohmann::json& changed, bool fromSelf);
    /// Entering room `name` in which the relay kept this client's events up to `kept`: the
    /// events of another room are forgotten, those kept are confirmed.
    void EnterEvents(const std::string& name, std::uint64_t kept);
    /// Forgets every event waiting for confirmation (the room was left on purpose).
    void ForgetEvents();
    /// A numbered event from `sender`: false when it was heard before.
    bool FirstHearing(int sender, std::uint64_t number);
    Player PlayerOf(int actor) const;
    double LocalSeconds() const;

    RelaySettings _settings;
    _ENetHost* _host = nullptr;
    _ENetPeer* _peer = nullptr;
    ClientState _state = ClientState::Disconnected;
    bool _everConnected = false;
    bool _disconnectAsked = false;
    /// Set while the client moves to the relay that holds the room it asked for: the room to join
    /// there, and whether a random join sent it (a refusal there reads as "no random match").
    std::string _redirectRoom;
    bool _redirectFromRandom = false;
    std::string _redirectCode;   ///< the code to join by there, when the join was by code
    bool _joiningRandom = false; ///< the join under way is a random one
    std::optional<RoomInfo> _room;
    int _actor = 0;
    std::map<std::string, int> _pendingProperties;
    std::map<std::int32_t, std::uint32_t> _sequences;
    std::map<std::pair<int, std::int32_t>, std::uint32_t> _lastSeen;
    std::vector<Wire::StateRecord> _outgoing;

    /// The cached events raised in room `_eventRoom` that the relay has not confirmed, in order.
    std::string _eventRoom;
    std::vector<Wire::RaiseEvent> _unconfirmed;
    std::uint64_t _lastEventNumber = 0;
    /// While the callbacks of a join run, new events wait behind those sent again.
    bool _holdEvents = false;
    /// The highest event number heard from each actor of room `_heardRoom`.
    std::string _heardRoom;
    std::map<int, std::uint64_t> _heard;
    std::size_t _heardAgain = 0;

    std::chrono::steady_clock::time_point _epoch;
    double _lastPing = -1e9;
    int _pingsSent = 0;
    bool _synced = false;
    double _offset = 0;
    double _bestRtt = 1e9;
    double _bestRttAt = 0;
    int _rttMs = 0;
    double _rttSmooth = 0;
};

} // namespace Zolt::Online
