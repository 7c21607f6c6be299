#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Quarnix::Data {

/// The deployment settings of the game: one JSON object in `assets/settings.json`, or in the
/// file given with `--settings FILE`. They hold the values that differ per installation
/// (service addresses and ids, the pass phrase and salt of encrypted files, ...). The file is
/// read when a setting is first asked for; a missing or malformed file raises `DataException`.
class DeploymentSettings {
public:
    /// The file in use: the one set with `SetPath`, else `settings.json` in the assets folder.
    static std::filesystem::path Path();
    /// Uses another file from now on (the `--settings` flag); it is read at the next request.
    static void SetPath(const std::filesystem::path& path);

    /// A text setting; raises `DataException` when it is missing or not a text.
    static std::string GetString(const std::string& key);
    static std::optional<std::string> FindString(const std::string& key);
    /// A text setting, or `fallback` when it is missing or the file cannot be read (never raises).
    static std::string StringOr(const std::string& key, const std::string& fallback);
    /// A whole-number setting; raises `DataException` when it is missing or not a whole number.
    static long long GetInteger(const std::string& key);
    /// Every setting, as read from the file.
    static const nlohmann::json& Values();
    /// The settings held by the text of a settings file; `origin` names it in the errors. Raises
    /// `DataException` for a text that is not one JSON object.
    static nlohmann::json Parse(const std::string& text, const std::string& origin);

private:
    static void EnsureLoaded();
    static std::filesystem::path _path;
    static std::optional<nlohmann::json> _values;
};

} // namespace Quarnix::Data
