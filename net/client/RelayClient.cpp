/*
 * Runs a client's single ENet connection to a relay and keeps a local copy of the room it is in.
 * Requests set the client state and go out on a reliable control channel; the answers arrive later
 * in Service(), which hands each packet to the control, state or clock handler by its channel. The
 * control handler updates the state and the room first and runs the caller's callback afterwards,
 * so callbacks see the new situation. View states are queued and leave in batches at the end of
 * Service(), while pings on a third channel measure the offset to the relay's clock. Cached events
 * are numbered and outlive a lost connection, so that they can be sent again on return to the same
 * room.
 */
#include "net/client/RelayClient.h"

#include "net/wire/Control.h"
#include "net/wire/Fields.h"

#include <enet/enet.h>

#include <algorithm>
#include <mutex>

namespace Zolt::Online {

namespace {

using Json = nlohmann::json;
using Wire::BoolField;
using Wire::FindField;
using Wire::IntField;
using Wire::Notice;
using Wire::StringField;

/// ENet's global set-up, once per process, before the first host.
void InitialiseEnet() {
    // The flag is shared by all clients of the process, so a second client, even one made on
    // another thread, waits for or skips the set-up. The matching clean-up is registered only when
    // the set-up succeeded.
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() == 0) std::atexit(enet_deinitialize);
    });
}

// Turns the number that came with ENet's disconnect event into a cause for the caller. ENet
// reports a connection lost through silence without a reason of the relay's, so None reads as
// Timeout here; numbers this client does not know become Other.
DisconnectCause CauseOf(std::uint32_t reason) {
    switch (static_cast<Wire::DisconnectReason>(reason)) {
    case Wire::DisconnectReason::AuthenticationFailed:
        return DisconnectCause::AuthenticationFailed;
    case Wire::DisconnectReason::AuthenticationTimeout:
        return DisconnectCause::AuthenticationTimeout;
    case Wire::DisconnectReason::NotAuthenticated:
        return DisconnectCause::NotAuthenticated;
    case Wire::DisconnectReason::ServerFull:
        return DisconnectCause::ServerFull;
    case Wire::DisconnectReason::ServerStopping:
        return DisconnectCause::ServerStopping;
    case Wire::DisconnectReason::None:
        return DisconnectCause::Timeout;
    default:
        return DisconnectCause::Other;
    }
}

// An absent value becomes 0, which this class also uses for "no actor" and "no owner".
int ToInt(std::optional<std::int64_t> v) {
    return static_cast<int>(v.value_or(0));
}

// The last value, IsLocal, stays false here because the entry does not say whose client is reading
// it; the JoinedRoom case sets it by comparing with _actor.
Player ReadPlayer(const Json& p) {
    return Player{ToInt(IntField(p, "a", 0, 1 << 30)), StringField(p, "u").value_or(""),
                  BoolField(p, "in").value_or(false), false};
}

/// Events waiting for the relay's confirmation, at most (the oldest give way).
constexpr std::size_t MaxUnconfirmedEvents = 1000;

/// Sequence numbers wrap; `a` is newer than `b` when it is ahead by less than half the range.
bool Newer(std::uint32_t a, std::uint32_t b) {
    // The subtraction wraps and the signed reading gives the direction: 2 against 4294967295 gives
    // 3, so 2 is newer; 4 against 6 gives -2, so it is older. Equal numbers give 0, so a duplicate
    // is not newer.
    return static_cast<std::int32_t>(a - b) > 0;
}

} // namespace

// Inactive players keep their entry in the map, so the size of Players can be larger than this
// count.
int RoomInfo::PlayerCount() const {
    return static_cast<int>(
        std::count_if(Players.begin(), Players.end(), [](const auto& e) { return !e.second.IsInactive; }));
}

// ENet must be set up before Connect() resolves an address or creates a host. The epoch is the
// zero point of LocalSeconds() for the whole life of the client, across reconnections.
RelayClient::RelayClient() : _epoch(std::chrono::steady_clock::now()) {
    InitialiseEnet();
}

RelayClient::~RelayClient() {
    // A client that goes away tells the relay at once, without waiting for its answer, so that its
    // room does not hold it until the relay's time-out (a searcher would join the room and wait for
    // a player who is gone). What is still queued is sent first, an asked-for disconnect included.
    if (_peer) {
        enet_host_flush(_host);
        enet_peer_disconnect_now(_peer, 0);
    }
    // The peer belongs to the host and goes with it, so this comes last. OnDisconnected is not
    // called from the destructor.
    if (_host) enet_host_destroy(_host);
}

// The steady clock does not jump when the system time is changed, so round trips and the offset
// stay meaningful.
double RelayClient::LocalSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _epoch).count();
}

// With 12.0 s on the local clock and an offset of 100.5, the shared clock reads 112.5.
double RelayClient::ServerTime() const {
    return _synced ? LocalSeconds() + _offset : 0.0;
}

// Works only from Disconnected. Failures up to the creation of the peer return false and leave the
// state as it was, with no callback; later failures come through OnDisconnected. Resolving a host
// name can block the caller.
bool RelayClient::Connect(const RelaySettings& settings) {
    if (_state != ClientState::Disconnected) return false;
    ENetAddress address{};
    if (enet_address_set_host(&address, settings.Host.c_str()) != 0) return false;
    address.port = settings.Port;
    // The host is created by the first successful Connect() and reused by later ones until the
    // destructor. It has a single peer slot, so an old peer must be reset or closed before a new
    // connection can start.
    if (!_host) {
        ENetAddress local{};
        if (!settings.LocalHost.empty() && enet_address_set_host_ip(&local, settings.LocalHost.c_str()) != 0)
            return false;
        _host = enet_host_create(settings.LocalHost.empty() ? nullptr : &local, 1, Wire::ChannelCount, 0, 0);
        if (!_host) return false;
    }
    _peer = enet_host_connect(_host, &address, Wire::ChannelCount, 0);
    if (!_peer) return false;
    // The 0 keeps ENet's own limit for retries. With TimeoutMs at 5000, the peer can be given up
    // after 2500 ms once that limit is reached, and at the latest after 5000 ms without an
    // acknowledgement.
    enet_peer_timeout(_peer, 0, settings.TimeoutMs / 2, settings.TimeoutMs);
    // The shared clock of the same relay reads on from the last connection's measure until the
    // new one has its own (a returning device shows the match's clock at once, never 0); another
    // relay's clock is measured anew.
    if (settings.Host != _settings.Host || settings.Port != _settings.Port) _synced = false;
    _settings = settings;
    _state = ClientState::Connecting;
    // Until the connect event sets this flag, a disconnect event is reported as ConnectFailed,
    // whatever reason it carries.
    _everConnected = false;
    _disconnectAsked = false;
    _pingsSent = 0;
    // The huge value lets the first answer of the new connection replace the offset, even when
    // _synced was carried over from the last one.
    _bestRtt = 1e9;
    _rttMs = 0;
    _rttSmooth = 0;
    return true;
}

// Ends the connection in one of two ways. While still connecting, the peer is reset, which raises
// no ENet event, so Closed() runs at once and OnDisconnected is called within this call. Otherwise
// ENet first delivers what is queued, and Closed() runs when the disconnect event reaches
// Service().
void RelayClient::Disconnect() {
    if (!_peer || _state == ClientState::Disconnected) return;
    _disconnectAsked = true;
    if (_state == ClientState::Connecting) {
        enet_peer_reset(_peer);
        _peer = nullptr;
        Closed(DisconnectCause::None);
        return;
    }
    _state = ClientState::Disconnecting;
    enet_peer_disconnect_later(_peer, 0);
}

// Resetting the peer tells the relay nothing and raises no event, so Closed() has to be called
// here. The host stays for the next Connect().
void RelayClient::DropLink() {
    if (!_peer || _state == ClientState::Disconnected) return;
    enet_peer_reset(_peer);
    Closed(DisconnectCause::Timeout);
}

// The common end of a connection. It clears what belongs to the link and the room, but keeps
// _unconfirmed, _eventRoom, the heard event numbers, the state sequences and the clock offset,
// which a return to the same room relies on. The callback comes last, when the state is already
// Disconnected, so it may call Connect() itself.
void RelayClient::Closed(DisconnectCause cause) {
    bool wasInRoom = _room.has_value();
    _redirectRoom.clear();
    _redirectCode.clear();
    _state = ClientState::Disconnected;
    _peer = nullptr;
    _room.reset();
    _actor = 0;
    _outgoing.clear();
    _pendingProperties.clear();
    _lastSeen.clear();
    (void)wasInRoom;
    if (Callbacks.OnDisconnected) Callbacks.OnDisconnected(cause);
}

// Swaps the peer for one to another relay while the caller's join is still under way. The room and
// code are stored until that relay accepts the token; the Authenticated case then sends the join.
// No OnDisconnected is raised for the relay left behind.
void RelayClient::FollowRedirect(const std::string& host, std::uint16_t port, const std::string& room,
                                 bool fromRandom, const std::string& code) {
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) return;
    address.port = port;
    // The relay answered in order: nothing else of this connection is still wanted.
    enet_peer_disconnect_now(_peer, 0);
    // The host has one peer slot, and the immediate disconnect above has just freed it without
    // raising an event.
    _peer = enet_host_connect(_host, &address, Wire::ChannelCount, 0);
    if (!_peer) return Closed(DisconnectCause::ConnectFailed);
    enet_peer_timeout(_peer, 0, _settings.TimeoutMs / 2, _settings.TimeoutMs);
    _settings.Host = host;
    _settings.Port = port;
    _redirectRoom = room;
    _redirectFromRandom = fromRandom;
    _redirectCode = code;
    _state = ClientState::Connecting;
    _everConnected = false;
    // The other relay has its own clock, so ServerTime() reads 0 until that relay's first answer
    // sets a new offset.
    _synced = false;
    _pingsSent = 0;
}

// The order matters: callbacks run while events are read, then a due ping and the queued states
// are added, and the flush sends them all. States queued by a callback therefore leave within the
// same call.
void RelayClient::Service(int waitMs) {
    if (!_host) return;
    ENetEvent event;
    // Only this first call may wait; a negative waitMs counts as 0. An error gives a negative
    // result, which skips the loop but not the sending below.
    int got = enet_host_service(_host, &event, static_cast<enet_uint32>(std::max(0, waitMs)));
    while (got > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            _everConnected = true;
            _state = ClientState::Authenticating;
            SendRequest(Wire::Authenticate{_settings.UserId, _settings.Token, _settings.AppVersion});
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            // The checks go from strongest to weakest: a connection that was never made, then a
            // disconnect this client asked for, and only then the reason sent with the event.
            DisconnectCause cause = !_everConnected    ? DisconnectCause::ConnectFailed
                                    : _disconnectAsked ? DisconnectCause::None
                                                       : CauseOf(event.data);
            Closed(cause);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            if (event.channelID == Wire::ControlChannel)
                OnControl(event.packet->data, event.packet->dataLength);
            else if (event.channelID == Wire::StreamChannel)
                OnStates(event.packet->data, event.packet->dataLength);
            else if (event.channelID == Wire::ClockChannel)
                OnPong(event.packet->data, event.packet->dataLength);
            // ENet hands a received packet over to the receiver, so it must be freed here, and
            // only after the handler has read its bytes.
            enet_packet_destroy(event.packet);
            break;
        default:
            break;
        }
        if (!_host) return;
        // Takes the next event already at hand without waiting, so waitMs is not spent again for
        // each one.
        got = enet_host_check_events(_host, &event);
    }
    // _lastPing starts far in the past, so the interval counts as over on a new client. No
    // interval pings go out while a join, a leave or the authentication is under way.
    if (IsConnectedAndReady() && LocalSeconds() - _lastPing >= _settings.PingIntervalSeconds) SendPing();
    FlushStates();
    enet_host_flush(_host);
}

void RelayClient::Flush() {
    if (_host) enet_host_flush(_host);
}

// Requests share one reliable channel, so they reach the relay in the order of the calls. True
// means that ENet took the packet, not that the relay accepted the request; its answer comes as a
// notice to OnControl().
bool RelayClient::SendRequest(const Wire::Request& request) {
    if (!_peer) return false;
    auto bytes = Wire::Encode(request);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet once the send succeeds; after a failure it is still the caller's and
    // must be freed here.
    if (enet_peer_send(_peer, Wire::ControlChannel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

// The ping carries the local time, which the answer brings back as ClientTime. It is sent
// unreliably, so a lost one is simply replaced by a later ping with a fresh time.
void RelayClient::SendPing() {
    _lastPing = LocalSeconds();
    auto bytes = Wire::EncodePing(_lastPing);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED);
    if (enet_peer_send(_peer, Wire::ClockChannel, packet) != 0) enet_packet_destroy(packet);
    ++_pingsSent;
}

// Measures the offset on the assumption that both directions take equally long. A ping sent at
// 10.00 and answered at 10.08 with server time 500.00 gives a round trip of 0.08 and an offset of
// 500.00 + 0.04 - 10.08 = 489.96, so the shared clock reads 500.04 at that moment.
void RelayClient::OnPong(const std::uint8_t* data, std::size_t size) {
    auto pong = Wire::DecodePong({data, size});
    if (!pong) return;
    double now = LocalSeconds();
    double rtt = now - pong->ClientTime;
    // A negative round trip or one above ten seconds says nothing useful about the offset, so the
    // answer is dropped.
    if (rtt < 0 || rtt > 10) return;
    // The answer with the shortest round trip tells the offset best; an old best is replaced after
    // a while so that the two clocks cannot drift apart unseen.
    if (!_synced || rtt <= _bestRtt * 1.25 + 0.0005 || now - _bestRttAt > 10) {
        _offset = pong->ServerTime + rtt / 2 - now;
        _bestRtt = rtt;
        _bestRttAt = now;
        _synced = true;
    }
    // The first measure is taken whole, later ones count for a fifth: 0.100 followed by 0.050
    // gives 0.090, shown as 90 ms. The result is kept at 1 or more because 0 means "not measured".
    _rttSmooth = _rttSmooth == 0 ? rtt : _rttSmooth * 0.8 + rtt * 0.2;
    _rttMs = std::max(1, static_cast<int>(_rttSmooth * 1000 + 0.5));
    // A few quick answers at the start make the clock good before the first match.
    if (_pingsSent < 5) SendPing();
}

// Returns a copy, so the caller may change or erase the room's entry afterwards. An actor that is
// not in the map still gives a usable Player with its number and an empty user id.
Player RelayClient::PlayerOf(int actor) const {
    if (_room) {
        auto it = _room->Players.find(actor);
        if (it != _room->Players.end()) return it->second;
    }
    return Player{actor, "", false, actor == _actor};
}

// Merges a change told by the relay, but leaves out keys for which this client has sets under way.
// After setting a key to 1 and then 2, its count is 2: another player's 9 is skipped, the
// confirmation of 1 lowers the count to 1, and that of 2 removes it, with the local value 2
// untouched throughout.
void RelayClient::ApplyProperties(const Json& changed, bool fromSelf) {
    if (!_room || !changed.is_object()) return;
    for (const auto& [key, value] : changed.items()) {
        auto pending = _pendingProperties.find(key);
        if (pending != _pendingProperties.end()) {
            // This client's own later value is still on its way: it wins over what came before it.
            if (fromSelf && --pending->second == 0) _pendingProperties.erase(pending);
            continue;
        }
        if (value.is_null())
            _room->CustomProperties.erase(key);
        else
            _room->CustomProperties[key] = value;
    }
}

// Decodes one notice, brings the state and room up to date and tells the caller. Messages that
// cannot be decoded and codes without a case are ignored. The body b lives in message, so
// references into it hold only during this call.
void RelayClient::OnControl(const std::uint8_t* data, std::size_t size) {
    auto message = Wire::DecodeControl({data, size}, 1 << 24);
    if (!message) return;
    const Json& b = message->Body;
    switch (static_cast<Notice>(message->Code)) {
    case Notice::Authenticated:
        _state = ClientState::ConnectedToMaster;
        SendPing();
        if (!_redirectRoom.empty()) {
            // Arrived at the relay of the room: the join goes on here, unseen by the caller.
            _state = ClientState::Joining;
            // A code given by the redirect takes precedence over the room name. Both stay stored
            // until the join succeeds or fails, because a refusal has to be traced back to the
            // kind of join the caller made.
            if (!_redirectCode.empty())
                SendRequest(Wire::JoinByCode{_redirectCode});
            else
                SendRequest(Wire::JoinRoom{_redirectRoom});
            break;
        }
        if (Callbacks.OnConnectedToMaster) Callbacks.OnConnectedToMaster();
        break;
    case Notice::Redirect: {
        auto host = StringField(b, "h");
        auto port = IntField(b, "p", 1, 65535);
        auto room = StringField(b, "n");
        // A redirect counts only as the answer to a join under way, and only with a host, a port
        // and a room name.
        if (_state != ClientState::Joining || !host || !port || !room || room->empty()) break;
        FollowRedirect(*host, static_cast<std::uint16_t>(*port), *room, _joiningRandom,
                       StringField(b, "k").value_or(""));
        break;
    }
    case Notice::OperationFailed: {
        auto op = static_cast<Wire::Op>(IntField(b, "o", 0, 255).value_or(0));
        int code = ToInt(IntField(b, "c", -100000, 100000));
        std::string text = StringField(b, "m").value_or("");
        // This must be read before the redirect is cleared below. A random join that was
        // redirected is sent as a JoinRoom, so its refusal arrives under that operation and is
        // turned back here to reach OnJoinRandomFailed.
        if (op == Wire::Op::JoinRoom && !_redirectRoom.empty() && _redirectFromRandom)
            op = Wire::Op::JoinRandomRoom; // the room found for a random join filled up meanwhile
        _redirectRoom.clear();
        _redirectCode.clear();
        if (op == Wire::Op::JoinByCode) op = Wire::Op::JoinRoom;
        if (op == Wire::Op::CreateRoom || op == Wire::Op::JoinRoom || op == Wire::Op::JoinRandomRoom) {
            if (_state == ClientState::Joining) _state = ClientState::ConnectedToMaster;
            auto& callback = op == Wire::Op::CreateRoom ? Callbacks.OnCreateRoomFailed
                             : op == Wire::Op::JoinRoom ? Callbacks.OnJoinRoomFailed
                                                        : Callbacks.OnJoinRandomFailed;
            if (callback) callback(code, text);
            break;
        }
        // A refused change gets no confirmation, so a count left standing would keep shutting out
        // the relay's later values for that key.
        if (op == Wire::Op::SetProperties) _pendingProperties.clear();
        if (Callbacks.OnOperationFailed) Callbacks.OnOperationFailed(op, code, text);
        break;
    }
    case Notice::JoinedRoom: {
        RoomInfo room;
        room.Name = StringField(b, "n").value_or("");
        room.MaxPlayers = ToInt(IntField(b, "max", 0, 255));
        room.IsOpen = BoolField(b, "open").value_or(true);
        room.IsVisible = BoolField(b, "vis").value_or(true);
        room.PublishUserId = BoolField(b, "pub").value_or(true);
        room.PlayerTtlMs = IntField(b, "pttl").value_or(0);
        room.EmptyRoomTtlMs = IntField(b, "ettl").value_or(0);
        room.ExpectedUsers = Wire::StringListField(b, "exp", 1000, 1000).value_or(std::vector<std::string>{});
        room.IsPrivate = BoolField(b, "pri").value_or(false);
        room.Code = StringField(b, "code").value_or("");
        room.MasterClientId = ToInt(IntField(b, "master", 0, 1 << 30));
        // Read before the player list, since each entry is marked as local by comparison with this
        // number.
        _actor = ToInt(IntField(b, "me", 0, 1 << 30));
        if (const Json* players = FindField(b, "players"); players && players->is_array())
            for (const Json& p : *players) {
                Player player = ReadPlayer(p);
                player.IsLocal = player.ActorNumber == _actor;
                room.Players[player.ActorNumber] = player;
            }
        if (const Json* props = FindField(b, "p"); props && props->is_object())
            room.CustomProperties = *props;
        // Each owner entry is a pair of view id and actor, such as [12, 3]; entries of any other
        // shape are skipped.
        if (const Json* owners = FindField(b, "own"); owners && owners->is_array())
            for (const Json& pair : *owners)
                if (pair.is_array() && pair.size() == 2 && pair[0].is_number_integer() &&
                    pair[1].is_number_integer())
                    room.Owners[pair[0].get<std::int32_t>()] = pair[1].get<int>();
        // Copied because the next line moves the room away, and EnterEvents() still needs the
        // name.
        std::string name = room.Name;
        _room = std::move(room);
        _redirectRoom.clear();
        _redirectCode.clear();
        _pendingProperties.clear();
        // Sequences are remembered by actor number, and in another room the same number can be a
        // different player whose states would otherwise be dropped as old.
        _lastSeen.clear();
        _state = ClientState::Joined;
        EnterEvents(name,
                    static_cast<std::uint64_t>(
                        IntField(b, "ei", 0, static_cast<std::int64_t>(Wire::MaxEventNumber)).value_or(0)));
        bool created = BoolField(b, "new").value_or(false);
        // What the callbacks raise goes behind the events sent again, and what they set in the
        // room (a turn that the room lost) before them.
        _holdEvents = true;
        if (created && Callbacks.OnCreatedRoom) Callbacks.OnCreatedRoom();
        if (Callbacks.OnJoinedRoom) Callbacks.OnJoinedRoom();
        _holdEvents = false;
        // Checked again because a callback may have left the room or closed the link. The list now
        // holds the old events followed by those the callbacks raised, so all go out once here, in
        // the order of their numbers.
        if (InRoom() && _room->Name == _eventRoom)
            for (const Wire::RaiseEvent& e : _unconfirmed)
                SendRequest(e);
        break;
    }
    case Notice::EventsKept: {
        auto upTo = IntField(b, "i", 1, static_cast<std::int64_t>(Wire::MaxEventNumber));
        if (!upTo || !_room || _room->Name != _eventRoom) break;
        // One confirmation covers all numbers up to its own: with 4, 5 and 6 waiting, a 5 leaves
        // only 6.
        std::erase_if(_unconfirmed, [&](const Wire::RaiseEvent& e) {
            return e.Number <= static_cast<std::uint64_t>(*upTo);
        });
        break;
    }
    case Notice::LeftRoom:
        ForgetEvents();
        _room.reset();
        _actor = 0;
        _outgoing.clear();
        // Other states are kept, so a disconnect already under way is not turned back into a ready
        // connection.
        if (_state == ClientState::Joined || _state == ClientState::Leaving)
            _state = ClientState::ConnectedToMaster;
        if (Callbacks.OnLeftRoom) Callbacks.OnLeftRoom();
        break;
    case Notice::PlayerEntered: {
        if (!_room) break;
        const Json* p = FindField(b, "p");
        if (!p) break;
        Player player = ReadPlayer(*p);
        player.IsInactive = false;
        // Replaces an existing entry, so a player who returns under the same actor number is
        // active again.
        _room->Players[player.ActorNumber] = player;
        if (Callbacks.OnPlayerEntered) Callbacks.OnPlayerEntered(player);
        break;
    }
    case Notice::PlayerLeft: {
        if (!_room) break;
        int actor = ToInt(IntField(b, "a", 0, 1 << 30));
        // The copy is taken before the entry can be erased, so the callback still learns the user
        // id. A player who only dropped stays in the map as inactive.
        Player player = PlayerOf(actor);
        player.IsInactive = BoolField(b, "in").value_or(false);
        if (player.IsInactive)
            _room->Players[actor] = player;
        else
            _room->Players.erase(actor);
        if (Callbacks.OnPlayerLeft) Callbacks.OnPlayerLeft(player);
        break;
    }
    case Notice::MasterClientSwitched:
        if (!_room) break;
        _room->MasterClientId = ToInt(IntField(b, "a", 0, 1 << 30));
        if (Callbacks.OnMasterClientSwitched)
            Callbacks.OnMasterClientSwitched(PlayerOf(_room->MasterClientId));
        break;
    case Notice::PropertiesChanged: {
        const Json* changed = FindField(b, "p");
        if (!_room || !changed) break;
        ApplyProperties(*changed, ToInt(IntField(b, "s", 0, 1 << 30)) == _actor);
        // The callback gets the relay's change whole, including keys held back because this
        // client's own value is still under way; the room's CustomProperties has the value in
        // force.
        if (Callbacks.OnRoomPropertiesChanged) Callbacks.OnRoomPropertiesChanged(*changed);
        break;
    }
    case Notice::RoomStateChanged:
        if (!_room) break;
        // The notice may carry only some of these fields; the missing ones keep their present
        // value.
        _room->IsOpen = BoolField(b, "open").value_or(_room->IsOpen);
        _room->IsVisible = BoolField(b, "vis").value_or(_room->IsVisible);
        if (auto exp = Wire::StringListField(b, "exp", 1000, 1000)) _room->ExpectedUsers = *exp;
        if (Callbacks.OnRoomStateChanged) Callbacks.OnRoomStateChanged();
        break;
    case Notice::Event: {
        const Json* content = FindField(b, "d");
        int sender = ToInt(IntField(b, "s", 0, 1 << 30));
        if (auto number = IntField(b, "i", 1, static_cast<std::int64_t>(Wire::MaxEventNumber));
            number && _room) {
            // Had: it leaves the room's cache. Heard before (handed over again by a relay that
            // came back with an older cache): not told again.
            auto n = static_cast<std::uint64_t>(*number);
            // Acknowledged before the check for a repeat, so the relay gets its answer for an
            // event handed over again too; only the callback is skipped. Events without a number
            // pass straight to the callback.
            SendRequest(Wire::EventsReceived{sender, n});
            if (!FirstHearing(sender, n)) break;
        }
        if (Callbacks.OnEvent)
            Callbacks.OnEvent(static_cast<std::uint8_t>(IntField(b, "c", 0, 255).value_or(0)),
                              content ? *content : Json(), ToInt(IntField(b, "s", 0, 1 << 30)));
        break;
    }
    case Notice::RemoteCall: {
        const Json* args = FindField(b, "a");
        if (Callbacks.OnRemoteCall)
            Callbacks.OnRemoteCall(static_cast<std::int32_t>(IntField(b, "v", 0, INT32_MAX).value_or(0)),
                                   StringField(b, "m").value_or(""), args ? *args : Json::array(),
                                   ToInt(IntField(b, "s", 0, 1 << 30)));
        break;
    }
    case Notice::OwnershipRequest:
        if (Callbacks.OnOwnershipRequest)
            Callbacks.OnOwnershipRequest(
                static_cast<std::int32_t>(IntField(b, "v", 0, INT32_MAX).value_or(0)),
                ToInt(IntField(b, "s", 0, 1 << 30)));
        break;
    case Notice::OwnershipChanged: {
        auto view = static_cast<std::int32_t>(IntField(b, "v", 0, INT32_MAX).value_or(0));
        int owner = ToInt(IntField(b, "n", 0, 1 << 30));
        int old = ToInt(IntField(b, "o", 0, 1 << 30));
        if (_room) {
            // Owner 0 means that nobody owns the view. Removing the entry makes IsMine() fall back
            // to the master client.
            if (owner == 0)
                _room->Owners.erase(view);
            else
                _room->Owners[view] = owner;
        }
        if (Callbacks.OnOwnershipChanged) Callbacks.OnOwnershipChanged(view, owner, old);
        break;
    }
    }
}

// Passes on only states newer than the last one of the same actor and view. After sequence 7,
// another 7 or a late 6 is dropped, while 9 is accepted although 8 was lost. The first state of a
// view is accepted whatever its number.
void RelayClient::OnStates(const std::uint8_t* data, std::size_t size) {
    auto forwarded = Wire::DecodeForwardedStates({data, size});
    if (!forwarded || !_room) return;
    for (Wire::StateRecord& s : forwarded->States) {
        auto key = std::make_pair(forwarded->Actor, s.ViewId);
        auto last = _lastSeen.find(key);
        if (last != _lastSeen.end() && !Newer(s.Sequence, last->second)) continue;
        _lastSeen[key] = s.Sequence;
        if (Callbacks.OnState)
            Callbacks.OnState(
                StateMessage{forwarded->Actor, s.ViewId, s.Sequence, s.Timestamp, std::move(s.Data)});
    }
}

void RelayClient::FlushStates() {
    if (_outgoing.empty()) return;
    // States queued for a room the client is no longer in are dropped, so they cannot reach the
    // next one.
    if (!InRoom() || !_peer) {
        _outgoing.clear();
        return;
    }
    // Batches fit one datagram where they can; larger states travel on their own.
    std::size_t begin = 0;
    // Counts 2 bytes for the batch and 18 plus the data for each state, up to 1100. With 400 bytes
    // of data each, two states make 838 and a third would make 1256, so it starts the next batch.
    // The first state is taken whatever its size, so each round moves on.
    while (begin < _outgoing.size()) {
        std::size_t end = begin, bytes = 2;
        while (end < _outgoing.size() && end - begin < Wire::MaxStatesPerBatch &&
               (end == begin || bytes + 18 + _outgoing[end].Data.size() <= 1100)) {
            bytes += 18 + _outgoing[end].Data.size();
            ++end;
        }
        auto packetBytes = Wire::EncodeStateBatch({_outgoing.data() + begin, end - begin});
        // Without the reliable flag a lost batch is not sent again; a newer state of the view
        // replaces it.
        ENetPacket* packet = enet_packet_create(packetBytes.data(), packetBytes.size(), 0);
        if (enet_peer_send(_peer, Wire::StreamChannel, packet) != 0) enet_packet_destroy(packet);
        begin = end;
    }
    _outgoing.clear();
}

// Like the other joins, it needs ConnectedToMaster and moves to Joining at once, so a second join
// is refused until the first is answered. The random flag is kept for a redirect, which passes it
// on.
bool RelayClient::JoinRandomRoom() {
    if (_state != ClientState::ConnectedToMaster) return false;
    _state = ClientState::Joining;
    _joiningRandom = true;
    return SendRequest(Wire::JoinRandomRoom{});
}

bool RelayClient::CreateRoom(const std::string& name, const Wire::RoomOptions& options,
                             const Json& properties) {
    if (_state != ClientState::ConnectedToMaster) return false;
    _state = ClientState::Joining;
    return SendRequest(Wire::CreateRoom{name, options, properties.is_object() ? properties : Json::object()});
}

bool RelayClient::JoinRoom(const std::string& name) {
    if (_state != ClientState::ConnectedToMaster) return false;
    _state = ClientState::Joining;
    _joiningRandom = false;
    return SendRequest(Wire::JoinRoom{name});
}

bool RelayClient::JoinByCode(const std::string& code) {
    if (_state != ClientState::ConnectedToMaster) return false;
    _state = ClientState::Joining;
    _joiningRandom = false;
    return SendRequest(Wire::JoinByCode{code});
}

// InRoom() turns false at once, which stops further room requests, but the room data stays
// readable until the LeftRoom notice. Cached events still unconfirmed are given up here.
bool RelayClient::LeaveRoom() {
    if (_state != ClientState::Joined) return false;
    _state = ClientState::Leaving;
    ForgetEvents();
    return SendRequest(Wire::LeaveRoom{});
}

// Changes the local copy first, then counts one pending confirmation for each key, removals
// included, so that ApplyProperties() does not overwrite it with an older value.
bool RelayClient::SetRoomProperties(const Json& properties) {
    if (!InRoom() || !properties.is_object()) return false;
    for (const auto& [key, value] : properties.items()) {
        if (value.is_null())
            _room->CustomProperties.erase(key);
        else
            _room->CustomProperties[key] = value;
        ++_pendingProperties[key];
    }
    return SendRequest(Wire::SetProperties{properties});
}

bool RelayClient::SetRoomOpen(bool open) {
    if (!InRoom()) return false;
    _room->IsOpen = open;
    // Only the field to change is filled in. The local copy has already changed, before the
    // relay's answer.
    Wire::SetRoomState r;
    r.IsOpen = open;
    return SendRequest(r);
}

bool RelayClient::SetRoomVisible(bool visible) {
    if (!InRoom()) return false;
    _room->IsVisible = visible;
    Wire::SetRoomState r;
    r.IsVisible = visible;
    return SendRequest(r);
}

bool RelayClient::SetExpectedUsers(const std::vector<std::string>& users) {
    if (!InRoom()) return false;
    _room->ExpectedUsers = users;
    Wire::SetRoomState r;
    r.ExpectedUsers = users;
    return SendRequest(r);
}

// Uncached events need a room now and are sent once, without a number. Cached ones are numbered
// and stored first, and true then means that the event is stored, even if it has not been sent
// yet.
bool RelayClient::RaiseEvent(std::uint8_t code, const Json& content, Wire::EventCaching caching,
                             Wire::Receivers to) {
    if (caching != Wire::EventCaching::AddToRoomCache) {
        if (!InRoom()) return false;
        return SendRequest(Wire::RaiseEvent{code, content, caching, to});
    }
    // Out of the room it was in (a lost link, a relay that went away), the event waits for the
    // return to that room.
    if (InRoom() && _room->Name != _eventRoom) EnterEvents(_room->Name, 0);
    // No room is remembered before the first join or after leaving on purpose, so the event would
    // have nowhere to wait for.
    if (_eventRoom.empty()) return false;
    if (_unconfirmed.size() >= MaxUnconfirmedEvents) _unconfirmed.erase(_unconfirmed.begin());
    _unconfirmed.push_back(Wire::RaiseEvent{code, content, caching, to, ++_lastEventNumber});
    // Within the callbacks of a join the event is only stored; the JoinedRoom case sends it
    // afterwards with the rest of the list.
    if (InRoom() && !_holdEvents) SendRequest(_unconfirmed.back());
    return true;
}

void RelayClient::EnterEvents(const std::string& name, std::uint64_t kept) {
    if (name != _eventRoom) {
        _unconfirmed.clear();
        _eventRoom = name;
    }
    // Numbers up to kept have reached the relay and need no repeat. They also set the floor for
    // new ones: a restarted game at 0 with 40 kept goes on with 41, as receivers would take 1 to
    // 40 for repeats.
    std::erase_if(_unconfirmed, [&](const Wire::RaiseEvent& e) { return e.Number <= kept; });
    // A game started again goes on from the relay's numbers, so that its events are not repeats.
    _lastEventNumber = std::max(_lastEventNumber, kept);
    // This room is remembered apart from _eventRoom, which ForgetEvents() clears, so leaving and
    // rejoining the same room still recognises events heard before.
    if (name != _heardRoom) {
        _heard.clear();
        _heardRoom = name;
    }
}

// The number counter is kept, so later events do not reuse a number.
void RelayClient::ForgetEvents() {
    _unconfirmed.clear();
    _eventRoom.clear();
}

// A new sender starts at 0 and valid numbers start at 1, so its first event always passes. After
// 12, another 12 is a repeat and 13 is new. Only the highest number is stored, so this relies on
// each sender's events arriving in rising order.
bool RelayClient::FirstHearing(int sender, std::uint64_t number) {
    std::uint64_t& last = _heard[sender];
    if (number <= last) {
        ++_heardAgain;
        return false;
    }
    last = number;
    return true;
}

bool RelayClient::RemoteCall(std::int32_t viewId, const std::string& method, const Json& args,
                             const Json& expected) {
    if (!InRoom()) return false;
    // Arguments that are not an array are wrapped into one, so 5 becomes [5]. Expected values that
    // are not an object become an empty one, which sets no condition.
    return SendRequest(Wire::RemoteCall{viewId, method, args.is_array() ? args : Json::array({args}),
                                        expected.is_object() ? expected : Json::object()});
}

bool RelayClient::ReportResult(const Wire::ReportResult& result) {
    if (!InRoom()) return false;
    return SendRequest(result);
}

bool RelayClient::RequestOwnership(std::int32_t viewId) {
    if (!InRoom()) return false;
    return SendRequest(Wire::RequestOwnership{viewId});
}

// The local owner table is left alone here; it changes when the relay's OwnershipChanged notice
// arrives.
bool RelayClient::TransferOwnership(std::int32_t viewId, int newOwner) {
    if (!InRoom()) return false;
    return SendRequest(Wire::TransferOwnership{viewId, newOwner});
}

int RelayClient::OwnerOf(std::int32_t viewId) const {
    if (!_room) return 0;
    auto it = _room->Owners.find(viewId);
    return it == _room->Owners.end() ? 0 : it->second;
}

// An owner counts only while it is an active player of the room. If actor 3 owns the view but has
// dropped, the master client gets true until 3 is back, so the view is not left without control.
bool RelayClient::IsMine(std::int32_t viewId) const {
    if (!_room) return false;
    int owner = OwnerOf(viewId);
    if (owner != 0) {
        auto p = _room->Players.find(owner);
        if (p != _room->Players.end() && !p->second.IsInactive) return owner == _actor;
    }
    return _room->MasterClientId == _actor;
}

bool RelayClient::SendState(std::int32_t viewId, std::vector<std::uint8_t> data) {
    return SendState(viewId, std::move(data), ServerTime());
}

// Refuses the state outside a room, above the size limit or for a negative view id; otherwise it
// waits in the queue for FlushStates().
bool RelayClient::SendState(std::int32_t viewId, std::vector<std::uint8_t> data, double timestamp) {
    if (!InRoom() || data.size() > Wire::MaxStateDataBytes || viewId < 0) return false;
    Wire::StateRecord s;
    s.ViewId = viewId;
    // Counted for each view and not reset on a reconnection, so receivers that remember the last
    // number still see the next state as newer.
    s.Sequence = ++_sequences[viewId];
    s.Timestamp = timestamp;
    s.Data = std::move(data);
    _outgoing.push_back(std::move(s));
    return true;
}

} // namespace Zolt::Online
