/*
 * Supplies the game's balance values: teams, formations, match lengths and target colours. The
 * constructor fills in a complete built-in set, and `LoadShipped` fetches a replacement from the
 * shipped file. Start-up swaps that in only when the callback receives a config, so otherwise the
 * built-in values stay in use. `OnRestored` throws on formations that could not place a full side,
 * and the team draws combine `Teams` with the premium list.
 */
#include "app/GameConfig.h"

#include "core/UnseededRandom.h"

#include "app/AppConfig.h"
#include "data/DeploymentSettings.h"
#include "data/StreamingConfig.h"

#include <cmath>
#include <stdexcept>

namespace Zolt::Configs {

using Domain::Team;
using Engine::Vector3;

namespace {
// Formation places are written as flat x and y; the shared vertical offset and the fixed depth are
// added here, so the tables below hold y before the offset.
Vector3 At(float x, float y) {
    return {x, GameConfig::yFixer + y, GameConfig::fixedZ};
}

// A uniform pick among the teams not named `name`: the same odds as drawing until one differs.
const Team* PickOther(const std::vector<Team>& teams, const std::string& name, std::mt19937& random) {
    // The result points into `teams`, so it must be copied or used while that list is unchanged.
    // Null means that no team has another name.
    std::vector<const Team*> others;
    for (const Team& t : teams)
        if (t.Name != name) others.push_back(&t);
    if (others.empty()) return nullptr;
    return others[std::uniform_int_distribution<size_t>(0, others.size() - 1)(random)];
}
} // namespace

GameConfig::GameConfig() : Config(FILE_NAME) {
    GoalsDifferenceLeaderBoardID =
        Quarnix::Data::DeploymentSettings::StringOr("GoalsDifferenceLeaderBoardID", "");
    WinsDifferenceLeaderBoardID =
        Quarnix::Data::DeploymentSettings::StringOr("WinsDifferenceLeaderBoardID", "");
    for (const char* name :
         {"tovo_flag_Argentina", "tovo_flag_Brazil", "tovo_flag_England", "tovo_flag_France",
          "tovo_flag_Germany", "tovo_flag_Israel", "tovo_flag_Italy", "tovo_flag_Japan", "tovo_flag_Russia",
          "tovo_flag_SouthKorea", "tovo_flag_Spain", "tovo_flag_Turkey", "tovo_flag_USA"})
        Teams.emplace_back(name, 5, 5);
    // The digits of a name add up to the five discs and count them in groups from the lowest x
    // upwards: "1-2-2" has one at -15.4, two at -10 and two at -4.5. A new entry needs at least
    // five places to meet the rule in `OnRestored`.
    TeamFormations["1-2-2"] = {At(-15.4f, 0), At(-10, 5), At(-10, -5), At(-4.5f, 1.39f), At(-4.5f, -1.39f)};
    TeamFormations["1-3-1"] = {At(-14, 0), At(-9.5f, 0), At(-7, 3.5f), At(-7, -3.5f), At(-3, 0)};
    TeamFormations["1-2-1-1"] = {At(-15, 0), At(-11, 3.5f), At(-11, -3.5f), At(-6, 0), At(-3, 0)};
    TeamFormations["1-4-0"] = {At(-14, 0), At(-11, 5.5f), At(-11, 2), At(-11, -2), At(-11, -5.5f)};
    TeamFormations["1-1-1-1-1"] = {At(-15, 0), At(-12.5f, 2.5f), At(-9, 4.5f), At(-5, 5.5f), At(-1.5f, 5.5f)};
    for (int minutes : {3, 5, 8})
        TeamDuratioms.emplace_back(minutes);
    PenaltyTargetColors[Enums::TargetType::Empty] = Engine::Color{1, 1, 1, 1};
    PenaltyTargetColors[Enums::TargetType::Catched] = Engine::Color{0, 1, 0, 1};
    PenaltyTargetColors[Enums::TargetType::Missed] = Engine::Color{1, 0, 0, 1};
}

std::vector<Team> GameConfig::GetTeams() const {
    // Starts from a copy, so the shared premium list is not changed. Premium teams come first,
    // which fixes the order callers see.
    std::vector<Team> teams = AppConfig::PremiumTeams();
    teams.insert(teams.end(), Teams.begin(), Teams.end());
    return teams;
}

Team GameConfig::GetRandomTeamWithout(const Team& team) const {
    return GetRandomTeamWithout(team, Quarnix::Core::UnseededRandom());
}

Team GameConfig::GetRandomTeamWithout(const Team& team, std::mt19937& random) const {
    float draw = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    const std::vector<Team>& premium = AppConfig::PremiumTeams();
    // One draw picks the list and a second picks the team within it, so the odds between regular
    // and premium teams do not depend on how long the lists are. With a probability of 0.7, for
    // example, a draw of 0.6 picks a regular team and 0.8 a premium one.
    bool regular = draw <= RegularTovoPropability;
    const Team* pick = PickOther(regular ? Teams : premium, team.Name, random);
    // The chosen list may be empty or hold only the excluded name; the other list is then tried,
    // and the call throws only when both have nothing to offer.
    if (!pick) pick = PickOther(regular ? premium : Teams, team.Name, random);
    if (!pick) throw std::logic_error("No team other than " + team.Name + " to draw");
    return *pick;
}

void GameConfig::OnRestored() {
    using Quarnix::Data::Serialization::SerializationError;
    constexpr size_t discs = 5;
    // The loop below would accept an empty set without complaint, so this case needs its own
    // check.
    if (TeamFormations.Count() == 0)
        throw SerializationError("The balance file " + ConfigPath() + " has no TeamFormations");
    for (const auto& [name, places] : TeamFormations) {
        // Five is a minimum: a formation with four places is refused, while one with six passes.
        if (places.size() < discs)
            throw SerializationError("The formation \"" + name + "\" in " + ConfigPath() + " has " +
                                     std::to_string(places.size()) + " places, not " + std::to_string(discs));
        for (const Vector3& p : places)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                throw SerializationError("The formation \"" + name + "\" in " + ConfigPath() +
                                         " has a place that is not a finite position");
    }
}

std::string GameConfig::ShippedUrl() {
    return Quarnix::Data::ConfigHelper::ToFileUrl(
        GetPath(Quarnix::Data::StorageType::StreamingAssets) + "/Game.json", "file://");
}

void GameConfig::LoadShipped(Engine::Component& loader,
                             std::function<void(std::shared_ptr<GameConfig>)> loaded,
                             std::function<void(const std::string&)> onError) {
    ShippedConfigFetch<GameConfig>::Start(loader, ShippedUrl(), FILE_NAME, std::move(loaded),
                                          std::move(onError));
}

} // namespace Zolt::Configs
