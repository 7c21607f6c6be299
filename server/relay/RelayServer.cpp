/*
 * Runs the relay as one loop: Run calls Poll, which hands each ENet event to its handler and at
 * most every 50 ms lets Tick do the timed work. A client has to authenticate first; after that
 * OnControl passes each request to a method that changes a Room and tells its players through Send
 * and Broadcast. Clients, rooms and seats refer to each other by id, name and number rather than
 * by pointer, so a lookup can come back empty. Changes set _changed, which makes Keep save the
 * rooms, and events are confirmed to their senders after that.
 */
#include "server/relay/RelayServer.h"

#include "net/wire/Control.h"
#include "net/wire/MatchEvents.h"
#include "net/wire/Requests.h"
#include "server/common/Crypto.h"
#include "server/common/Http.h"

#include <enet/enet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>

namespace Zolt::Server {

namespace {

using Json = nlohmann::json;
using Wire::ErrorCode;
using Wire::Notice;
using Wire::Op;

// Joins several lambdas into one callable, so std::visit picks the one that fits the request's
// type. A request type without a matching lambda does not compile.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

std::vector<std::uint8_t> NoticeBytes(Notice notice, Json body) {
    return Wire::EncodeControl(static_cast<std::uint8_t>(notice), std::move(body));
}

std::string AddressOf(const ENetAddress& address) {
    // The text stays "?" when the address cannot be written out.
    char host[64] = "?";
    enet_address_get_host_ip(&address, host, sizeof host);
    return std::string(host) + ":" + std::to_string(address.port);
}

// Wall-clock time, for what is compared outside this process, such as directory entries.
// RelayClock serves for the waits and intervals measured in here.
std::int64_t UnixMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t MillisBetween(RelayClock::time_point from, RelayClock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

} // namespace

RelayServer::RelayServer(RelaySettings settings, const RealtimeTokens& tokens, Log& log)
    : _settings(settings), _tokens(tokens), _log(log), _started(RelayClock::now()), _lastTick(_started),
      _lastStats(_started), _seats(std::chrono::milliseconds(settings.SeatTtlMs)),
      _codeTries(settings.CodeTries) {
    if (_settings.SeatTtlMs > 0 && _settings.SeatTtlMs < _settings.AbsenceToleranceMs)
        _log.Failure("relay", "seats are kept for " + std::to_string(_settings.SeatTtlMs) +
                                  " ms, less than the game's absence tolerance (" +
                                  std::to_string(_settings.AbsenceToleranceMs) +
                                  " ms): a player whose seat is given up loses its match although "
                                  "its game would still let it come back; raise --seat-ttl-ms");
    // Must come before Restore: the seats held there then reach SeatHeld, which marks the players
    // of a kept match as Held.
    _seats.AddObserver(*this);
    if (!_settings.ArchiveFile.empty()) {
        _archive.emplace(_settings.ArchiveFile);
        Restore();
    }
}

void RelayServer::Restore() {
    std::string error;
    auto state = _archive->Load(error);
    if (!state) {
        // No state and no error text is an ordinary empty start, so it is not logged.
        if (!error.empty())
            _log.Failure("relay", error + " (" + _archive->File().string() + "); starting empty");
        return;
    }
    double unixNow =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    double away = unixNow - state->UnixSecondsAt;
    // An archive dated in the future counts as age 0. Heartbeat uses the age at its first answered
    // beat, to tell whether the relay was away too long.
    _archiveAgeMs = static_cast<std::int64_t>(std::max(0.0, away) * 1000);
    // Outside this range, with the system clock set back or a day or more gone by, the shared
    // clock begins at 1 again.
    if (away >= 0 && away < 24 * 3600) {
        // The shared clock goes on from its last reading as if the relay had never stopped.
        double reading = state->ClockAt + away;
        // Now() adds 1 s to the time since _started, so 1 is taken off here. With ClockAt 100 and
        // 20 s away, the reading is 120, _started lies 119 s back and Now() gives 120.
        _started = RelayClock::now() - std::chrono::duration_cast<RelayClock::duration>(
                                           std::chrono::duration<double>(reading - 1.0));
    }
    auto now = RelayClock::now();
    for (auto& kept : state->Rooms) {
        // New rooms must get higher serials than the kept ones, since JoinRandom takes the lowest
        // serial as the oldest room. A kept serial of 7 makes the next at least 8.
        _nextRoomSerial = std::max(_nextRoomSerial, kept->Serial + 1);
        // Copied first, because kept is moved from in the next statement.
        std::string name = kept->Name;
        // The room has to be in _rooms before its seats are held, or SeatHeld would not find it
        // and the presence would stay as it was saved.
        Room& room = *_rooms.emplace(name, std::move(kept)).first->second;
        for (auto& [number, actor] : room.Actors) {
            // Client ids of the last run mean nothing in this one and could match a new client. 0
            // marks the place as having no connection.
            actor.ClientId = 0;
            actor.InactiveSince = now;
            _seats.Hold(room.Name, number, actor.UserId, now,
                        _seats.TtlFor(std::chrono::milliseconds(room.Options.PlayerTtlMs)));
        }
        // A player of the match who had left on purpose: its wait starts again from now.
        if (room.Match)
            for (const std::string& p : {room.Match->First(), room.Match->Second()})
                if (!room.FindByUser(p) && room.Match->PresenceOf(p) == Results::Presence::Held)
                    room.LeftMatchAt[p] = now;
    }
    _log.Info("relay",
              "brought back " + std::to_string(_rooms.size()) + " rooms, clock at " + std::to_string(Now()));
}

// True means that nothing is left unsaved, which includes a relay without an archive and one where
// nothing changed. Tick relies on this answer before it confirms events.
bool RelayServer::Keep() {
    if (!_archive || !_changed) return true;
    _changed = false;
    std::string error;
    if (_archive->Save(_rooms, Now(), error)) return true;
    _log.Failure("relay", error);
    // Set again so that the next tick retries the save. Until one succeeds, Tick confirms no
    // events.
    _changed = true;
    return false;
}

// Call it only after Keep has returned true. One number stands for all up to it, because Raise
// takes a client's numbers only in rising order.
void RelayServer::ConfirmKept() {
    // Only what the archive holds is confirmed: a client keeps every event until then, and sends
    // again what is not confirmed when it is back after a lost link or a restart of the relay.
    for (auto& [id, client] : _clients) {
        if (client->ConfirmDue == 0) continue;
        Send(*client, NoticeBytes(Notice::EventsKept, {{"i", client->ConfirmDue}}));
        client->ConfirmDue = 0;
    }
}

RelayServer::~RelayServer() {
    // Taken out of _seats while both still exist, so no later seat change can reach a destroyed
    // observer.
    if (_publishedSeats) _seats.RemoveObserver(*_publishedSeats);
    if (_host) enet_host_destroy(_host);
}

// Only a pointer to the directory is kept, so it must outlive the relay. Call this before
// Register, which otherwise has nothing to beat to.
void RelayServer::UseDirectory(RoomDirectory& directory, std::string relayId, std::string address) {
    _directory = &directory;
    _relayId = std::move(relayId);
    _relayAddress = std::move(address);
    // On a second call the old observer must leave _seats first, as the assignment below destroys
    // it.
    if (_publishedSeats) _seats.RemoveObserver(*_publishedSeats);
    _publishedSeats = std::make_unique<PublishedSeats>(directory.Link(), _relayId);
    _seats.AddObserver(*_publishedSeats);
    _sharedCodes.emplace(directory.Link());
    // _codeTries keeps a pointer into _sharedCodes, so it is set after the object has been made.
    _codeTries.Share(&*_sharedCodes);
}

bool RelayServer::Register() {
    // Makes the last beat look long past, so that Heartbeat does not skip this one for coming too
    // soon.
    _lastBeat = {};
    Heartbeat(RelayClock::now());
    if (_directoryDown) return false;
    // Rooms and seats brought back from the last run are the cluster's to find again.
    PublishAll();
    return true;
}

// Sends the full state of rooms and held seats, not a difference. It serves after a start and
// after an outage, when the directory may have missed changes.
void RelayServer::PublishAll() {
    for (const auto& [name, room] : _rooms)
        Publish(*room);
    if (_publishedSeats) _publishedSeats->PublishAll(_seats);
}

// On failure error holds the reason and false is returned. Run and Poll use _host unchecked, so
// they may be called only after this has succeeded.
bool RelayServer::Listen(const std::string& host, std::uint16_t port, std::string& error) {
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, host.c_str()) != 0) {
        error = "not an IP address: " + host;
        return false;
    }
    address.port = port;
    // A few spare places, so that a connection past the cap is told "server full" at once
    // instead of waiting for a place that never comes.
    std::size_t peers = std::clamp<std::size_t>(_settings.MaxClients + 16, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    _host = enet_host_create(&address, peers, Wire::ChannelCount, 0, 0);
    if (!_host) {
        error = "cannot bind UDP " + host + ":" + std::to_string(port);
        return false;
    }
    // ENet reassembles up to this much for one client; anything between the control-message cap
    // and this is refused (and counted) by the relay itself. Larger ones stall only the sender.
    _host->maximumPacketSize = std::max<std::size_t>(_settings.MaxMessageBytes * 4, 65536);
    _host->maximumWaitingData = _host->maximumPacketSize * 2;
    // A per-address limit of 0 means no limit of its own: one address may then take up every
    // place.
    _host->duplicatePeers =
        _settings.MaxPeersPerAddress > 0 ? std::min(peers, _settings.MaxPeersPerAddress) : peers;
    // A burst of thousands of clients connecting at once overflowed ENet's 256 KiB receive buffer:
    // the datagrams that did not fit were lost and resent by every client at the same moments.
    // Ask for more (the system caps it at net.core.rmem_max).
    enet_socket_set_option(_host->socket, ENET_SOCKOPT_RCVBUF, 16 << 20);
    enet_socket_set_option(_host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
#ifdef SO_RCVBUFFORCE
    int wanted = 16 << 20; // past rmem_max where the process may (CAP_NET_ADMIN); otherwise no change
    setsockopt(_host->socket, SOL_SOCKET, SO_RCVBUFFORCE, &wanted, sizeof wanted);
#endif
    return true;
}

std::uint16_t RelayServer::Port() const {
    if (!_host) return 0;
    // enet_host_create with port 0 leaves the chosen port unknown; ask the socket.
    ENetAddress bound{};
    if (enet_socket_get_address(_host->socket, &bound) == 0) return bound.port;
    return _host->address.port;
}

double RelayServer::Now() const {
    // Starts at 1 s so that a synchronised clock never reads as "not synchronised yet" (0).
    return 1.0 + std::chrono::duration<double>(RelayClock::now() - _started).count();
}

// Saves before the clients are told to go, so the archive has the rooms with their players still
// in them. The flush is needed because no further Poll will send the queued disconnects.
void RelayServer::Run(const std::atomic<bool>& stop) {
    while (!stop.load())
        Poll(5);
    // The rooms as they are now, for the next start; their players come back to held seats.
    Keep();
    for (auto& [id, client] : _clients)
        enet_peer_disconnect(client->Peer, static_cast<enet_uint32>(Wire::DisconnectReason::ServerStopping));
    enet_host_flush(_host);
    if (_directory) _directory->Unregister(_relayId);
}

// Waits at most timeoutMs for the first event, then takes the rest without waiting. An error from
// ENet is negative and skips the loop, but the tick still gets its turn.
void RelayServer::Poll(int timeoutMs) {
    ENetEvent event;
    int got = enet_host_service(_host, &event, static_cast<enet_uint32>(std::max(0, timeoutMs)));
    while (got > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            OnConnect(event.peer);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            OnDisconnect(event.peer);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            // The span points into the packet, which is destroyed right after. A handler must copy
            // whatever it wants to keep.
            OnReceive(event.peer, event.channelID,
                      std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
            enet_packet_destroy(event.packet);
            break;
        default:
            break;
        }
        got = enet_host_check_events(_host, &event);
    }
    auto now = RelayClock::now();
    // Run polls with a 5 ms wait, so the timed work is held to one tick in 50 ms, however many
    // events come in.
    if (now - _lastTick >= std::chrono::milliseconds(50)) {
        _lastTick = now;
        Tick();
    }
    // Sends what the handlers and the tick have queued now, instead of leaving it for the next
    // service call.
    enet_host_flush(_host);
}

void RelayServer::OnConnect(ENetPeer* peer) {
    if (_clients.size() >= _settings.MaxClients) {
        // This call raises no disconnect event in ENet, so OnDisconnect will not run for the peer.
        // That is why nothing may be counted or stored for it before this point.
        enet_peer_disconnect_now(peer, static_cast<enet_uint32>(Wire::DisconnectReason::ServerFull));
        return;
    }
    // Counts the connections of one address that have not authenticated yet. With a limit of 3, a
    // fourth is refused until one of the three authenticates or goes.
    std::size_t& handshakes = _handshakes[peer->address.host];
    if (_settings.MaxHandshakesPerAddress > 0 && handshakes >= _settings.MaxHandshakesPerAddress) {
        ++_counters.Crowded;
        enet_peer_disconnect_now(peer, static_cast<enet_uint32>(Wire::DisconnectReason::ServerFull));
        return;
    }
    ++handshakes;
    auto client = std::make_unique<Client>();
    client->Id = _nextClient++;
    // Skips 0 when the number wraps round, since 0 stands for "no client" in RoomActor::ClientId.
    if (_nextClient == 0) _nextClient = 1;
    client->Peer = peer;
    client->Address = AddressOf(peer->address);
    client->ConnectedAt = RelayClock::now();
    client->Tokens = _settings.RateBurst;
    client->RefilledAt = client->ConnectedAt;
    // The peer carries the id, not a pointer: an id whose client is gone is simply not found,
    // where a pointer would dangle.
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(client->Id));
    // 0 keeps ENet's default for the retry limit. With PeerTimeoutMs 10000, a peer that does not
    // acknowledge is given up between 5 and 10 s.
    enet_peer_timeout(peer, 0, _settings.PeerTimeoutMs / 2, _settings.PeerTimeoutMs);
    ++_counters.Connections;
    _log.Info("relay", "connect " + client->Address + " client " + std::to_string(client->Id));
    _clients.emplace(client->Id, std::move(client));
}

// The one place where a client is erased. Leave must run before that, as it still needs the
// client's room and actor number.
void RelayServer::OnDisconnect(ENetPeer* peer) {
    auto id = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer->data));
    peer->data = nullptr;
    Client* client = FindClient(id);
    if (!client) return;
    _log.Info("relay", "disconnect client " + std::to_string(id) +
                           (client->UserId.empty() ? std::string() : " player " + client->UserId));
    // A lost link keeps the seat. After Drop or an earlier leave RoomName is empty, so a player is
    // not taken out twice.
    if (!client->RoomName.empty()) Leave(*client, true);
    // Authenticate has already ended the handshake of an authenticated client. Ending it again
    // would take one off another connection of the same address.
    if (!client->Authenticated) EndHandshake(peer->address.host);
    _clients.erase(id);
    _changed = true;
}

// An entry that reaches 0 is erased, so the map holds just the addresses with a handshake under
// way.
void RelayServer::EndHandshake(std::uint32_t host) {
    auto it = _handshakes.find(host);
    if (it != _handshakes.end() && --it->second == 0) _handshakes.erase(it);
}

Room* RelayServer::FindRoom(const std::string& name) {
    auto it = _rooms.find(name);
    return it == _rooms.end() ? nullptr : it->second.get();
}

RelayServer::Client* RelayServer::FindClient(std::uint32_t id) {
    auto it = _clients.find(id);
    return it == _clients.end() ? nullptr : it->second.get();
}

// Tokens flow back with time up to RateBurst, and each message costs one. At 50 messages a second,
// 0.1 s of quiet gives back 5; a balance of 0.6 refuses the message but is kept towards the next.
// A rate of 0 or less turns the limit off.
bool RelayServer::TakeToken(Client& client) {
    if (_settings.RateMessages <= 0) return true;
    auto now = RelayClock::now();
    double elapsed = std::chrono::duration<double>(now - client.RefilledAt).count();
    client.RefilledAt = now;
    client.Tokens = std::min(_settings.RateBurst, client.Tokens + elapsed * _settings.RateMessages);
    if (client.Tokens < 1) return false;
    client.Tokens -= 1;
    return true;
}

// Drops just the message: the connection stays open. The caller names the counter, and only the
// first refusal of a client is logged, so a flood does not fill the log.
void RelayServer::Refuse(Client& client, std::uint64_t& counter, const char* what) {
    ++counter;
    ++client.Refused;
    if (client.RefusalLogged) return;
    client.RefusalLogged = true;
    _log.Failure("relay", std::string("client ") + std::to_string(client.Id) + " (" + client.Address +
                              ") sent " + what + "; dropped (later ones of this client are only counted)");
}

void RelayServer::OnReceive(ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    Client* client = FindClient(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer->data)));
    if (!client || client->Closing) return;
    // All channels draw on the same tokens, and the token is taken before decoding, so malformed
    // messages cost one as well.
    if (!TakeToken(*client))
        return Refuse(*client, _counters.RateLimited, "more messages than the rate limit");
    switch (channel) {
    case Wire::ControlChannel:
        return OnControl(*client, bytes);
    case Wire::StreamChannel:
        if (!client->Authenticated) return Drop(*client, Wire::DisconnectReason::NotAuthenticated);
        return OnStates(*client, bytes);
    case Wire::ClockChannel:
        if (!client->Authenticated) return Drop(*client, Wire::DisconnectReason::NotAuthenticated);
        return OnPing(*client, bytes);
    default:
        return Refuse(*client, _counters.Malformed, "a message on an unknown channel");
    }
}

// The same fault has two outcomes: before authentication it ends the connection, afterwards it
// only costs the message.
void RelayServer::OnControl(Client& client, std::span<const std::uint8_t> bytes) {
    if (bytes.size() > _settings.MaxMessageBytes) {
        if (!client.Authenticated) return Drop(client, Wire::DisconnectReason::NotAuthenticated);
        return Refuse(client, _counters.Oversized, "an oversized message");
    }
    auto message = Wire::DecodeControl(bytes, _settings.MaxMessageBytes);
    std::optional<Wire::Request> request;
    // Stays empty both when the bytes cannot be decoded and when they form no known request, so
    // one check below covers the two.
    if (message) request = Wire::ParseRequest(*message);
    if (!client.Authenticated) {
        if (!request || !std::holds_alternative<Wire::Authenticate>(*request)) {
            ++_counters.Unauthenticated;
            _log.Failure("relay", "client " + std::to_string(client.Id) + " (" + client.Address +
                                      ") sent a message before authenticating; dropped");
            return Drop(client, Wire::DisconnectReason::NotAuthenticated);
        }
        return Authenticate(client, std::get<Wire::Authenticate>(*request));
    }
    if (!request) return Refuse(client, _counters.Malformed, "a malformed message");
    // Set for every parsed request, even one that is then refused. That can cost a needless save
    // but misses no change.
    _changed = true;
    std::visit(Overloaded{
                   [&](const Wire::Authenticate&) {
                       Fail(client, Op::Authenticate, ErrorCode::InvalidOperation, "Already authenticated");
                   },
                   [&](const Wire::JoinRandomRoom&) { JoinRandom(client); },
                   [&](const Wire::CreateRoom& r) { Create(client, r); },
                   [&](const Wire::JoinRoom& r) { Join(client, r); },
                   [&](const Wire::JoinByCode& r) { JoinByCode(client, r); },
                   [&](const Wire::LeaveRoom&) {
                       if (client.RoomName.empty())
                           return Fail(client, Op::LeaveRoom, ErrorCode::NotInRoom, "Not in a room");
                       Leave(client, false);
                   },
                   [&](const Wire::SetProperties& r) { SetProperties(client, r); },
                   [&](const Wire::SetRoomState& r) { SetState(client, r); },
                   [&](const Wire::RaiseEvent& r) { Raise(client, r); },
                   [&](const Wire::RemoteCall& r) { Call(client, r); },
                   [&](const Wire::RequestOwnership& r) { RequestOwnership(client, r); },
                   [&](const Wire::TransferOwnership& r) { TransferOwnership(client, r); },
                   [&](const Wire::ReportResult& r) { Report(client, r); },
                   [&](const Wire::EventsReceived& r) { Received(client, r); },
               },
               *request);
}

void RelayServer::Authenticate(Client& client, const Wire::Authenticate& request) {
    // Expired and invalid tokens are told apart only in the log; the client gets the same
    // disconnect reason for both.
    auto check = _tokens.Verify(request.UserId, request.Token, Http::UnixNow());
    if (check != RealtimeTokens::Check::Valid) {
        ++_counters.AuthFailures;
        _log.Failure("relay",
                     "client " + std::to_string(client.Id) + " (" + client.Address + ") refused: " +
                         (check == RealtimeTokens::Check::Expired ? "expired token" : "invalid token"));
        return Drop(client, Wire::DisconnectReason::AuthenticationFailed);
    }
    client.Authenticated = true;
    // From here on the connection no longer counts against its address's handshake limit.
    EndHandshake(client.Peer->address.host);
    client.UserId = request.UserId;
    _log.Info("relay", "client " + std::to_string(client.Id) + " authenticated as player " + client.UserId);
    Send(client, NoticeBytes(Notice::Authenticated, {{"u", client.UserId}, {"t", Now()}}));
}

Room* RelayServer::RoomOf(Client& client) {
    if (client.RoomName.empty()) return nullptr;
    auto it = _rooms.find(client.RoomName);
    return it == _rooms.end() ? nullptr : it->second.get();
}

void RelayServer::RetryWaitingSearches() {
    // Taken out first because JoinRandom may add to _waitingSearches again while this loop runs.
    auto waiting = std::move(_waitingSearches);
    _waitingSearches.clear();
    for (const WaitingSearch& w : waiting) {
        Client* client = FindClient(w.ClientId);
        if (client && client->RoomName.empty())
            JoinRandom(*client, w.Until);
        else if (_directory)
            _directory->StopWaiting(w.UserId); // gone, or in a room by now
    }
}

// With a directory, its answer decides first; the search through this relay's own rooms is the
// fallback. waitUntil is set only on a retry from RetryWaitingSearches and carries the deadline of
// the first attempt.
void RelayServer::JoinRandom(Client& client, std::optional<RelayClock::time_point> waitUntil) {
    if (!client.RoomName.empty())
        return Fail(client, Op::JoinRandomRoom, ErrorCode::AlreadyInRoom, "Already in a room");
    if (_directory) {
        // The oldest open room of any relay, a seat kept in it for this player.
        using Outcome = RoomDirectory::Search::Outcome;
        auto search = _directory->SearchRandom(client.UserId, UnixMillis());
        if (search.Found == Outcome::Seat) {
            const SeatReservation& seat = search.Seat;
            if (seat.RelayId != _relayId) return Redirect(client, seat.Address, seat.Room);
            auto it = _rooms.find(seat.Room);
            if (it != _rooms.end() && !it->second->FindByUser(client.UserId))
                return Enter(client, *it->second, false);
            // The directory lists a room that is not here, so its entry is removed. The search
            // then goes on among this relay's own rooms.
            if (it == _rooms.end()) _directory->RemoveRoom(_relayId, seat.Room);
        } else if (search.Found == Outcome::Wait) {
            // Another searcher is making the room this one will join: asked again at each tick.
            auto now = RelayClock::now();
            // A first search starts its deadline here and a retry keeps its own. Once that has
            // passed, the directory is told to stop waiting and the client gets a failure.
            auto until = waitUntil.value_or(now + std::chrono::milliseconds(RoomDirectory::MakerWaitMs));
            if (now < until) return _waitingSearches.push_back({client.Id, client.UserId, until});
            _directory->StopWaiting(client.UserId);
            return Fail(client, Op::JoinRandomRoom, ErrorCode::NoRandomMatchFound, "No match found");
        } else if (search.Found == Outcome::Nothing) {
            // The directory knows every open room: a seat free here by this relay's own count is
            // kept for a player on the way to it.
            return Fail(client, Op::JoinRandomRoom, ErrorCode::NoRandomMatchFound, "No match found");
        }
    }
    // Reached without a directory, or when its answer led into no room.
    Room* best = nullptr;
    for (auto& [name, room] : _rooms) {
        const auto& o = room->Options;
        // A room with nobody connected is passed over, even if seats are still held in it: the
        // newcomer would find no one there.
        if (o.Private || !o.IsOpen || !o.IsVisible || room->ActiveCount() == 0) continue;
        if (room->FindByUser(client.UserId)) continue;
        if (o.MaxPlayers > 0 && room->Occupied(client.UserId) >= static_cast<std::size_t>(o.MaxPlayers))
            continue;
        // Serials rise with each room made, so the lowest is the room that has waited longest.
        if (!best || room->Serial < best->Serial) best = room.get();
    }
    if (!best) return Fail(client, Op::JoinRandomRoom, ErrorCode::NoRandomMatchFound, "No match found");
    Enter(client, *best, false);
}

// All checks come before the room is put into _rooms, so a refused request leaves nothing behind.
// The creator then comes in through Enter like any other player.
void RelayServer::Create(Client& client, const Wire::CreateRoom& request) {
    if (!client.RoomName.empty())
        return Fail(client, Op::CreateRoom, ErrorCode::AlreadyInRoom, "Already in a room");
    if (_rooms.size() >= _settings.MaxRooms)
        return Fail(client, Op::CreateRoom, ErrorCode::TooManyRooms, "The server has no room for more games");
    // A private room that waits for anyone with its code is named by the relay, so that nobody can
    // reach it by guessing its name; one for named players (a rematch) keeps its name and lets
    // only them in.
    bool isPrivate = request.Options.Private;
    bool byCode = isPrivate && request.Options.ExpectedUsers.empty();
    std::string name = request.Name.empty() || byCode ? Crypto::RandomHex(16) : request.Name;
    if (_rooms.count(name))
        return Fail(client, Op::CreateRoom, ErrorCode::GameIdAlreadyExists, "A game with that name exists");
    Json props = Json::object();
    // In SetProperties null means "remove", so a null in a new room is left out rather than
    // stored.
    for (const auto& [key, value] : request.Properties.items())
        if (!value.is_null()) props[key] = value;
    if (Json::to_msgpack(props).size() > _settings.MaxPropertiesBytes)
        return Fail(client, Op::CreateRoom, ErrorCode::LimitExceeded, "The room properties are too large");
    auto room = std::make_unique<Room>();
    room->Name = name;
    room->Serial = _nextRoomSerial++;
    room->CreatedAtMs = UnixMillis();
    room->Options = request.Options;
    // With a cap of 8, a request for 0 or 12 gets 8, and one for 4 keeps 4.
    if (room->Options.MaxPlayers <= 0 || room->Options.MaxPlayers > _settings.MaxPlayersPerRoom)
        room->Options.MaxPlayers = _settings.MaxPlayersPerRoom;
    if (isPrivate) {
        room->Options.IsVisible = false;
        // Overrides whatever the request asked for: a private room is for two.
        room->Options.MaxPlayers = 2;
    }
    room->Properties = std::move(props);
    // Stays valid after the move below, since only the pointer moves into the map and the room
    // itself stays where it is.
    Room& ref = *room;
    _rooms.emplace(name, std::move(room));
    // Has to come before Enter, whose JoinedRoom notice tells the creator the code.
    if (byCode) ref.Code = MakeCode(ref);
    _log.Info("relay", std::string(isPrivate ? "private room " : "room ") + name + " created by player " +
                           client.UserId);
    Enter(client, ref, true);
}

void RelayServer::Join(Client& client, const Wire::JoinRoom& request) {
    if (!client.RoomName.empty())
        return Fail(client, Op::JoinRoom, ErrorCode::AlreadyInRoom, "Already in a room");
    auto it = _rooms.find(request.Name);
    if (it == _rooms.end()) {
        if (_directory)
            if (auto relay = _directory->RelayOfRoom(request.Name, UnixMillis());
                relay && relay->Id != _relayId)
                return Redirect(client, relay->Address, request.Name);
        return Fail(client, Op::JoinRoom, ErrorCode::GameDoesNotExist, "Game does not exist");
    }
    Room& room = *it->second;
    // A player who still has a place skips all these checks, so a room that was closed or filled
    // meanwhile still takes back its own.
    if (!room.FindByUser(client.UserId)) {
        // Only a returning or an expected player comes into a private room by its name; others
        // need its code.
        const auto& expected = room.Options.ExpectedUsers;
        if (room.Options.Private && std::find(expected.begin(), expected.end(), client.UserId) == expected.end())
            return Fail(client, Op::JoinRoom, ErrorCode::GameDoesNotExist, "Game does not exist");
        if (!room.Options.IsOpen) return Fail(client, Op::JoinRoom, ErrorCode::GameClosed, "Game closed");
        if (room.Occupied(client.UserId) >= static_cast<std::size_t>(room.Options.MaxPlayers))
            return Fail(client, Op::JoinRoom, ErrorCode::GameFull, "Game full");
    }
    Enter(client, room, false);
}

// Puts the client into the room without checking whether it is open or full: that is the caller's
// part. It settles the actor and the master first, then tells the newcomer, then the others.
void RelayServer::Enter(Client& client, Room& room, bool created) {
    bool rejoined = false;
    RoomActor* actor = room.FindByUser(client.UserId);
    if (actor) {
        // The same player again: an inactive place is taken back; an active one (a connection
        // that has not timed out yet) is handed to the new connection.
        if (actor->Active() && actor->ClientId != client.Id) {
            if (Client* old = FindClient(actor->ClientId)) {
                // The old connection must forget the room, or its later disconnect would go
                // through Leave for a place that now belongs to the new one.
                old->RoomName.clear();
                old->Actor = 0;
                Send(*old, NoticeBytes(Notice::LeftRoom, Json::object()));
            }
        }
        actor->ClientId = client.Id;
        _seats.Reclaim(room.Name, actor->Number);
        rejoined = true;
    } else {
        RoomActor fresh;
        fresh.Number = room.NextActor++;
        fresh.UserId = client.UserId;
        fresh.ClientId = client.Id;
        // The pointer must be to the copy in the map, since fresh ends with this block.
        actor = &room.Actors.emplace(fresh.Number, fresh).first->second;
    }
    client.RoomName = room.Name;
    client.Actor = actor->Number;
    room.EmptySince.reset();
    SetPresence(room, client.UserId, Results::Presence::In);
    if (room.Master == 0 || !room.FindActor(room.Master) || !room.FindActor(room.Master)->Active()) {
        int before = room.Master;
        room.Master = room.FirstActive();
        // No notice when there was no master before. The newcomer is left out because the
        // JoinedRoom notice below names the master.
        if (before != 0 && before != room.Master)
            Broadcast(room, NoticeBytes(Notice::MasterClientSwitched, {{"a", room.Master}}), client.Actor);
    }
    // Goes out ahead of the cached events on the same ordered channel, so the client knows the
    // room before it hears what happened in it.
    Send(client, NoticeBytes(Notice::JoinedRoom, RoomJson(room, client, created)));
    Broadcast(room, NoticeBytes(Notice::PlayerEntered, {{"p", ActorJson(room, *actor)}, {"re", rejoined}}),
              client.Actor);
    for (const CachedEvent& e : room.Cache) {
        // A player's own events are for the others: one back in its seat does not hear them as
        // the other's (a goal of its own counted again, for the other side).
        if (e.Sender == client.Actor) continue;
        Json body{{"c", e.Code}, {"s", e.Sender}};
        if (!e.Content.is_null()) body["d"] = e.Content;
        if (e.Number != 0) body["i"] = e.Number;
        Send(client, NoticeBytes(Notice::Event, std::move(body)));
    }
    if (_directory) {
        _directory->SeatTaken(room.Name, client.UserId);
        // The maker is named only for a room just created, never for a later join.
        Publish(room, created ? client.UserId : std::string());
    }
    _log.Info("relay", "player " + client.UserId + " joined room " + room.Name + " as actor " +
                           std::to_string(client.Actor) + (rejoined ? " (again)" : ""));
}

// keepPlace is true for a lost or dropped connection and false for a player who asks to leave.
// Room and actor number are read before the client's fields are cleared, because the rest depends
// on them.
void RelayServer::Leave(Client& client, bool keepPlace) {
    Room* room = RoomOf(client);
    int actor = client.Actor;
    client.RoomName.clear();
    client.Actor = 0;
    if (!room) return;
    if (!keepPlace) Send(client, NoticeBytes(Notice::LeftRoom, Json::object()));
    RoomActor* a = room->FindActor(actor);
    // The place has been handed to a newer connection of the same player, so it must be left
    // alone.
    if (!a || a->ClientId != client.Id) return;
    auto seatTtl = _seats.TtlFor(std::chrono::milliseconds(room->Options.PlayerTtlMs));
    // With a seat time of 0 a lost link is treated as leaving: the actor is removed at once.
    if (keepPlace && seatTtl.count() > 0) {
        // A silent link: the seat waits for its player.
        a->ClientId = 0;
        a->InactiveSince = RelayClock::now();
        _seats.Hold(room->Name, actor, client.UserId, a->InactiveSince, seatTtl);
        Broadcast(*room, NoticeBytes(Notice::PlayerLeft, {{"a", actor}, {"in", true}}), 0);
        if (room->Master == actor) HandOnMaster(*room);
        _log.Info("relay", "player " + client.UserId + " dropped from room " + room->Name +
                               ", seat kept for " + std::to_string(seatTtl.count()) + " ms");
    } else {
        RemoveActor(*room, actor, true);
        _log.Info("relay", "player " + client.UserId + " left room " + room->Name);
        // A player who gives up waiting for a friend takes the code out of use.
        if (room->ActiveCount() == 0) ReleaseCode(*room);
    }
    if (room->ActiveCount() == 0 && !room->EmptySince) room->EmptySince = RelayClock::now();
    // DeleteRoom destroys the room, so nothing may touch it afterwards. An empty room with a time
    // to live stays until Tick finds that it has run out.
    if (room->Actors.empty() && room->Options.EmptyRoomTtlMs == 0) return DeleteRoom(room->Name);
    Publish(*room);
}

// Used both for a player who leaves and for a seat that ran out. It does not publish the new
// count, so callers do that themselves.
void RelayServer::RemoveActor(Room& room, int actor, bool announce) {
    // Comes before the erase, because PlayerLeft needs the actor's user id.
    if (RoomActor* gone = room.FindActor(actor)) PlayerLeft(room, gone->UserId);
    room.Actors.erase(actor);
    if (announce) Broadcast(room, NoticeBytes(Notice::PlayerLeft, {{"a", actor}, {"in", false}}), 0);
    // Views of the leaver lose their owner: the entry is erased and the others are told that the
    // new owner is 0.
    for (auto it = room.Owners.begin(); it != room.Owners.end();) {
        if (it->second == actor) {
            Broadcast(room, NoticeBytes(Notice::OwnershipChanged, {{"v", it->first}, {"n", 0}, {"o", actor}}),
                      0);
            it = room.Owners.erase(it);
        } else {
            ++it;
        }
    }
    if (room.Master == actor) HandOnMaster(room);
}

// Expects the old master to be inactive or erased already. With nobody active the master becomes 0
// and no notice goes out, since no one is there to hear it.
void RelayServer::HandOnMaster(Room& room) {
    int next = room.FirstActive();
    if (next == room.Master) return;
    room.Master = next;
    if (next != 0) Broadcast(room, NoticeBytes(Notice::MasterClientSwitched, {{"a", next}}), 0);
}

void RelayServer::DeleteRoom(const std::string& name) {
    if (auto it = _rooms.find(name); it != _rooms.end()) {
        // Settled while the room still exists: with closing true, a match that has no outcome now
        // is never recorded.
        SettleMatch(*it->second, true);
        ReleaseCode(*it->second);
    }
    _log.Info("relay", "room " + name + " closed");
    if (_directory) _directory->RemoveRoom(_relayId, name);
    _seats.ForgetRoom(name);
    // Must stay last: name can be the room's own Name, as when Leave calls this, and it is gone
    // after the erase.
    _rooms.erase(name);
}

void RelayServer::Publish(const Room& room, const std::string& maker) {
    if (!_directory) return;
    const auto& o = room.Options;
    _directory->PublishRoom(_relayId, room.Name, o.MaxPlayers, static_cast<int>(room.Occupied({})),
                            !o.Private && o.IsOpen && o.IsVisible && room.ActiveCount() > 0, room.CreatedAtMs,
                            maker);
}

// Only tells the client where to go; its connection here stays until the client closes it. The
// code is passed along when the room was found by one.
void RelayServer::Redirect(Client& client, const std::string& address, const std::string& room,
                           const std::string& code) {
    // Splits at the last colon, so colons inside the host part stay there. "host:7777" gives h
    // "host" and p 7777.
    auto colon = address.rfind(':');
    if (colon == std::string::npos)
        return Fail(client, Op::JoinRandomRoom, ErrorCode::NoRandomMatchFound, "No match found");
    ++_counters.Redirects;
    _log.Info("relay", "player " + client.UserId + " sent to " + address + " for room " + room);
    Json body{{"h", address.substr(0, colon)}, {"p", std::atoi(address.c_str() + colon + 1)}, {"n", room}};
    if (!code.empty()) body["k"] = code;
    Send(client, NoticeBytes(Notice::Redirect, std::move(body)));
}

void RelayServer::Heartbeat(RelayClock::time_point now) {
    if (!_directory || now - _lastBeat < std::chrono::milliseconds(RoomDirectory::HeartbeatMs)) return;
    // Set before the call, so a directory that does not answer is tried again at the next interval
    // and not at each tick.
    _lastBeat = now;
    auto ended =
        _directory->Heartbeat(RelayEntry{_relayId, _relayAddress, static_cast<int>(_settings.MaxClients),
                                         static_cast<int>(_clients.size()), static_cast<int>(_rooms.size())},
                              UnixMillis());
    if (!ended) {
        // Logged once for each outage, at the first beat that fails.
        if (!_directoryDown)
            _log.Failure("relay", "the room directory does not answer; matching on this relay only");
        _directoryDown = true;
        return;
    }
    // Out of the directory for longer than a relay may be silent (stopped, frozen, cut off from it,
    // or kept in its archive that long): the other relays may have ended its rooms void.
    bool late = _lastBeatOk ? MillisBetween(*_lastBeatOk, now) > RoomDirectory::DeadAfterMs
                            : _archiveAgeMs > RoomDirectory::DeadAfterMs;
    _lastBeatOk = now;
    // Has to come before PublishAll: publishing first would put the lost rooms back under this
    // relay, and the check for their holder would then find nothing wrong.
    if (late) VoidLostMatches();
    if (_directoryDown) {
        _log.Always("relay", "the room directory answers again");
        // What changed meanwhile is published afresh.
        PublishAll();
    }
    _directoryDown = false;
    for (const std::string& room : *ended)
        _log.Always("relay", "room " + room + " ended void: its relay stopped answering");
}

void RelayServer::SetProperties(Client& client, const Wire::SetProperties& request) {
    Room* room = RoomOf(client);
    if (!room) return Fail(client, Op::SetProperties, ErrorCode::NotInRoom, "Not in a room");
    // Changes a copy, so a result over the size limit leaves the room's properties untouched. A
    // null value removes its key.
    Json merged = room->Properties;
    for (const auto& [key, value] : request.Properties.items()) {
        if (value.is_null())
            merged.erase(key);
        else
            merged[key] = value;
    }
    if (Json::to_msgpack(merged).size() > _settings.MaxPropertiesBytes)
        return Fail(client, Op::SetProperties, ErrorCode::LimitExceeded, "The room properties are too large");
    room->Properties = std::move(merged);
    // Sends the request's changes, nulls included, rather than the merged whole. The sender hears
    // them too.
    Broadcast(*room, NoticeBytes(Notice::PropertiesChanged, {{"p", request.Properties}, {"s", client.Actor}}),
              0);
}

// Changes just the fields the request carries. A private room stays invisible whatever is asked,
// and the broadcast sends the state as it now is, not as requested.
void RelayServer::SetState(Client& client, const Wire::SetRoomState& request) {
    Room* room = RoomOf(client);
    if (!room) return Fail(client, Op::SetRoomState, ErrorCode::NotInRoom, "Not in a room");
    if (request.IsOpen) room->Options.IsOpen = *request.IsOpen;
    if (request.IsVisible) room->Options.IsVisible = *request.IsVisible && !room->Options.Private;
    if (request.ExpectedUsers) room->Options.ExpectedUsers = *request.ExpectedUsers;
    Publish(*room);
    Broadcast(*room,
              NoticeBytes(Notice::RoomStateChanged, {{"open", room->Options.IsOpen},
                                                     {"vis", room->Options.IsVisible},
                                                     {"exp", room->Options.ExpectedUsers}}),
              0);
}

// The order matters: a repeated number is caught before anything is stored, the cache limits come
// next, and only an event that passes both is noted as kept and sent out.
void RelayServer::Raise(Client& client, const Wire::RaiseEvent& request) {
    Room* room = RoomOf(client);
    if (!room) return Fail(client, Op::RaiseEvent, ErrorCode::NotInRoom, "Not in a room");
    // A removal changes the cache only: it is neither sent to anyone nor counted by number.
    if (request.Caching == Wire::EventCaching::RemoveFromRoomCache) {
        room->RemoveCached(request.Code, request.Content);
        return;
    }
    if (request.Number != 0) {
        // Kept by user id and not by connection, so the count holds when the player comes back.
        // With 7 kept, 5 and 7 are repeats and 8 is new.
        std::uint64_t& kept = room->KeptEvents[client.UserId];
        if (request.Number <= kept) {
            // Sent again by a client that did not hear it confirmed: it went out the first time.
            ++_counters.RepeatedEvents;
            // A repeat is answered with the highest number kept, so one confirmation covers all
            // the client may be sending again.
            client.ConfirmDue = std::max(client.ConfirmDue, kept);
            return;
        }
    }
    if (request.Caching == Wire::EventCaching::AddToRoomCache) {
        // The fixed addition makes events with little or no content count towards the byte limit
        // too.
        std::size_t bytes = Json::to_msgpack(request.Content).size() + 16;
        if (room->Cache.size() >= _settings.MaxCachedEvents ||
            room->CacheBytes + bytes > _settings.MaxCacheBytes)
            return Fail(client, Op::RaiseEvent, ErrorCode::LimitExceeded, "The room's event cache is full");
        room->Cache.push_back(
            CachedEvent{client.Actor, request.Code, request.Content, bytes, request.Number});
        room->CacheBytes += bytes;
        NoteGoal(*room, client, request);
    }
    // Comes after the cache limits, so an event refused there does not use up its number and may
    // be sent again.
    if (request.Number != 0) {
        room->KeptEvents[client.UserId] = request.Number;
        client.ConfirmDue = request.Number;
    }
    Json body{{"c", request.Code}, {"s", client.Actor}};
    if (!request.Content.is_null()) body["d"] = request.Content;
    if (request.Number != 0) body["i"] = request.Number;
    auto bytes = NoticeBytes(Notice::Event, std::move(body));
    switch (request.To) {
    case Wire::Receivers::Others:
        Broadcast(*room, bytes, client.Actor);
        break;
    case Wire::Receivers::All:
        Broadcast(*room, bytes, 0);
        break;
    case Wire::Receivers::MasterClient:
        // If the master has no connection, the event goes to nobody. If the sender is the master,
        // it gets its own event back.
        if (RoomActor* master = room->FindActor(room->Master))
            if (Client* c = FindClient(master->ClientId)) Send(*c, bytes);
        break;
    }
}

void RelayServer::Call(Client& client, const Wire::RemoteCall& request) {
    Room* room = RoomOf(client);
    if (!room) return Fail(client, Op::RemoteCall, ErrorCode::NotInRoom, "Not in a room");
    for (const auto& [key, value] : request.Expected.items()) {
        auto it = room->Properties.find(key);
        // A property that is not set compares as null, so expecting null means "not set yet". A
        // call that expects turn 3 while the room is at 4 is refused.
        const Json& current = it == room->Properties.end() ? Json() : *it;
        if (current != value) {
            // Sent under a state of the room that has passed (a turn that is over): refused.
            ++_counters.Stale;
            _log.Info("relay", "player " + client.UserId + "'s call " + request.Method + " in room " +
                                   room->Name + " refused: " + key + " is " + current.dump() + ", not " +
                                   value.dump());
            return Fail(client, Op::RemoteCall, ErrorCode::NotAllowed, "The room has moved on (" + key + ")");
        }
    }
    Broadcast(
        *room,
        NoticeBytes(Notice::RemoteCall,
                    {{"v", request.ViewId}, {"m", request.Method}, {"a", request.Args}, {"s", client.Actor}}),
        client.Actor);
    // Runs only for a call that passed the checks above, so a start refused as stale opens no
    // match.
    if (request.Method == Wire::Match::StartCall) StartMatch(*room);
}

void RelayServer::Received(Client& client, const Wire::EventsReceived& request) {
    Room* room = RoomOf(client);
    if (!room) return Fail(client, Op::EventsReceived, ErrorCode::NotInRoom, "Not in a room");
    if (request.Sender == client.Actor) return; // its own events are for the others
    room->RemoveReceived(request.Sender, request.UpTo);
}

// Changes nothing itself: it passes the wish to the view's controller, who may answer with
// TransferOwnership. If that player has no connection, the request ends here without a reply.
void RelayServer::RequestOwnership(Client& client, const Wire::RequestOwnership& request) {
    Room* room = RoomOf(client);
    if (!room) return Fail(client, Op::RequestOwnership, ErrorCode::NotInRoom, "Not in a room");
    int controller = room->ControllerOf(request.ViewId);
    if (controller == client.Actor) return;
    if (RoomActor* owner = room->FindActor(controller))
        if (Client* c = FindClient(owner->ClientId))
            Send(*c, NoticeBytes(Notice::OwnershipRequest, {{"v", request.ViewId}, {"s", client.Actor}}));
}

void RelayServer::TransferOwnership(Client& client, const Wire::TransferOwnership& request) {
    Room* room = RoomOf(client);
    if (!room) return Fail(client, Op::TransferOwnership, ErrorCode::NotInRoom, "Not in a room");
    if (room->ControllerOf(request.ViewId) != client.Actor)
        return Fail(client, Op::TransferOwnership, ErrorCode::NotAllowed,
                    "Only the view's owner can hand it on");
    // 0 as the new owner is allowed and takes the view's entry away. Any other number must be a
    // player who is connected now.
    if (request.NewOwner != 0) {
        RoomActor* target = room->FindActor(request.NewOwner);
        if (!target || !target->Active())
            return Fail(client, Op::TransferOwnership, ErrorCode::InvalidOperation,
                        "No such player in the room");
    }
    auto it = room->Owners.find(request.ViewId);
    // The entry as stored, so 0 when the view had none, even though its controller made the
    // transfer.
    int old = it == room->Owners.end() ? 0 : it->second;
    if (request.NewOwner == 0)
        room->Owners.erase(request.ViewId);
    else
        room->Owners[request.ViewId] = request.NewOwner;
    Broadcast(
        *room,
        NoticeBytes(Notice::OwnershipChanged, {{"v", request.ViewId}, {"n", request.NewOwner}, {"o", old}}),
        0);
}

void RelayServer::OnStates(Client& client, std::span<const std::uint8_t> bytes) {
    Room* room = RoomOf(client);
    if (!room) return; // a late state after leaving: nothing to do
    auto states = Wire::DecodeStateBatch(bytes);
    if (!states) return Refuse(client, _counters.Malformed, "a malformed state batch");
    // Checked record by record: the client's own views go on, and those it does not control are
    // dropped and counted without failing the batch.
    std::erase_if(*states, [&](const Wire::StateRecord& s) {
        bool refused = room->ControllerOf(s.ViewId) != client.Actor;
        if (refused) ++_counters.NotController;
        return refused;
    });
    if (states->empty()) return;
    _counters.StatesForwarded += states->size();
    // Sent without the reliable flag, so a lost batch is not sent again by ENet.
    Broadcast(*room, Wire::EncodeForwardedStates(client.Actor, *states), client.Actor, Wire::StreamChannel,
              false);
}

void RelayServer::OnPing(Client& client, std::span<const std::uint8_t> bytes) {
    auto clientTime = Wire::DecodePing(bytes);
    if (!clientTime) return Refuse(client, _counters.Malformed, "a malformed ping");
    auto pong = Wire::EncodePong({*clientTime, Now()});
    // Unsequenced, so a pong is neither held back nor discarded because of the order in which
    // others arrive.
    ENetPacket* packet = enet_packet_create(pong.data(), pong.size(), ENET_PACKET_FLAG_UNSEQUENCED);
    // ENet takes over the packet only when the send succeeds; otherwise it has to be destroyed
    // here.
    if (enet_peer_send(client.Peer, Wire::ClockChannel, packet) != 0) enet_packet_destroy(packet);
}

// The order counts: timeouts and seats change the rooms first, then matches are settled and empty
// rooms deleted, and only then are the rooms saved and events confirmed.
void RelayServer::Tick() {
    RetryWaitingSearches();
    auto now = RelayClock::now();
    std::vector<Client*> late;
    for (auto& [id, client] : _clients)
        if (!client->Authenticated && !client->Closing &&
            std::chrono::duration<double>(now - client->ConnectedAt).count() > _settings.AuthTimeoutSeconds)
            late.push_back(client.get());
    for (Client* client : late) {
        ++_counters.Unauthenticated;
        _log.Failure("relay", "client " + std::to_string(client->Id) + " (" + client->Address +
                                  ") did not authenticate in time; dropped");
        Drop(*client, Wire::DisconnectReason::AuthenticationTimeout);
    }

    for (const HeldSeat& seat : _seats.Expire(now)) {
        auto it = _rooms.find(seat.Room);
        if (it == _rooms.end()) continue;
        RoomActor* actor = it->second->FindActor(seat.Actor);
        // The room may be gone or the player back by now; only a place still without a connection
        // is given up.
        if (!actor || actor->Active()) continue;
        _log.Info("relay", "seat of player " + seat.UserId + " in room " + seat.Room + " given up");
        RemoveActor(*it->second, seat.Actor, true);
        Publish(*it->second);
        _changed = true;
    }
    // Names are collected first, because DeleteRoom erases from _rooms and would upset the loop
    // over it.
    std::vector<std::string> expired;
    for (auto& [name, room] : _rooms) {
        WaitForLeavers(*room, now);
        SettleMatch(*room, false);
        if (room->Actors.empty()) {
            if (!room->EmptySince) room->EmptySince = now;
            // With a time to live of 0 an empty room goes in this same tick; with 60000 it stays
            // for a minute after EmptySince.
            if (MillisBetween(*room->EmptySince, now) >= room->Options.EmptyRoomTtlMs)
                expired.push_back(name);
        }
    }
    for (const std::string& name : expired)
        DeleteRoom(name);
    Heartbeat(now);
    if (!expired.empty()) _changed = true;
    // Follows the changes made above, so they are in the save. A failed save holds the
    // confirmations back, and the clients keep their events.
    if (Keep()) ConfirmKept();

    if (now - _lastRate >= std::chrono::seconds(1) || _lastRate == RelayClock::time_point{}) {
        double seconds = std::chrono::duration<double>(now - _lastRate).count();
        std::lock_guard lock(_snapshotMutex);
        // The first pass only sets the starting point. Later, 1500 more states in 1.5 s give 1000
        // a second.
        if (_lastRate != RelayClock::time_point{})
            _snapshot.StatesPerSecond =
                static_cast<double>(_counters.StatesForwarded - _statesAtLastRate) / seconds;
        _statesAtLastRate = _counters.StatesForwarded;
        _lastRate = now;
        _codeTries.Prune(UnixMillis());
    }
    {
        // Snapshot reads these figures under the same mutex, so it gets one consistent copy even
        // from another thread.
        std::lock_guard lock(_snapshotMutex);
        _snapshot.Rooms = _rooms.size();
        _snapshot.Clients = _clients.size();
        _snapshot.Counters = _counters;
    }

    if (_settings.StatsIntervalSeconds > 0 &&
        now - _lastStats >= std::chrono::seconds(_settings.StatsIntervalSeconds)) {
        _lastStats = now;
        const auto& c = _counters;
        _log.Always("relay", "clients " + std::to_string(_clients.size()) + " rooms " +
                                 std::to_string(_rooms.size()) + " connections " +
                                 std::to_string(c.Connections) + " malformed " + std::to_string(c.Malformed) +
                                 " oversized " + std::to_string(c.Oversized) + " rate-limited " +
                                 std::to_string(c.RateLimited) + " unauthenticated " +
                                 std::to_string(c.Unauthenticated) + " auth-failures " +
                                 std::to_string(c.AuthFailures));
    }
}

RelaySnapshot RelayServer::Snapshot() const {
    std::lock_guard lock(_snapshotMutex);
    return _snapshot;
}

void RelayServer::Fail(Client& client, Op op, ErrorCode code, const std::string& message) {
    Send(client, NoticeBytes(Notice::OperationFailed,
                             {{"o", static_cast<int>(op)}, {"c", static_cast<int>(code)}, {"m", message}}));
}

void RelayServer::Send(Client& client, const std::vector<std::uint8_t>& bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // A packet that ENet did not accept still belongs to this code and would leak without the
    // destroy.
    if (enet_peer_send(client.Peer, Wire::ControlChannel, packet) != 0) enet_packet_destroy(packet);
}

// One packet is shared by all receivers instead of a copy for each. Callers pass 0 as except to
// reach everyone.
void RelayServer::Broadcast(Room& room, const std::vector<std::uint8_t>& bytes, int except,
                            std::uint8_t channel, bool reliable) {
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    for (auto& [number, actor] : room.Actors) {
        if (number == except || !actor.Active()) continue;
        if (Client* c = FindClient(actor.ClientId)) enet_peer_send(c->Peer, channel, packet);
    }
    // ENet counts a reference for each peer that took the packet and frees it after the last. At 0
    // nobody took it, so it must be destroyed here.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

// Closing makes OnReceive ignore whatever still comes in. Packets already queued go out before the
// disconnect, and the client object stays until OnDisconnect erases it.
void RelayServer::Drop(Client& client, Wire::DisconnectReason reason) {
    if (client.Closing) return;
    client.Closing = true;
    if (!client.RoomName.empty()) Leave(client, true);
    enet_peer_disconnect_later(client.Peer, static_cast<enet_uint32>(reason));
}

Json RelayServer::ActorJson(const Room& room, const RoomActor& actor) const {
    return {{"a", actor.Number},
            {"u", room.Options.PublishUserId ? actor.UserId : std::string()},
            {"in", !actor.Active()}};
}

Json RelayServer::RoomJson(const Room& room, const Client& client, bool created) const {
    Json players = Json::array();
    for (const auto& [number, actor] : room.Actors) {
        Json p = ActorJson(room, actor);
        if (number == client.Actor) p["u"] = actor.UserId;
        players.push_back(std::move(p));
    }
    // Sent as a list of [view, actor] pairs, holding just the views that have an owner entry.
    Json owners = Json::array();
    for (const auto& [view, actor] : room.Owners)
        owners.push_back({view, actor});
    const auto& o = room.Options;
    Json body{{"n", room.Name},         {"new", created},        {"me", client.Actor},
              {"master", room.Master},  {"players", players},    {"p", room.Properties},
              {"max", o.MaxPlayers},    {"open", o.IsOpen},      {"vis", o.IsVisible},
              {"pub", o.PublishUserId}, {"pttl", o.PlayerTtlMs}, {"ettl", o.EmptyRoomTtlMs},
              {"exp", o.ExpectedUsers}, {"own", owners},         {"t", Now()},
              {"pri", o.Private},       {"code", room.Code}};
    // The highest event number of this player the room kept: its client goes on from there.
    if (auto it = room.KeptEvents.find(client.UserId); it != room.KeptEvents.end()) body["ei"] = it->second;
    return body;
}

} // namespace Zolt::Server
