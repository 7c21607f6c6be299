#pragma once

#include "app/Tournament.h"
#include "core/Observable.h"
#include "core/QxComponent.h"
#include "engine/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace Zolt::UI::Tournament::Models {

/// One match slot of the bracket: the two teams' names, and once decided who went on (1 the first
/// team, 2 the other, 0 undecided) and the score of a match the user played (-1 when none).
class TournamentTeamModel : public Quarnix::Core::DomainObject {
public:
    TournamentTeamModel(std::string localTeamName, std::string opponentTeamName)
        : localTeamName(std::move(localTeamName)), opponentTeamName(std::move(opponentTeamName)) {}
    explicit TournamentTeamModel(const Domain::Match& match)
        : localTeamName(match.FirstTeam.Name), opponentTeamName(match.SecondTeam.Name), winner(match.Winner),
          localGoals(match.FirstGoals), opponentGoals(match.SecondGoals) {}

    std::string localTeamName;
    std::string opponentTeamName;
    int winner = 0;
    int localGoals = -1;
    int opponentGoals = -1;
};

/// One round of the bracket: an entry per match, empty for a round not drawn yet.
class TournamentGroupModel : public Quarnix::Core::DomainObject {
public:
    TournamentGroupModel() = default;
    explicit TournamentGroupModel(std::vector<std::shared_ptr<TournamentTeamModel>> teams)
        : teams(std::move(teams)) {}
    explicit TournamentGroupModel(const std::vector<Domain::Match>& matchs);

    std::vector<std::shared_ptr<TournamentTeamModel>> teams;
};

} // namespace Zolt::UI::Tournament::Models

namespace Zolt::UI::Tournament::Components {

/// One match slot: both emblems with the teams' names under them, the score of a match the user
/// played between them ("v" before), the team that went out dimmed, and the gold ring behind the
/// user's team while it is still in the cup.
class TournamentTeamComponent : public Quarnix::UI::QxComponentWithModel<Models::TournamentTeamModel> {
public:
    Engine::Ref<Engine::Image> _localTovo;
    Engine::Ref<Engine::Image> _localShining;
    Engine::Ref<Engine::Image> _opponentTovo;
    Engine::Ref<Engine::Image> _opponentShining;
    Engine::Ref<Engine::Text> _localName;
    Engine::Ref<Engine::Text> _opponentName;
    Engine::Ref<Engine::Text> _score;
    /// The user's team, whose emblem is lit.
    std::string UserTeamName;

protected:
    void OnModelChanged(std::shared_ptr<Models::TournamentTeamModel> model) override;
};

/// One round of the bracket: a slot per match of that round.
class TournamentGroupComponent : public Quarnix::UI::QxComponentWithModel<Models::TournamentGroupModel> {
public:
    std::vector<Engine::Ref<TournamentTeamComponent>> _teams;
    std::string UserTeamName;

protected:
    void OnModelChanged(std::shared_ptr<Models::TournamentGroupModel> model) override;
};

} // namespace Zolt::UI::Tournament::Components
