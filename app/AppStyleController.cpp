#include "app/AppStyleController.h"

#include "core/Enum.h"
#include "engine/Application.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace Zolt::UI {

using Engine::PhysicsMaterial;
using Enums::PhysicsType;

namespace {

/// A shipped picture at `path` (without extension), as the renderer resolves it.
bool PictureExists(const std::string& path) {
    std::filesystem::path base = Engine::Application::AssetsPath() / path;
    for (const char* ext : {".svg", ".png"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(base.string() + ext, ec)) return true;
    }
    return false;
}

std::uint32_t Fnv1a(const std::string& text, std::uint32_t seed = 2166136261u) {
    std::uint32_t h = seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string Hsl(float hue, float sat, float light) {
    auto f = [&](float n) {
        float k = std::fmod(n + hue / 30.0f, 12.0f);
        float a = sat * std::min(light, 1 - light);
        float v = light - a * std::max(-1.0f, std::min({k - 3, 9 - k, 1.0f}));
        return static_cast<int>(std::lround(v * 255));
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", f(0), f(8), f(4));
    return buf;
}

/// A file name that keeps only letters, digits, '_' and '-' of a team name, plus a hash of the
/// whole name, so that no name can reach outside the pictures folder.
std::string SafeFileName(const std::string& name) {
    std::string out;
    for (char c : name)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    if (out.size() > 64) out.resize(64);
    char hash[12];
    std::snprintf(hash, sizeof hash, "-%08x", Fnv1a(name));
    return out + hash;
}

std::string StarPoints(float cx, float cy, float outer, float inner) {
    std::string pts;
    for (int i = 0; i < 10; ++i) {
        float r = (i % 2) ? inner : outer;
        float a = -3.14159265f / 2 + static_cast<float>(i) * 3.14159265f / 5;
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.1f,%.1f ", cx + r * std::cos(a), cy + r * std::sin(a));
        pts += buf;
    }
    return pts;
}

/// One pitch type's materials: friction and bounciness of the ball, the pitch and the discs.
struct SurfaceSet {
    PhysicsType Type;
    PhysicsMaterial Ball, Earth, Player;
};

PhysicsMaterial Material(float friction, float bounce) {
    PhysicsMaterial m;
    m.DynamicFriction = friction;
    m.StaticFriction = friction;
    m.Bounciness = bounce;
    return m;
}

// The four pitches. Regular is the reference; mud grips and kills bounces, sand grips more than
// grass and bounces in between, neon is slick and lively.
const SurfaceSet SurfaceSets[] = {
    {PhysicsType::Regular, Material(0.30f, 0.55f), Material(0.30f, 0.50f), Material(0.30f, 0.50f)},
    {PhysicsType::Mud, Material(0.45f, 0.20f), Material(0.50f, 0.15f), Material(0.50f, 0.20f)},
    {PhysicsType::Sand, Material(0.38f, 0.35f), Material(0.42f, 0.35f), Material(0.42f, 0.35f)},
    {PhysicsType::Neon, Material(0.18f, 0.80f), Material(0.18f, 0.75f), Material(0.18f, 0.75f)},
};

} // namespace

std::filesystem::path AppStyleController::GeneratedPicturesFolder() {
    return std::filesystem::temp_directory_path() / ("zolt-pictures-" + std::to_string(::getuid()));
}

std::string AppStyleController::MakeEmblemSvg(const std::string& name) {
    std::uint32_t h = Fnv1a(name);
    float hue = static_cast<float>(h % 360);
    float hue2 = std::fmod(hue + 140 + static_cast<float>((h >> 9) % 80), 360.0f);
    std::string primary = Hsl(hue, 0.68f, 0.42f);
    std::string primaryDark = Hsl(hue, 0.70f, 0.26f);
    std::string secondary = Hsl(hue2, 0.80f, 0.58f);
    int motif = static_cast<int>((h >> 17) % 4);
    bool flag = name.rfind("tovo_flag_", 0) == 0;

    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        "<defs><radialGradient id=\"shine\" cx=\"0.38\" cy=\"0.3\" r=\"0.75\">"
        "<stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0.35\"/>"
        "<stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0\"/></radialGradient></defs>\n";
    svg += "<circle cx=\"128\" cy=\"128\" r=\"126\" fill=\"" + primaryDark + "\"/>\n";
    svg += "<circle cx=\"128\" cy=\"128\" r=\"112\" fill=\"" + primary + "\"/>\n";
    if (flag) {
        // Three bands across the badge, drawn as circle segments.
        std::string third = Hsl(std::fmod(hue2 + 120, 360.0f), 0.75f, 0.5f);
        svg += "<path d=\"M 90.7 23.9 A 112 112 0 0 0 90.7 232.1 Z\" fill=\"" + secondary + "\"/>\n";
        svg += "<path d=\"M 165.3 23.9 A 112 112 0 0 1 165.3 232.1 Z\" fill=\"" + third + "\"/>\n";
        svg += "<rect x=\"90.7\" y=\"20\" width=\"74.6\" height=\"216\" fill=\"#f4f4f4\" opacity=\"0.9\"/>\n";
        svg += "<circle cx=\"128\" cy=\"128\" r=\"112\" fill=\"none\" stroke=\"" + primaryDark +
               "\" stroke-width=\"6\"/>\n";
    } else if (motif == 0) {
        svg += "<polygon points=\"" + StarPoints(128, 132, 70, 30) + "\" fill=\"" + secondary + "\"/>\n";
    } else if (motif == 1) {
        svg += "<path d=\"M 40 150 L 128 80 L 216 150 L 216 186 L 128 116 L 40 186 Z\" fill=\"" + secondary +
               "\"/>\n";
        svg += "<circle cx=\"128\" cy=\"70\" r=\"16\" fill=\"#ffffff\"/>\n";
    } else if (motif == 2) {
        svg += "<path d=\"M 128 16 A 112 112 0 0 1 128 240 Z\" fill=\"" + secondary + "\"/>\n";
        svg += "<circle cx=\"128\" cy=\"128\" r=\"40\" fill=\"#ffffff\"/>\n";
        svg += "<circle cx=\"128\" cy=\"128\" r=\"26\" fill=\"" + primaryDark + "\"/>\n";
    } else {
        svg += "<path d=\"M 78 62 L 178 62 L 178 130 Q 178 182 128 204 Q 78 182 78 130 Z\" fill=\"" +
               secondary + "\" stroke=\"#ffffff\" stroke-width=\"8\"/>\n";
        svg += "<rect x=\"118\" y=\"62\" width=\"20\" height=\"138\" fill=\"#ffffff\"/>\n";
    }
    svg += "<circle cx=\"128\" cy=\"128\" r=\"119\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"8\"/>\n";
    svg += "<circle cx=\"128\" cy=\"128\" r=\"112\" fill=\"url(#shine)\"/>\n";
    svg += "</svg>\n";
    return svg;
}

std::string AppStyleController::GetTeamTovo(const std::string& name) {
    if (name.empty()) return {};
    if (auto it = _teamTovos.find(name); it != _teamTovos.end()) return it->second;
    std::string picture;
    std::string shipped = _teamTovosPath + name;
    if (name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
        PictureExists(shipped)) {
        picture = shipped;
    } else {
        std::filesystem::path folder = GeneratedPicturesFolder() / "Tovos";
        std::filesystem::path file = folder / (SafeFileName(name) + ".svg");
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (!std::filesystem::is_regular_file(file, ec)) {
            // Written beside and renamed, so that a reader never sees half a picture.
            std::filesystem::path temp = file;
            temp += "." + std::to_string(::getpid()) + ".tmp";
            {
                std::ofstream out(temp, std::ios::binary | std::ios::trunc);
                out << MakeEmblemSvg(name);
            }
            std::filesystem::rename(temp, file, ec);
            if (ec) std::filesystem::remove(temp, ec);
        }
        if (std::filesystem::is_regular_file(file, ec)) picture = file.string();
    }
    if (!picture.empty()) _teamTovos[name] = picture;
    return picture;
}

std::string AppStyleController::GetLanguageFlag(const std::string& name) {
    if (auto it = _languageFlags.find(name); it != _languageFlags.end()) return it->second;
    std::string path = _languageFlagsPath + name;
    if (name.empty() || name.find('/') != std::string::npos || !PictureExists(path)) return {};
    _languageFlags[name] = path;
    return path;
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
    for (const SurfaceSet& s : SurfaceSets)
        if (s.Type == type) return Domain::GamePhysics(s.Ball, s.Earth, s.Player);
    return Domain::GamePhysics(SurfaceSets[0].Ball, SurfaceSets[0].Earth, SurfaceSets[0].Player);
}

PhysicsType AppStyleController::GetRandomGamePhysic(std::mt19937& random) {
    return static_cast<PhysicsType>(1 << std::uniform_int_distribution<int>(0, 3)(random));
}

PhysicsType AppStyleController::GetRandomGamePhysic() {
    static thread_local std::mt19937 random{std::random_device{}()};
    return GetRandomGamePhysic(random);
}

} // namespace Zolt::UI
