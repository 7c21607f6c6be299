#pragma once

#include "app/Tournament.h"
#include "data/Config.h"
#include "data/JSonSerializationPolicy.h"
#include "data/Reflection.h"

#include <memory>

namespace Zolt::Domain {

/// The tournament in progress (UserTournament.json in the user's folder).
class UserTournament
    : public Quarnix::Data::Config<UserTournament, Quarnix::Data::Serialization::JSonSerializationPolicy> {
public:
    static constexpr const char* FILE_NAME = "UserTournament";

    UserTournament() : Config(FILE_NAME) {}

    /// Empty when no cup is under way.
    std::shared_ptr<Domain::Tournament> Tournament;

    QX_FIELDS(UserTournament, Tournament)
};

} // namespace Zolt::Domain
