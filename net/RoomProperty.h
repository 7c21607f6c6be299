#pragma once

#include "net/wire/MatchEvents.h"

#include <string>

namespace Zolt::Net {

/// Keys of the room's custom properties that both devices agree on.
struct RoomProperty {
    static constexpr const char* ClientReady = "CR";
    static constexpr const char* StartGameTime = "ST";
    static constexpr const char* PauseGameTime = "GT";
    static constexpr const char* PauseTurnTime = "TT";
    /// The number of the turn under way (raised by each hand-over) and the backend id of the
    /// player whose turn it is; not set before the first hand-over (the owner's turn).
    static constexpr const char* TurnNumber = "TN";
    static constexpr const char* TurnPlayer = "TP";
    /// The backend id of the player who lost the match by staying away (set by the device that
    /// declared it before it left, or by the server when that player's seat was given up), so that
    /// the absent device, back in the room, finds its loss.
    static constexpr const char* Forfeited = Wire::Match::ForfeitedKey;
    /// The pitch type of the match, as JSON of its integer value.
    static constexpr const char* Physics = "Physics";
    /// A player's team and formation, under "Team" followed by the backend player id.
    static std::string Team(const std::string& playerId) { return "Team" + playerId; }
};

} // namespace Zolt::Net
