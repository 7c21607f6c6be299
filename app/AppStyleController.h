#pragma once

#include "app/FormationModel.h"
#include "app/GamePhysics.h"
#include "app/PhysicsType.h"
#include "core/MonoSingleton.h"

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Zolt::UI {

/// Finds pictures and surface materials by name: team emblems, language flags, pitch pictures
/// and the materials of each pitch type. A picture is a resource path that sprites and images
/// draw; an empty path is no picture. Emblems and flags are looked up once and kept; pitch
/// pictures and materials are loaded on each call (once a match).
class AppStyleController : public Quarnix::Core::MonoSingleton<AppStyleController> {
public:
    /// The emblem of a team ("Tovos/tovo_flag_Brazil"), or empty when none is shipped.
    std::string GetTeamTovo(const std::string& name);
    /// The flag of a language ("Flags/English"), or empty when none is shipped.
    std::string GetLanguageFlag(const std::string& name);
    static std::vector<Configuration::Models::FormationModel>
    StringToModel(const std::vector<std::string>& list);

    /// The pitch surface picture ("Quarnix/Game/FieldSand").
    std::string GetGameStyle(Enums::PhysicsType type) const;
    /// The picture behind the pitch ("Quarnix/Game/BGSand").
    std::string GetGameBG(Enums::PhysicsType type) const;
    /// The ball, pitch and disc materials of a pitch type, read from the data files
    /// "Quarnix/Physics/<Type>/Ball", "/EarthPhysics" and "/PlayerPhysics". A missing or
    /// unreadable file is logged and leaves the engine's default material in its place.
    Domain::GamePhysics GetGamePhysics(Enums::PhysicsType type) const;
    /// One surface material file (JSON: DynamicFriction, StaticFriction, Bounciness,
    /// FrictionCombine, BounceCombine); none when it is missing or unreadable.
    static std::optional<Engine::PhysicsMaterial> LoadPhysicsMaterial(const std::string& resourcePath);
    /// `Regular`, `Mud`, `Sand` or `Neon`, each with probability one quarter.
    static Enums::PhysicsType GetRandomGamePhysic();
    static Enums::PhysicsType GetRandomGamePhysic(std::mt19937& random);

    /// How many emblems were found (each name once).
    size_t CachedTovoCount() const { return _teamTovos.size(); }

private:
    std::string _teamTovosPath = "Tovos/";
    std::string _gameSceneBGPath = "Quarnix/Game/";
    std::string _gameScenePhysicsPath = "Quarnix/Physics/";
    std::string _languageFlagsPath = "Flags/";
    std::map<std::string, std::string> _teamTovos;
    std::map<std::string, std::string> _languageFlags;
};

} // namespace Zolt::UI
