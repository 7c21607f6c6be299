#pragma once

#include "app/Team.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Zolt::Services {

/// Draws teams that are not yet used.
class TeamServices {
public:
    /// A uniformly chosen team of `GameConfig::GetTeams()` whose name is none of `usedNames`;
    /// none when every team is used.
    static std::optional<Domain::Team> GetRandomTeam(const std::vector<std::string>& usedNames);
    static std::optional<Domain::Team> GetRandomTeam(const std::vector<std::string>& usedNames,
                                                     std::mt19937& random);
    static std::optional<Domain::Team> GetRandomTeam() { return GetRandomTeam({}); }
};

} // namespace Zolt::Services
