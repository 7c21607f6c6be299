#pragma once

#include "net/wire/Requests.h"
#include "server/results/MatchRecord.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zolt::Server {

using RelayClock = std::chrono::steady_clock;

/// One player's place in a room. A player who dropped without leaving keeps its place (and its
/// actor number) for the room's player time-to-live, inactive.
struct RoomActor {
    int Number = 0;
    std::string UserId;
    std::uint32_t ClientId = 0; ///< 0 while inactive
    RelayClock::time_point InactiveSince{};

    bool Active() const { return ClientId != 0; }
};

struct CachedEvent {
    int Sender = 0;
    std::uint8_t Code = 0;
    nlohmann::json Content;
    std::size_t Bytes = 0;
    std::uint64_t Number = 0; ///< the sender's number for it, 0: none
};

/// A room of the relay: its options, players, custom properties, event cache and view owners.
struct Room {
    std::string Name;
    std::uint64_t Serial = 0;     ///< creation order: random joins fill the oldest room first
    std::int64_t CreatedAtMs = 0; ///< Unix time, the order across the relays of a directory
    Wire::RoomOptions Options;
    int NextActor = 1;
    int Master = 0;
    std::map<int, RoomActor> Actors;
    nlohmann::json Properties = nlohmann::json::object();
    std::vector<CachedEvent> Cache;
    std::size_t CacheBytes = 0;
    /// By player: the highest event number kept from it (a lower or equal one is a repeat).
    std::map<std::string, std::uint64_t> KeptEvents;
    std::unordered_map<std::int32_t, int> Owners; ///< view id -> actor; absent: the master client controls it
    std::optional<RelayClock::time_point> EmptySince;
    /// The match played in the room, from its start until the server has decided it.
    std::optional<Results::MatchRecord> Match;
    bool MatchDecided = false; ///< a room holds one match: a later start call starts none
    /// Players of the match who left the room on purpose without a result, and when: they keep no
    /// seat, but the match waits for them as long as a seat would.
    std::map<std::string, RelayClock::time_point> LeftMatchAt;
    /// A private room's code while the room waits for its second player; empty otherwise.
    std::string Code;

    RoomActor* FindActor(int number);
    RoomActor* FindByUser(const std::string& userId);
    std::size_t ActiveCount() const;
    /// Places taken by players (active or not) and by expected users who are not in yet, not
    /// counting `userId`'s own reservation.
    std::size_t Occupied(const std::string& userId) const;
    /// The lowest active actor number, 0 when nobody is active.
    int FirstActive() const;
    /// The actor that may stream and hand on a view: its active owner, else the master client.
    int ControllerOf(std::int32_t view) const;
    /// Removes the unnumbered cached events of `code` whose content equals `content` (any content
    /// when null).
    void RemoveCached(std::uint8_t code, const nlohmann::json& content);
    /// Removes the numbered cached events of actor `sender` up to `upTo` (a receiver had them).
    void RemoveReceived(int sender, std::uint64_t upTo);
};

} // namespace Zolt::Server
