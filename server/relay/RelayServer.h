#pragma once

#include "server/common/Log.h"
#include "server/common/RealtimeToken.h"
#include "server/directory/RoomCodes.h"
#include "server/directory/RoomDirectory.h"
#include "server/relay/CodeTries.h"
#include "server/relay/PublishedSeats.h"
#include "server/relay/Room.h"
#include "server/relay/RoomArchive.h"
#include "server/relay/Seats.h"
#include "server/results/ResultsRecorder.h"

#include "net/wire/Protocol.h"
#include "net/wire/Records.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>

struct _ENetHost;
struct _ENetPeer;
struct _ENetPacket;

namespace Zolt::Server {

struct RelaySettings {
    /// ENet serves 4,095 peers at most; 16 of them stay spare so that a client past the cap is told
    /// "server full" at once.
    std::size_t MaxClients = 4000;
    std::size_t MaxRooms = 4000; ///< no more than clients: a room is made by a client
    /// Peers (connected or still in ENet's handshake) from one IP address at most (0: no cap), so
    /// that a flood of connect packets from one address cannot take every place.
    std::size_t MaxPeersPerAddress = 64;
    /// Clients from one IP address that are connected but not yet authenticated, at most (0: no cap).
    std::size_t MaxHandshakesPerAddress = 16;
    int MaxPlayersPerRoom = 16;
    std::size_t MaxMessageBytes = 8192;     ///< one control message
    std::size_t MaxPropertiesBytes = 32768; ///< a room's custom properties, encoded
    std::size_t MaxCacheBytes = 65536;      ///< a room's event cache, encoded
    std::size_t MaxCachedEvents = 1000;
    double RateMessages = 400; ///< packets a second per client (all channels)
    double RateBurst = 800;
    double AuthTimeoutSeconds = 5;
    std::uint32_t PeerTimeoutMs = 5000; ///< a silent client counts as dropped after this
    int StatsIntervalSeconds = 0;       ///< 0: no periodic counter line
    /// How long the game lets a player of a match be away before it gives the match to the other
    /// player. Seats should live at least this long (the relay says so at start when they do not),
    /// so that the server never gives away a match the game would still let the player come back to.
    std::int64_t AbsenceToleranceMs = 15000;
    /// How long a dropped player's seat is kept at least (a room may ask for longer; 0: none). A
    /// player of a match whose seat is given up loses it 0:3.
    std::uint32_t SeatTtlMs = 20000;
    /// Where the relay keeps its rooms as they change, so that a restart brings them back (with
    /// every player's seat held for its return); empty: nowhere.
    std::filesystem::path ArchiveFile;
    /// Wrong private-room codes a player or an address may try.
    CodeTriesLimit CodeTries;
};

/// What the relay has refused, for the log and the load runs.
struct RelayCounters {
    std::uint64_t Connections = 0;
    std::uint64_t Crowded = 0; ///< refused: too many handshakes from one address
    std::uint64_t Malformed = 0;
    std::uint64_t Oversized = 0;
    std::uint64_t RateLimited = 0;
    std::uint64_t Unauthenticated = 0;
    std::uint64_t AuthFailures = 0;
    std::uint64_t NotController = 0;
    std::uint64_t StatesForwarded = 0;
    std::uint64_t Redirects = 0;
    std::uint64_t Stale = 0;          ///< remote calls whose expected room properties no longer held
    std::uint64_t RepeatedEvents = 0; ///< numbered events kept before, sent again after a lost link
};

/// The relay's numbers for /metrics, copied out of the relay's thread a few times a second.
struct RelaySnapshot {
    std::size_t Rooms = 0;
    std::size_t Clients = 0;
    double StatesPerSecond = 0;
    RelayCounters Counters;
};

/// The realtime relay: ENet clients that authenticate with a backend realtime token, rooms with
/// their master client, properties, raised events and event cache, remote calls, view ownership,
/// state streams and the shared clock. Single-threaded: `Poll` does all the work.
class RelayServer : private SeatObserver {
public:
    RelayServer(RelaySettings settings, const RealtimeTokens& tokens, Log& log);
    ~RelayServer() override;
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    /// Registers this relay in a cluster's room directory under `relayId`, reachable by clients at
    /// `address` ("host:port"): a heartbeat, its rooms, and random joins across every relay. Call
    /// before Run; the directory must outlive the relay.
    void UseDirectory(RoomDirectory& directory, std::string relayId, std::string address);
    /// Sends the first heartbeat at once (before the process says it is ready); false when the
    /// directory did not answer.
    bool Register();

    /// Binds the UDP port (0: the system picks one). False with `error` set when it cannot.
    bool Listen(const std::string& host, std::uint16_t port, std::string& error);
    std::uint16_t Port() const;
    /// Serves until `stop` turns true, then disconnects every client.
    void Run(const std::atomic<bool>& stop);
    /// Handles what arrived within `timeoutMs`, runs the timers and sends what is queued.
    void Poll(int timeoutMs);
    /// The shared clock, in seconds.
    double Now() const;
    /// Where decided matches are recorded; without one the relay keeps no match records.
    void RecordResultsWith(Results::ResultsRecorder* results) { _results = results; }

    const RelayCounters& Counters() const { return _counters; }
    std::size_t RoomCount() const { return _rooms.size(); }
    std::size_t ClientCount() const { return _clients.size(); }
    /// The numbers as of the last tick; safe from any thread.
    RelaySnapshot Snapshot() const;
    /// The seats of dropped players; observers added here hear when one is held, taken back or
    /// given up.
    SeatHolds& Seats() { return _seats; }

private:
    struct Client {
        std::uint32_t Id = 0;
        _ENetPeer* Peer = nullptr;
        std::string Address;
        bool Authenticated = false;
        bool Closing = false;
        std::string UserId;
        RelayClock::time_point ConnectedAt;
        std::string RoomName;
        int Actor = 0;
        double Tokens = 0;
        RelayClock::time_point RefilledAt;
        std::uint64_t Refused = 0;
        bool RefusalLogged = false;
        /// The highest event number of this client to confirm once the rooms are kept (0: none).
        std::uint64_t ConfirmDue = 0;
    };

    void OnConnect(_ENetPeer* peer);
    void OnDisconnect(_ENetPeer* peer);
    /// One handshake of the address `host` is over (authenticated or gone).
    void EndHandshake(std::uint32_t host);
    void OnReceive(_ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes);
    void OnControl(Client& client, std::span<const std::uint8_t> bytes);
    void OnStates(Client& client, std::span<const std::uint8_t> bytes);
    void OnPing(Client& client, std::span<const std::uint8_t> bytes);
    void Tick();
    /// Brings back the rooms of the archive, if any: their players' seats are held from now, and
    /// the shared clock goes on from where it was (by the wall clock).
    void Restore();
    /// Keeps the rooms in the archive when they changed since the last time; false when that
    /// failed (nothing is confirmed then).
    bool Keep();
    /// Tells each client the numbered events of its that are kept now.
    void ConfirmKept();

    void Authenticate(Client& client, const Wire::Authenticate& request);
    /// `waitUntil`: a search asked again while another searcher makes its room, until then.
    void JoinRandom(Client& client, std::optional<RelayClock::time_point> waitUntil = {});
    void RetryWaitingSearches();
    void Create(Client& client, const Wire::CreateRoom& request);
    void Join(Client& client, const Wire::JoinRoom& request);

    // Private rooms: a code made by the relay, valid while the room waits for its second player.
    /// A fresh code for `room`, unique on this relay and, with a directory, in the cluster.
    std::string MakeCode(const Room& room);
    void JoinByCode(Client& client, const Wire::JoinByCode& request);
    /// The room no longer waits: its code leads nowhere from now on.
    void ReleaseCode(Room& room);
    void Leave(Client& client, bool keepPlace);
    void SetProperties(Client& client, const Wire::SetProperties& request);
    void SetState(Client& client, const Wire::SetRoomState& request);
    void Raise(Client& client, const Wire::RaiseEvent& request);
    void Call(Client& client, const Wire::RemoteCall& request);
    void RequestOwnership(Client& client, const Wire::RequestOwnership& request);
    void TransferOwnership(Client& client, const Wire::TransferOwnership& request);
    void Report(Client& client, const Wire::ReportResult& request);
    void Received(Client& client, const Wire::EventsReceived& request);

    // The match record of a room.
    void StartMatch(Room& room);
    void NoteGoal(Room& room, const Client& client, const Wire::RaiseEvent& request);
    void SetPresence(Room& room, const std::string& userId, Results::Presence presence);
    /// A player of the room's match is out of it with no seat held (left on purpose, or no seats
    /// are kept): it may come back for as long as a seat would live.
    void PlayerLeft(Room& room, const std::string& userId);
    /// Players who left on purpose and stayed out as long as a seat lives are gone for good.
    void WaitForLeavers(Room& room, RelayClock::time_point now);
    /// Records the match once it is decided: both reports in, or a player gone for good (its seat
    /// given up, or left on purpose; any player away when the room closes) without a result of its
    /// own. A forfeit the server decided is named in the room's properties for the devices.
    void SettleMatch(Room& room, bool closing);
    /// The matches of rooms that the directory no longer names under this relay ended void with
    /// them: nothing is recorded against either player.
    void VoidLostMatches();
    // The seats of a match's players: a player is away while its seat is held, and loses the match
    // when the seat is given up.
    void SeatHeld(const HeldSeat& seat) override;
    void SeatReclaimed(const HeldSeat& seat) override;
    void SeatExpired(const HeldSeat& seat) override;

    /// Puts the client into the room as a new or returning actor and sends it the room.
    void Enter(Client& client, Room& room, bool created);
    void RemoveActor(Room& room, int actor, bool announce);
    void HandOnMaster(Room& room);
    void DeleteRoom(const std::string& name);
    /// Tells the directory (when there is one) the room's state after a change.
    /// `maker`: the player who has just made the room.
    void Publish(const Room& room, const std::string& maker = {});
    /// Every room and held seat to the directory again.
    void PublishAll();
    void Heartbeat(RelayClock::time_point now);
    /// Sends the client to the relay at `address` to join `room` there.
    void Redirect(Client& client, const std::string& address, const std::string& room,
                  const std::string& code = {});

    Room* RoomOf(Client& client);
    Room* FindRoom(const std::string& name);
    Client* FindClient(std::uint32_t id);
    void Fail(Client& client, Wire::Op op, Wire::ErrorCode code, const std::string& message);
    void Send(Client& client, const std::vector<std::uint8_t>& bytes);
    /// One packet to the active actors of `room` that `to` selects (all of them when `except` is 0).
    void Broadcast(Room& room, const std::vector<std::uint8_t>& bytes, int except, std::uint8_t channel = 0,
                   bool reliable = true);
    void Drop(Client& client, Wire::DisconnectReason reason);
    /// Counts a refused message and logs the first one of each client.
    void Refuse(Client& client, std::uint64_t& counter, const char* what);
    bool TakeToken(Client& client);
    nlohmann::json RoomJson(const Room& room, const Client& client, bool created) const;
    nlohmann::json ActorJson(const Room& room, const RoomActor& actor) const;

    RelaySettings _settings;
    const RealtimeTokens& _tokens;
    Log& _log;
    _ENetHost* _host = nullptr;
    RelayClock::time_point _started;
    RelayClock::time_point _lastTick;
    RelayClock::time_point _lastStats;
    std::uint32_t _nextClient = 1;
    std::unordered_map<std::uint32_t, std::size_t> _handshakes; // clients not yet authenticated, by IP
    std::uint64_t _nextRoomSerial = 1;
    std::unordered_map<std::uint32_t, std::unique_ptr<Client>> _clients;
    std::unordered_map<std::string, std::unique_ptr<Room>> _rooms;
    RelayCounters _counters;
    RoomDirectory* _directory = nullptr;
    std::string _relayId;
    std::string _relayAddress;
    RelayClock::time_point _lastBeat{};
    bool _directoryDown = false;
    std::optional<RelayClock::time_point> _lastBeatOk; ///< the last heartbeat the directory took
    std::int64_t _archiveAgeMs = 0;                    ///< how old the rooms brought back at start were
    mutable std::mutex _snapshotMutex;
    RelaySnapshot _snapshot;
    RelayClock::time_point _lastRate;
    std::uint64_t _statesAtLastRate = 0;
    Results::ResultsRecorder* _results = nullptr;
    SeatHolds _seats;
    std::optional<RoomArchive> _archive;
    std::unordered_map<std::string, std::string> _codes; ///< code -> room, of the rooms waiting here
    CodeTries _codeTries;
    std::optional<RoomCodes> _sharedCodes;
    struct WaitingSearch {
        std::uint32_t ClientId = 0;
        std::string UserId;
        RelayClock::time_point Until;
    };
    std::vector<WaitingSearch> _waitingSearches;     ///< random joins waiting for a room being made
    std::unique_ptr<PublishedSeats> _publishedSeats; ///< with a directory: the held seats told to it
    bool _changed = false;
};

} // namespace Zolt::Server
