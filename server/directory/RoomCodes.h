#pragma once

#include "server/directory/RedisLink.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Zolt::Server {

/// Where a private room's code leads in a cluster's directory.
struct CodedRoom {
    std::string RelayId;
    std::string Room;
};

/// The codes of the private rooms of a cluster in Redis, so that a player asking any relay by code
/// is sent to the relay that holds the room, and the wrong tries of a player or an address counted
/// across the relays. Keys: zolt:code:CODE (the relay id and room name), zolt:codetries:KEY (wrong
/// tries in the current window). Every call answers "nothing" when Redis cannot be reached.
class RoomCodes {
public:
    explicit RoomCodes(RedisLink& link) : _link(link) {}

    /// Claims `code` for `room` of `relayId` for at most `ttlMs`; false when another room has it.
    std::optional<bool> Claim(const std::string& code, const CodedRoom& room, std::int64_t ttlMs);
    std::optional<CodedRoom> Find(const std::string& code);
    /// Gives the code up, if it still leads to `room`.
    void Release(const std::string& code, const std::string& room);

    /// Wrong tries of `key` in its current window.
    std::optional<long long> WrongTries(const std::string& key);
    /// Counts one wrong try of `key`; its window starts with its first try and lasts `windowMs`.
    void CountWrongTry(const std::string& key, std::int64_t windowMs);

private:
    RedisLink& _link;
};

} // namespace Zolt::Server
