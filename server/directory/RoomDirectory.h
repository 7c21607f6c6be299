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
    void PublishRoom(const std::string& relayId, const std::string& room, int maxPlayers, int occupied,
                     bool open, std::int64_t createdMs);
    void RemoveRoom(const std::string& relayId, const std::string& room);
    /// A seat for `userId` in the oldest open room with room for one more (seats already kept for
    /// others count as taken; asking again answers the seat kept). None when there is no such room;
    /// `answered` (if given) tells that from a directory that could not be reached.
    std::optional<SeatReservation> ReserveRandom(const std::string& userId, std::int64_t nowMs,
                                                 bool* answered = nullptr);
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
