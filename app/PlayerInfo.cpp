/*
 * Builds players either from given data or as new ones with a random name.
 */
#include "app/PlayerInfo.h"

#include "core/UnseededRandom.h"

namespace Zolt::Domain {

PlayerInfo::PlayerInfo(std::string id, std::string name) : Name(std::move(name)) {
    // `Id` is inherited, so it can't stand in the initialiser list and is set in the body.
    Id = std::move(id);
}

PlayerInfo::PlayerInfo(std::string id, std::string name, std::string avatarUrl)
    : Name(std::move(name)), AvatarUrl(std::move(avatarUrl)) {
    Id = std::move(id);
}

PlayerInfo::PlayerInfo(std::string id) : PlayerInfo(std::move(id), Quarnix::Core::UnseededRandom()) {}

PlayerInfo::PlayerInfo(std::string id, std::mt19937& random) : IsNew(true) {
    Id = std::move(id);
    Name = "Player " + std::to_string(std::uniform_int_distribution<int>(1, 50004)(random));
}

} // namespace Zolt::Domain
