#pragma once

#include "core/Observable.h"
#include "data/Reflection.h"

#include <random>
#include <string>

namespace Zolt::Domain {

/// A player: `Id` is the player's identifier.
class PlayerInfo : public Quarnix::Core::DomainObject {
public:
    PlayerInfo() = default;
    PlayerInfo(std::string id, std::string name);
    PlayerInfo(std::string id, std::string name, std::string avatarUrl);
    /// A new player: `Name` is "Player " and a random number from 1 to 50004, `IsNew` is true.
    explicit PlayerInfo(std::string id);
    PlayerInfo(std::string id, std::mt19937& random);

    std::string Name;
    std::string AvatarUrl;
    bool IsNew = false;

    QX_FIELDS(PlayerInfo, Name, AvatarUrl, IsNew)
};

} // namespace Zolt::Domain
