#pragma once

#include "core/MonoSingleton.h"

#include "engine/LogStream.h"
#include "engine/Math.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zolt::UI::Debugs {

enum class DebugPanelState { Deactivate = 0, ShowHelpers = 1, Activate = 2 };
enum class DebugPanelPage { Console = 0 };

/// What the console shows.
struct ConsoleParams {
    Engine::Vector2 Scroll{0, 0};
    int Page = 0;
    std::string Log;
    bool NeedMoveToEnd = true;
};

/// The developer's panel over the game: a "..." button in the bottom-left corner that steps
/// through hidden, helper buttons and the console of the log, in pages of 100 lines, which can be
/// cleared, copied and saved to a file in the data folder. Every line of the engine's log, from
/// any thread, reaches the console.
class DebugPanel : public Quarnix::Core::MonoSingleton<DebugPanel> {
public:
    /// Lines per page of the console.
    static constexpr int kMaxCountLogSymbols = 100;
    /// Dropped from the log: a message the platform repeats that tells the developer nothing.
    static constexpr const char* kIgnoredMessage =
        "A script behaviour has a different serialization layout when loading.";

    DebugPanelState State() const { return _state; }
    DebugPanelPage CurrentPage() const { return _currentPage; }
    /// A press on the "..." button: Deactivate, ShowHelpers, Activate, then Deactivate again.
    void PressMenuButton();

    /// The console's state now.
    ConsoleParams Console() const;
    int PageCount() const;
    /// The lines of the page on show, after the jump to the end the log asked for.
    std::string PageText();
    void Previous();
    void Next();
    /// Empties the log; the "..." button's text turns white again.
    void Clear();
    /// The whole log to the clipboard (the interface's and the native one) and to the log file;
    /// then "Copy success" joins the log.
    void Copy();
    /// Writes the whole log to `LogFilePath()`, replacing the file.
    void SaveLog();
    /// "log{date}__({time}).txt" of the panel's creation in the data folder, e.g.
    /// "log12_24_2026__(03_05).txt".
    std::filesystem::path LogFilePath() const;
    /// White, yellow after a warning, red after an error, an assertion or an exception.
    Engine::Color MenuButtonColor() const;
    /// The text of the helpers' text field.
    const std::string& Message() const { return _message; }

    /// The console's pages of `log`: split at line breaks, `linesPerPage` lines each, at least one.
    static std::vector<std::string> SplitPages(const std::string& log, int linesPerPage);
    /// The name of a message type in the console ("Log", "Warning", "Error", "Exception").
    static const char* TypeName(Engine::LogType type);

    /// Places of the controls, in interface pixels from the top left of a `screen` (w, h).
    struct Layout {
        Engine::Vector2 MenuButtonMin, MenuButtonSize;
        Engine::Vector2 HelperSize;
        Engine::Vector2 WindowMin, WindowSize;
    };
    static Layout LayoutFor(Engine::Vector2 screen);

protected:
    void Init() override;
    void OnReleaseResources() override;

private:
    enum class Tint { White, Yellow, Red };
    /// Shared with the log listener, which may run on any thread.
    struct Shared {
        mutable std::mutex mutex;
        ConsoleParams console;
        int pageCount = 1;
        Tint tint = Tint::White;
        std::filesystem::path file;
    };
    static void OnLog(Shared& shared, Engine::LogType type, const std::string& text);
    /// Writes the log; returns the path written, empty on failure (logged).
    static std::filesystem::path Save(Shared& shared);
    static void LogSaved(const std::filesystem::path& path);

    void SetState(DebugPanelState state);
    void Draw();
    void DrawHelpers(const Layout& layout);
    void DrawConsole(const Layout& layout);

    std::chrono::system_clock::time_point _sessionTime;
    DebugPanelState _state = DebugPanelState::Deactivate;
    DebugPanelPage _currentPage = DebugPanelPage::Console;
    std::string _message;
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
    int _listener = 0;
    int _gui = 0;
    bool _blocking = false;
};

} // namespace Zolt::UI::Debugs
