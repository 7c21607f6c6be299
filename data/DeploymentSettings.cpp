/*
 * Reads the settings file on first request and answers lookups from the parsed copy. The getters
 * go through `Values`, which calls `EnsureLoaded`; that one reads the file named by `Path` and has
 * `Parse` check it. The path and the parsed object are static, so one set of settings serves the
 * whole process.
 */
#include "data/DeploymentSettings.h"

#include "data/DataException.h"
#include "engine/Application.h"

#include <fstream>
#include <sstream>

namespace Quarnix::Data {

std::filesystem::path DeploymentSettings::_path;
// Empty until a file has been read and accepted.
std::optional<nlohmann::json> DeploymentSettings::_values;

std::filesystem::path DeploymentSettings::Path() {
    if (!_path.empty()) return _path;
    return Engine::Application::AssetsPath() / "settings.json";
}

void DeploymentSettings::SetPath(const std::filesystem::path& path) {
    _path = path;
    // Drops the old file's values, so references obtained from `Values` earlier are no longer
    // valid.
    _values.reset();
}

void DeploymentSettings::EnsureLoaded() {
    if (_values) return;
    std::filesystem::path path = Path();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataException("Cannot read the settings file " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    // Assigned only when `Parse` returns, so after a failure the next request tries the file
    // again.
    _values = Parse(text.str(), path.string());
}

nlohmann::json DeploymentSettings::Parse(const std::string& text, const std::string& origin) {
    // The parser takes a NUL byte for the end of the text, which would let anything after it pass.
    if (size_t nul = text.find('\0'); nul != std::string::npos)
        throw DataException("The settings file " + origin + " holds a NUL byte at offset " +
                            std::to_string(nul));
    nlohmann::json values;
    try {
        values = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) { // also a number too large for a double
        throw DataException("The settings file " + origin + " is not valid JSON: " + e.what());
    }
    // Valid JSON such as `[1]` or `5` is refused here, because the lookups need an object.
    if (!values.is_object())
        throw DataException("The settings file " + origin + " does not hold a JSON object");
    return values;
}

const nlohmann::json& DeploymentSettings::Values() {
    EnsureLoaded();
    return *_values;
}

// A missing key and a value that is not text both give nullopt, while an unreadable file still
// raises through `Values`.
std::optional<std::string> DeploymentSettings::FindString(const std::string& key) {
    const nlohmann::json& values = Values();
    auto it = values.find(key);
    if (it == values.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string DeploymentSettings::StringOr(const std::string& key, const std::string& fallback) {
    try {
        // The catch covers the loading errors, which `FindString` lets through.
        if (auto value = FindString(key)) return *value;
    } catch (const std::exception&) {
    }
    return fallback;
}

std::string DeploymentSettings::GetString(const std::string& key) {
    if (auto value = FindString(key)) return *value;
    throw DataException("The settings file " + Path().string() + " has no text setting \"" + key + "\"");
}

long long DeploymentSettings::GetInteger(const std::string& key) {
    const nlohmann::json& values = Values();
    auto it = values.find(key);
    // The JSON type decides, not the value: 5 passes, while 5.0 and "5" are refused.
    if (it == values.end() || !it->is_number_integer())
        throw DataException("The settings file " + Path().string() + " has no whole-number setting \"" + key +
                            "\"");
    return it->get<long long>();
}

} // namespace Quarnix::Data
