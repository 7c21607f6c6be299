#pragma once

#include "server/directory/RedisLink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zolt::Server {

/// A relay as the directory knows it.
struct RelayEntry {
    std::string Id;
    std::string Address; ///< "host:port" that clients connect to
    int Capacity = 0;    ///< clients at most
    int Load = 0;        ///< clients now
    int Rooms = 0;
};

/// A seat kept for one player in a room of some relay, for a few seconds.
struct SeatReservation {
    std::string Room;
    std::string RelayId;
    std::string Address;
};

/// The rooms and relays of a cluster in Redis. Relays register with a heartbeat and publish their
/// rooms; matchmaking reserves a seat in the oldest open room of any live relay; a relay whose
/// heartbeat stops is removed with its rooms by the next heartbeat of any other. Times are Unix
/// milliseconds. Every call answers "nothing" (or false) when Redis cannot be reached, so the
/// caller goes on with what it knows.
class RoomDirectory {
public:
    static constexpr std::int64_t HeartbeatMs = 1000;
    static constexpr std::int64_t DeadAfterMs = 5000;
    static constexpr std::int64_t SeatHeldMs = 10000;
    /// How long a searcher who found nothing is expected to take to make its room.
    static constexpr std::int64_t MakerWaitMs = 3000;

    explicit RoomDirectory(const std::string& url);

    // Relays.
    /// Registers or refreshes the relay; also removes relays silent for DeadAfterMs and answers the
    /// rooms that ended with them.
    std::optional<std::vector<std::string>> Heartbeat(const RelayEntry& relay, std::int64_t nowMs);
    /// Takes the relay and its rooms out (a relay that stops).
    void Unregister(const std::string& relayId);
    /// The live relay with the most room for one more client, counted as given to it at once so
    /// that a burst of requests spreads over the relays.
    std::optional<RelayEntry> AssignRelay(std::int64_t nowMs);
    std::vector<RelayEntry> LiveRelays(std::int64_t nowMs);

    // Rooms.
    /// Publishes a room of `relayId` or its new state: `open` when random joins may pick it.
    /// `maker`: the player who has just made it (a searcher waiting for that player's room gets
    /// its seat kept).
    void PublishRoom(const std::string& relayId, const std::string& room, int maxPlayers, int occupied,
                     bool open, std::int64_t createdMs, const std::string& maker = {});
    void RemoveRoom(const std::string& relayId, const std::string& room);
    /// What a random search found: a seat, nothing (the searcher makes a room now), or a room
    /// that another searcher is making this moment (ask again shortly: its seat is kept for this
    /// searcher once it is published), or no answer from Redis.
    struct Search {
        enum class Outcome { Unreachable, Seat, Nothing, Wait };
        Outcome Found = Outcome::Unreachable;
        SeatReservation Seat;
    };
    /// A seat for `userId` in the oldest open room with room for one more (seats already kept for
    /// others count as taken; asking again answers the seat kept). With no such room, the searcher
    /// is paired with one who found nothing a moment ago and is making a room (Wait), or becomes
    /// one (Nothing): two searchers a round trip apart then no longer make two rooms that wait for
    /// players who never come.
    Search SearchRandom(const std::string& userId, std::int64_t nowMs);
    /// A searcher told Wait gives up waiting: the room being made is not kept for it.
    void StopWaiting(const std::string& userId);
    /// SearchRandom's seat; none for any other outcome.
    std::optional<SeatReservation> ReserveRandom(const std::string& userId, std::int64_t nowMs);
    /// The live relay that holds `room`, none when no live relay does.
    std::optional<RelayEntry> RelayOfRoom(const std::string& room, std::int64_t nowMs);
    /// The player has arrived in the room: its kept seat is no longer needed.
    void SeatTaken(const std::string& room, const std::string& userId);

    // Shared limits.
    /// One token of the bucket `key` (`rate` a second, `burst` at most), counted for the whole
    /// cluster. None when Redis cannot be reached: the caller counts on its own then.
    std::optional<bool> Allow(const std::string& key, double rate, double burst, std::int64_t nowMs);

    RedisLink& Link() { return _link; }

private:
    RedisLink _link;
};

} // namespace Zolt::Server
