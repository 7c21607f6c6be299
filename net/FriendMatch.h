#pragma once

#include "app/Duration.h"
#include "app/GameTeam.h"

#include <optional>
#include <string>

namespace Zolt::Net {

/// A match against a chosen person instead of a random one: a private room whose code this
/// device is shown, the room waiting under a code a friend gave, or the next match of two players
/// who both asked for a rematch. A friend's room never falls back to the computer.
struct FriendMatch {
    enum class Kind {
        CreateCode, ///< make a private room and show its code until the friend is in
        JoinCode,   ///< join the private room under `Code`
        Rematch,    ///< meet the last opponent in the room `Room`
    };
    Kind What = Kind::CreateCode;
    std::string Code;       ///< JoinCode: as the player typed it
    std::string Room;       ///< Rematch: the room's name, the same on both devices
    std::string Friend;     ///< Rematch: the other player's id, the only one let in
    bool MakesRoom = false; ///< Rematch: this device makes the room, and so owns the match
    /// Rematch: the side and the length of the match before, played again without the screen.
    std::optional<UI::Game::GameTeam> Team;
    std::optional<Domain::Duration> Length;

    static FriendMatch Create() { return {}; }
    /// The rematch of the match `ownerId` owned in `room`, seen from `self` playing `opponent`:
    /// the sides swap, so the player who did not own that match makes the next room and owns it.
    static FriendMatch RematchOf(const std::string& room, const std::string& self,
                                 const std::string& opponent, const std::string& ownerId) {
        FriendMatch f;
        f.What = Kind::Rematch;
        // Each rematch has a room of its own; a long line of rematches keeps to the name's limit.
        f.Room = room + "~r";
        if (f.Room.size() > 100) f.Room = f.Room.substr(f.Room.size() - 100);
        f.Friend = opponent;
        f.MakesRoom = self != ownerId;
        return f;
    }
    static FriendMatch Join(std::string code) {
        FriendMatch f;
        f.What = Kind::JoinCode;
        f.Code = std::move(code);
        return f;
    }
};

/// Why a search for a friend ended without a match.
enum class FriendFailure {
    None,
    WrongCode,    ///< no room waits under the code (mistyped, or its wait is over)
    TooManyTries, ///< the relay refuses codes for a while after too many wrong ones
    FriendGone,   ///< the rematch's other player left
    Other,        ///< the service failed
};

} // namespace Zolt::Net
