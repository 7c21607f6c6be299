/*
 * Turns names and pitch types into resource paths and surface materials. Emblems and flags share
 * one cached lookup that checks the shipped files, while pitch pictures are composed as paths
 * without checking that a file exists. Materials are read from JSON on each request, and a file
 * that cannot be used is replaced by a default material, so callers still get a complete set of
 * three.
 */
#include "app/AppStyleController.h"

#include "core/UnseededRandom.h"

#include "app/MonoLogChannel.h"
#include "core/Enum.h"
#include "core/MonoLog.h"
#include "engine/Application.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace Zolt::UI {

using Engine::PhysicsMaterial;
using Enums::PhysicsType;

namespace {

/// A name that stays inside its resource folder.
bool IsPlainName(const std::string& name) {
    // The ".." test looks for the two dots anywhere, so a name like "a..b" is refused as well as
    // "../a".
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

/// A shipped picture at `path` (without extension), as the renderer resolves it.
bool PictureExists(const std::string& path) {
    std::filesystem::path base = Engine::Application::AssetsPath() / path;
    for (const char* ext : {".svg", ".png"}) {
        // The error code overload keeps a file system error from throwing; such a picture counts
        // as absent. The extension is appended to the text, so a dot inside the name survives.
        std::error_code ec;
        if (std::filesystem::is_regular_file(base.string() + ext, ec)) return true;
    }
    return false;
}

/// The picture `folder` + `name` through `cache`: found once, then kept; none is not kept, so a
/// picture shipped later is still found.
std::string CachedPicture(std::map<std::string, std::string>& cache, const std::string& folder,
                          const std::string& name) {
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string path = folder + name;
    if (!IsPlainName(name) || !PictureExists(path)) return {};
    // The key is the bare name without its folder, so each folder needs a cache of its own; a team
    // and a language with the same name would otherwise share one path.
    cache[name] = path;
    return path;
}

// The comparison is exact, including case: "average" gives no mode, which makes the loader reject
// the whole file.
std::optional<Engine::PhysicsMaterialCombine> CombineByName(const std::string& name) {
    using Engine::PhysicsMaterialCombine;
    for (auto [text, mode] : {std::pair{"Average", PhysicsMaterialCombine::Average},
                              std::pair{"Minimum", PhysicsMaterialCombine::Minimum},
                              std::pair{"Multiply", PhysicsMaterialCombine::Multiply},
                              std::pair{"Maximum", PhysicsMaterialCombine::Maximum}})
        if (name == text) return mode;
    return std::nullopt;
}

} // namespace

std::optional<PhysicsMaterial> AppStyleController::LoadPhysicsMaterial(const std::string& resourcePath) {
    std::ifstream in(Engine::Application::AssetsPath() / (resourcePath + ".json"), std::ios::binary);
    if (!in) return std::nullopt;
    // With exceptions switched off, broken JSON gives a discarded value. That is not an object
    // either, so the next check covers both bad syntax and a wrong top-level type.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    PhysicsMaterial m;
    // A missing key counts as success and keeps the engine's default, but a value of the wrong
    // type fails. So `{}` loads as the default material, while a "Bounciness" given as the text
    // "0.5" rejects the file.
    auto number = [&](const char* key, float& field) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number()) return false;
        field = it->get<float>();
        return true;
    };
    auto combine = [&](const char* key, Engine::PhysicsMaterialCombine& field) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string()) return false;
        auto mode = CombineByName(it->get<std::string>());
        if (mode) field = *mode;
        return mode.has_value();
    };
    // The first failure ends the chain. Fields already read are lost with the local `m`, so a
    // half-read material is not returned.
    if (!number("DynamicFriction", m.DynamicFriction) || !number("StaticFriction", m.StaticFriction) ||
        !number("Bounciness", m.Bounciness) || !combine("FrictionCombine", m.FrictionCombine) ||
        !combine("BounceCombine", m.BounceCombine))
        return std::nullopt;
    return m;
}

std::string AppStyleController::GetTeamTovo(const std::string& name) {
    return CachedPicture(_teamTovos, _teamTovosPath, name);
}

std::string AppStyleController::GetLanguageFlag(const std::string& name) {
    return CachedPicture(_languageFlags, _languageFlagsPath, name);
}

std::vector<Configuration::Models::FormationModel>
AppStyleController::StringToModel(const std::vector<std::string>& list) {
    std::vector<Configuration::Models::FormationModel> out;
    out.reserve(list.size());
    for (const std::string& s : list)
        out.emplace_back(s);
    return out;
}

std::string AppStyleController::GetGameStyle(PhysicsType type) const {
    return _gameSceneBGPath + "Field" + Quarnix::Core::EnumName(type);
}

std::string AppStyleController::GetGameBG(PhysicsType type) const {
    return _gameSceneBGPath + "BG" + Quarnix::Core::EnumName(type);
}

Domain::GamePhysics AppStyleController::GetGamePhysics(PhysicsType type) const {
    std::string folder = _gameScenePhysicsPath + Quarnix::Core::EnumName(type);
    // Each material falls back by itself: if only "Ball" is unreadable, the other two still come
    // from their files.
    auto load = [&](const char* name) {
        std::string path = folder + "/" + name;
        if (auto material = LoadPhysicsMaterial(path)) return *material;
        Quarnix::Core::MonoLog::LogWarning(Zolt::MonoLogChannel::Configs,
                                           "Cannot read the surface material " + path);
        return PhysicsMaterial{};
    };
    // The argument order is ball, pitch, disc. C++ does not fix the order in which arguments are
    // evaluated, so warnings may be logged in another order.
    return Domain::GamePhysics(load("Ball"), load("EarthPhysics"), load("PlayerPhysics"));
}

PhysicsType AppStyleController::GetRandomGamePhysic(std::mt19937& random) {
    // Both bounds are inclusive, so the shift gives 1, 2, 4 or 8. The cast checks nothing: the
    // four pitch types must keep these single-bit values, and a fifth needs a wider range here.
    return static_cast<PhysicsType>(1 << std::uniform_int_distribution<int>(0, 3)(random));
}

PhysicsType AppStyleController::GetRandomGamePhysic() {
    return GetRandomGamePhysic(Quarnix::Core::UnseededRandom());
}

} // namespace Zolt::UI
