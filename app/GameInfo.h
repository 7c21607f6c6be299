#pragma once

#include "app/PlayerInfo.h"
#include "data/Reflection.h"

#include <memory>
#include <string>

namespace Zolt::Domain {

/// The current or last online game. `Id` names its online room.
class GameInfo {
public:
    GameInfo();

    std::string Id;
    /// The player who created the game.
    std::string OwnerId;
    std::shared_ptr<PlayerInfo> Opponent;
    /// Carried, not used.
    int Bet = 0;

    /// True when the local user created the game: the opponent is not the owner (also while
    /// there is no opponent yet).
    bool IsOwner() const { return !Opponent || Opponent->Id != OwnerId; }

    QX_FIELDS(GameInfo, Id, OwnerId, Opponent, Bet)
};

} // namespace Zolt::Domain
