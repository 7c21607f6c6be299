/*
 * Keeps the process-wide settings in one static struct and works out the data and asset folders
 * from the product name, the environment and the executable's location. Each folder is resolved on
 * the first request that finds it unset and then kept, so the product name and any overriding path
 * must be set before that request. Stop requests go to the current world, if there is one. The
 * settings have no lock.
 */
#include "engine/Application.h"

#include "engine/LogStream.h"
#include "engine/World.h"

#include <cctype>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

#ifndef ENGINE_SOURCE_ASSETS_DIR
#define ENGINE_SOURCE_ASSETS_DIR "assets"
#endif

namespace Engine {

namespace fs = std::filesystem;

namespace {
struct AppPaths {
    std::string productName = "app";
    fs::path persistent;
    fs::path assets;
    bool headless = false;
    int targetFrameRate = 60;
    bool multiTouch = false;
    bool runInBackground = false;
};
// A function-local static is built on first use, so other static initialisers can already call the
// setters.
AppPaths& Paths() {
    static AppPaths paths;
    return paths;
}

// Resolves the link Linux keeps to the running binary. On failure the path is empty, which
// DefaultAssetsPath tests before it accepts a candidate.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}
// The cast to unsigned char matters: tolower and toupper are undefined for negative values, which
// a plain char may hold for non-ASCII bytes.
std::string Cased(std::string text, int (*change)(int)) {
    for (char& c : text)
        c = static_cast<char>(change(static_cast<unsigned char>(c)));
    return text;
}
std::string Folder() {
    return Cased(Paths().productName, std::tolower);
}
// Product "Demo" with suffix "_DATA_DIR" reads DEMO_DATA_DIR. The result is null when the variable
// is unset.
const char* Environment(const std::string& suffix) {
    return std::getenv((Cased(Paths().productName, std::toupper) + suffix).c_str());
}
} // namespace

void Application::SetProductName(const std::string& name) {
    Paths().productName = name;
    // The name must be stored first, because Environment builds the variable from it. Only the
    // first character counts: "1" turns verbose on, while "0" or an empty value turns it off.
    const char* verbose = Environment("_VERBOSE");
    LogStream::SetVerbose(verbose && *verbose && *verbose != '0');
}

const std::string& Application::ProductName() {
    return Paths().productName;
}

fs::path Application::DefaultPersistentDataPath() {
    // An empty variable counts as unset here and in the steps below. The override is used as it
    // is, without the product folder appended.
    if (const char* dir = Environment("_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / Folder();
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share" / Folder();
    return fs::temp_directory_path() / Folder();
}

fs::path Application::DefaultAssetsPath() {
    if (const char* dir = Environment("_ASSETS_DIR"); dir && *dir) return dir;
    fs::path exeDir = ExecutableDir();
    // For /opt/demo/bin/demo this tries /opt/demo/bin/assets, /opt/demo/assets and
    // /opt/demo/share/demo/assets, in that order.
    for (fs::path candidate : {exeDir / "assets", exeDir.parent_path() / "assets",
                               exeDir.parent_path() / "share" / Folder() / "assets"}) {
        std::error_code ec;
        // With an empty exeDir the candidates would be relative to the working directory, so they
        // are skipped. The error_code overload makes an unreadable folder a miss instead of an
        // exception.
        if (!exeDir.empty() && fs::is_directory(candidate / "StreamingAssets", ec)) return candidate;
    }
    return ENGINE_SOURCE_ASSETS_DIR;
}

fs::path Application::PersistentDataPath() {
    auto& p = Paths();
    if (p.persistent.empty()) p.persistent = DefaultPersistentDataPath();
    std::error_code ec;
    // Runs on every call, so a folder deleted meanwhile is made again. Errors are dropped and the
    // path is returned regardless; a caller notices when it opens a file.
    fs::create_directories(p.persistent, ec);
    return p.persistent;
}

fs::path Application::AssetsPath() {
    auto& p = Paths();
    if (p.assets.empty()) p.assets = DefaultAssetsPath();
    return p.assets;
}

fs::path Application::StreamingAssetsPath() {
    return AssetsPath() / "StreamingAssets";
}

bool Application::IsHeadless() {
    return Paths().headless;
}

void Application::Quit() {
    if (World* w = World::TryCurrent()) w->RequestQuit();
}

void Application::Fail(const std::string& message, int exitCode) {
    LogStream::Error(message);
    // Without a world only the log line remains; the exit code goes nowhere.
    if (World* w = World::TryCurrent()) w->RequestQuit(exitCode);
}

int Application::TargetFrameRate() {
    return Paths().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    Paths().targetFrameRate = framesPerSecond;
}
bool Application::MultiTouchEnabled() {
    return Paths().multiTouch;
}
void Application::SetMultiTouchEnabled(bool enabled) {
    Paths().multiTouch = enabled;
}
bool Application::RunInBackground() {
    return Paths().runInBackground;
}
void Application::SetRunInBackground(bool run) {
    Paths().runInBackground = run;
}

void Application::SetPersistentDataPath(const fs::path& path) {
    Paths().persistent = path;
}
void Application::SetAssetsPath(const fs::path& path) {
    Paths().assets = path;
}
void Application::SetHeadless(bool headless) {
    Paths().headless = headless;
}

} // namespace Engine
