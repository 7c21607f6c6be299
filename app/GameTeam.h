#pragma once

#include "app/FormationModel.h"
#include "app/Team.h"
#include "data/Reflection.h"

namespace Zolt::UI::Game {

/// A team with the formation it plays (`GameModel::GameTeam`).
struct GameTeam {
    GameTeam() = default;
    GameTeam(Domain::Team team, Configuration::Models::FormationModel formation)
        : Formation(std::move(formation)), Team(std::move(team)) {}

    Configuration::Models::FormationModel Formation;
    Domain::Team Team;

    QX_FIELDS(GameTeam, Formation, Team)
};

} // namespace Zolt::UI::Game
