#pragma once

#include "server/directory/RoomCodes.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Zolt::Server {

/// How many wrong codes a player, and an address, may try before the relay stops answering their
/// codes for the rest of the window: far too few to find a waiting room by guessing, enough for a
/// few slips of typing.
struct CodeTriesLimit {
    long long PerPlayer = 10;
    long long PerAddress = 30; ///< several players behind one router share it
    std::int64_t WindowMs = 10 * 60 * 1000;
};

/// Counts wrong room codes by player and by address: in the cluster's Redis when the relay has a
/// directory (so that trying on another relay does not start afresh), else, or while Redis does not
/// answer, on this relay alone. A window starts with its first wrong try.
class CodeTries {
public:
    explicit CodeTries(CodeTriesLimit limit) : _limit(limit) {}
    void Share(RoomCodes* shared) { _shared = shared; }

    /// Whether the player or the address has used up its wrong tries.
    bool Exhausted(const std::string& player, const std::string& address, std::int64_t nowMs);
    void CountWrong(const std::string& player, const std::string& address, std::int64_t nowMs);
    /// Forgets windows that have ended.
    void Prune(std::int64_t nowMs);

private:
    struct Window {
        long long Count = 0;
        std::int64_t EndsMs = 0;
    };
    long long Tries(const std::string& key, std::int64_t nowMs);
    void Count(const std::string& key, std::int64_t nowMs);

    CodeTriesLimit _limit;
    RoomCodes* _shared = nullptr;
    std::unordered_map<std::string, Window> _local;
};

} // namespace Zolt::Server
