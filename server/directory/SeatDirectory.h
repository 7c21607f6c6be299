#pragma once

#include "server/directory/RedisLink.h"
#include "server/directory/RoomDirectory.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Zolt::Server {

/// The seats that the relays of a cluster hold for their dropped players, in Redis, so that a
/// player who comes back through any backend is given the relay that holds its seat. A seat counts
/// while its relay is live and its room is in the directory: a seat of a relay that stopped ends
/// void with its rooms. Keys: zolt:seat:USER (the relay id and the room, expiring with the seat),
/// zolt:relay:ID:seats (the players seated on that relay, removed with it). Every call answers
/// "nothing" when Redis cannot be reached.
class SeatDirectory {
public:
    explicit SeatDirectory(RedisLink& link) : _link(link) {}

    /// `relayId` holds a seat for `userId` in `room` for `ttlMs`.
    void Hold(const std::string& userId, const std::string& relayId, const std::string& room,
              std::int64_t ttlMs);
    /// The seat is taken back or given up (nothing when the player's seat is now another one).
    void Release(const std::string& userId, const std::string& relayId, const std::string& room);
    /// The player's held seat on a live relay: the room, the relay and its address.
    std::optional<SeatReservation> Find(const std::string& userId, std::int64_t nowMs);

private:
    RedisLink& _link;
};

} // namespace Zolt::Server
