#pragma once

#include "data/StorageType.h"

#include <filesystem>
#include <string>

namespace Quarnix::Data {

/// The folders of the two storage places.
class ConfigHelper {
public:
    static constexpr const char* CONFIGS_FOLDER = "Configs";

    /// `StreamingAssets`: the shipped files' "Configs" folder. `Documents`: the user's data
    /// folder, created when missing. Both are absolute, unless the shipped folder is itself an
    /// address ("file:///...").
    static std::string GetPath(StorageType storage);
    /// The user's data folder (the engine's persistent data path).
    static std::string GetDocumentsPath();
    /// `path` unchanged when it already contains `prefix` ("file:///"), else `prefix` + `path` with
    /// the bytes an address cannot hold percent-encoded.
    static std::string ToFileUrl(const std::string& path, const std::string& prefix);
};

} // namespace Quarnix::Data
