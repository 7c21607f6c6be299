#pragma once

#include "app/Tournament.h"
#include "app/UserFiles.h"
#include "data/Config.h"
#include "data/JSonSerializationPolicy.h"
#include "data/Reflection.h"

#include <memory>

namespace Zolt::Domain {

/// The tournament in progress (UserTournament.json in the user's folder). It is saved whenever the
/// cup changes (drawn, a match's result entered, dropped), so that it outlives the game being closed
/// or killed at any moment: a restart finds it as it stood after its last finished match.
class UserTournament
    : public Quarnix::Data::Config<UserTournament, Quarnix::Data::Serialization::JSonSerializationPolicy> {
public:
    static constexpr const char* FILE_NAME = "UserTournament";

    UserTournament() : Config(FILE_NAME) {}

    /// Empty when no cup is under way.
    std::shared_ptr<Domain::Tournament> Tournament;

    /// Makes `cup` the cup under way (empty: none) and saves.
    void SetTournament(std::shared_ptr<Domain::Tournament> cup) {
        Tournament = std::move(cup);
        Save();
    }
    /// Saves to the user's folder, waiting for the disk; a data folder that refuses the save keeps
    /// the cup in memory (`UserFiles`).
    void Save() {
        UserFiles::Save([this] { Config::Save(Quarnix::Data::StorageType::Documents); });
    }

    QX_FIELDS(UserTournament, Tournament)
};

} // namespace Zolt::Domain
