/*
 * Works out the folders of the two storage places and turns paths into file addresses. Paths
 * become absolute and normalised, so a later change of working directory does not affect them.
 */
#include "data/ConfigHelper.h"

#include "engine/Application.h"
#include "engine/WebRequest.h"

#include <system_error>

namespace Quarnix::Data {

namespace fs = std::filesystem;

namespace {
std::string Absolute(const fs::path& path) {
    // An address is returned as it is, since normalising would shrink its "//" to a single slash
    // and `fs::absolute` would put the working directory before it.
    if (path.string().find("://") != std::string::npos) return path.string();
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal().string();
}
} // namespace

std::string ConfigHelper::GetPath(StorageType storage) {
    if (storage == StorageType::StreamingAssets)
        return Absolute(Engine::Application::StreamingAssetsPath() / CONFIGS_FOLDER);
    return GetDocumentsPath();
}

std::string ConfigHelper::GetDocumentsPath() {
    fs::path path = Engine::Application::PersistentDataPath();
    std::error_code ec;
    fs::create_directories(path, ec);
    return Absolute(path);
}

std::string ConfigHelper::ToFileUrl(const std::string& path, const std::string& prefix) {
    if (path.find(prefix) != std::string::npos) return path;
    // A folder name may hold '%', '#' or blanks: the path is encoded so that the address names it.
    return prefix + Engine::WebRequest::EncodePath(path);
}

} // namespace Quarnix::Data
