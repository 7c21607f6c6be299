#pragma once

#include "data/Config.h"
#include "data/JSonSerializationPolicy.h"
#include "data/Reflection.h"

namespace Zolt::Configs {

/// The size of a knock-out cup. Never saved or loaded.
class TournamentConfig
    : public Quarnix::Data::Config<TournamentConfig, Quarnix::Data::Serialization::JSonSerializationPolicy> {
public:
    static constexpr const char* FILE_NAME = "Tournament";

    TournamentConfig() : Config(FILE_NAME) {}

    int RoundsCount = 3;

    /// 2 to the power `RoundsCount` (0 for a count outside 0 to 30).
    int TotalPlayersCount() const { return RoundsCount >= 0 && RoundsCount <= 30 ? 1 << RoundsCount : 0; }

    QX_FIELDS(TournamentConfig, RoundsCount)
};

} // namespace Zolt::Configs
