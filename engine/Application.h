#pragma once

#include <filesystem>
#include <string>

namespace Engine {

/// Process-level facts the game asks of the platform.
class Application {
public:
    /// Writable folder for the user's files (created on first use).
    static std::filesystem::path PersistentDataPath();
    /// Read-only files shipped with the game (assets/StreamingAssets).
    static std::filesystem::path StreamingAssetsPath();
    /// Root of the shipped resources (assets/).
    static std::filesystem::path AssetsPath();
    /// True only when running inside a development tool; a built game answers false.
    static bool IsEditor() { return false; }
    static bool IsHeadless();
    /// A phone or tablet (never, for this desktop build).
    static constexpr bool IsMobile() { return false; }
    /// Asks the main loop to stop after the current frame; quit hooks run first.
    static void Quit();
    /// The run cannot go on: `message` goes to the log as one error line, then the main loop stops
    /// after the current frame and the process exits with `exitCode`.
    static void Fail(const std::string& message, int exitCode = 1);

    /// Frames per second the main loop aims for in a window (headless runs as fast as it can).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    /// One pointer at a time when false (the mouse is the one finger anyway).
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    /// Whether the game keeps running while its window is in the background.
    static bool RunInBackground();
    static void SetRunInBackground(bool run);

    /// The product the engine runs ("Demo"), set first thing by the program: the window's title;
    /// in lower case the data folder ($XDG_DATA_HOME/demo) and the installed assets
    /// (share/demo/assets); in capitals the environment's overrides (DEMO_DATA_DIR, DEMO_ASSETS_DIR)
    /// and DEMO_VERBOSE=1, which lets information lines through to stderr. Unset: "app".
    static void SetProductName(const std::string& name);
    static const std::string& ProductName();

    static void SetPersistentDataPath(const std::filesystem::path& path);
    static void SetAssetsPath(const std::filesystem::path& path);
    static void SetHeadless(bool headless);
    /// The data folder from the environment: <NAME>_DATA_DIR, else $XDG_DATA_HOME/<name>, else
    /// ~/.local/share/<name> (the product's name, see SetProductName).
    static std::filesystem::path DefaultPersistentDataPath();
    /// assets/ from <NAME>_ASSETS_DIR, beside the executable, or the source tree.
    static std::filesystem::path DefaultAssetsPath();
};

} // namespace Engine
