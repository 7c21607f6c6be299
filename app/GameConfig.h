#pragma once

#include "app/Duration.h"
#include "app/TargetType.h"
#include "app/Team.h"
#include "data/Config.h"
#include "data/Dictionary.h"
#include "data/JSonSerializationPolicy.h"
#include "data/Reflection.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Zolt::Configs {

/// The game balance: teams, formations, match lengths, ratings. The built-in values are those of
/// the shipped Game.json; start-up replaces `AppConfig::Game()` with the shipped file when it loads.
class GameConfig
    : public Quarnix::Data::Config<GameConfig, Quarnix::Data::Serialization::JSonSerializationPolicy> {
public:
    static constexpr const char* FILE_NAME = "Game";
    /// Height coordinate of every formation position.
    static constexpr float fixedZ = -0.5f;
    /// Offset added to the second coordinate of every formation position.
    static constexpr float yFixer = 0.55f;

    GameConfig();

    int MaxPlayerCount = 5;
    int MaxTeamPower = 10;
    int MaxTeamTime = 10;
    float ShowNotificationSec = 2;
    float ShowMessageForSec = 8;
    float RegularTovoPropability = 0.8f;
    /// Deployment settings "GoalsDifferenceLeaderBoardID" and "WinsDifferenceLeaderBoardID".
    std::string GoalsDifferenceLeaderBoardID;
    std::string WinsDifferenceLeaderBoardID;
    /// The free teams.
    std::vector<Domain::Team> Teams;
    /// Five positions per formation, on the local (left) half, in insertion order.
    Quarnix::Data::Dictionary<std::string, std::vector<Engine::Vector3>> TeamFormations;
    std::vector<Domain::Duration> TeamDuratioms;
    Quarnix::Data::Dictionary<Enums::TargetType, Engine::Color> PenaltyTargetColors;

    /// The premium teams (`AppConfig::PremiumTeams()`) first, then the regular `Teams`.
    std::vector<Domain::Team> GetTeams() const;
    /// A random team named unlike `team`: a regular one with the chance `RegularTovoPropability`,
    /// else a premium one. When the list drawn has no team of another name the other list serves;
    /// when neither has one, raises `std::logic_error`.
    Domain::Team GetRandomTeamWithout(const Domain::Team& team) const;
    Domain::Team GetRandomTeamWithout(const Domain::Team& team, std::mt19937& random) const;

    /// Seconds per turn for a time rating: 14 + 0.2 × rating.
    static float GetTovoTeamTurnTime(int timeValue) { return static_cast<float>(timeValue) * 0.2f + 14; }
    /// Flick force factor for a power rating: (rating − 5) × 0.2 + 1.
    static float GetTovoTeamPower(int powerValue) { return static_cast<float>(powerValue - 5) * 0.2f + 1; }

    /// Fetches the shipped Game.json as a routine of `loader` ("file://" and the shipped
    /// "Configs" folder) and hands the restored config to `loaded`; a failed fetch goes to
    /// `onError` when given, a file that is not a game config raises inside the routine.
    static void LoadShipped(Engine::Component& loader,
                            std::function<void(std::shared_ptr<GameConfig>)> loaded,
                            std::function<void(const std::string&)> onError = {});
    /// The address LoadShipped fetches.
    static std::string ShippedUrl();

    /// A loaded balance must be playable: at least one formation, each with a finite place for
    /// every disc. Raises `SerializationError` naming the fault, so a damaged file is refused
    /// and the values in use stay.
    void OnRestored() override;

    QX_FIELDS(GameConfig, MaxPlayerCount, MaxTeamPower, MaxTeamTime, ShowNotificationSec, ShowMessageForSec,
              RegularTovoPropability, GoalsDifferenceLeaderBoardID, WinsDifferenceLeaderBoardID, Teams,
              TeamFormations, TeamDuratioms, PenaltyTargetColors)
};

} // namespace Zolt::Configs
