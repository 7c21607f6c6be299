/*
 * Picks a random team by first gathering those whose names are not taken, so one draw is enough.
 */
#include "app/TeamServices.h"

#include "core/UnseededRandom.h"

#include "app/AppConfig.h"

#include <algorithm>

namespace Zolt::Services {

std::optional<Domain::Team> TeamServices::GetRandomTeam(const std::vector<std::string>& usedNames,
                                                        std::mt19937& random) {
    std::vector<Domain::Team> free;
    for (Domain::Team& team : AppConfig::Game()->GetTeams())
        if (std::find(usedNames.begin(), usedNames.end(), team.Name) == usedNames.end())
            free.push_back(std::move(team));
    // Without this check, size() - 1 would wrap round to a huge index on an empty list. With three
    // free teams the index is 0 to 2.
    if (free.empty()) return std::nullopt;
    return free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(random)];
}

std::optional<Domain::Team> TeamServices::GetRandomTeam(const std::vector<std::string>& usedNames) {
    return GetRandomTeam(usedNames, Quarnix::Core::UnseededRandom());
}

} // namespace Zolt::Services
