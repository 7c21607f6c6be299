/*
 * Draws an in-game log console with ImGui and keeps the text behind it. Engine messages enter
 * through a listener that may run on any thread, are appended to the state in `_shared` under its
 * mutex, and set the menu button's tint; warnings and worse also write the log to disk. The drawer
 * registered in `Init` renders the button each time it runs, then the helpers or the console,
 * depending on `_state`. Page moves are requested through `NeedMoveToEnd` and carried out by
 * `PageText` when the console is next drawn. The mutex is not recursive, so code holding it must
 * not call a method that locks it again.
 */
#include "diagnostics/DebugPanel.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"
#include "data/AtomicFile.h"
#include "data/ConfigHelper.h"
#include "native/NativeServicesProxy.h"
#include "ui/EngineSeams.h"
#include "ui/UIManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/SystemColors.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace Zolt::UI::Debugs {

namespace fs = std::filesystem;
using Quarnix::Core::MonoLog;

namespace {

const Engine::Color kWarning = Engine::Color::FromRgb(0xffd60a);
const Engine::Color kError = Engine::Color::FromRgb(0xff5a4e);

// `alpha` scales the colour's own alpha instead of replacing it, so a half-transparent colour
// passed with 0.5 ends at 0.25.
ImVec4 ToIm(Engine::Color c, float alpha = 1) {
    return ImVec4(c.r, c.g, c.b, c.a * alpha);
}

/// Lines of `log` split at line breaks; a final line break ends the last line.
size_t LineCount(const std::string& log) {
    // Returning early also keeps `back()` below from being called on an empty string, which is
    // undefined.
    if (log.empty()) return 0;
    size_t breaks = static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
    return log.back() == '\n' ? breaks : breaks + 1;
}

// Must agree with the number of pages `SplitPages` returns, but gets there without building them,
// since it runs for each appended entry. It rounds up: 250 lines at 100 per page give (250 + 99) /
// 100 = 3. An empty log still counts as one page, which keeps `pageCount - 1` a valid page index.
int PagesOf(const std::string& log, int linesPerPage) {
    size_t lines = LineCount(log);
    return std::max(1, static_cast<int>((lines + static_cast<size_t>(linesPerPage) - 1) / linesPerPage));
}

} // namespace

// `OnLog` writes this name plus a colon as an entry's first line, and `DrawConsole` picks the
// colour by comparing against that text, so a changed name must be changed there too.
const char* DebugPanel::TypeName(Engine::LogType type) {
    switch (type) {
    case Engine::LogType::Info:
        return "Log";
    case Engine::LogType::Warning:
        return "Warning";
    case Engine::LogType::Error:
        return "Error";
    case Engine::LogType::Exception:
        return "Exception";
    }
    // Reached by a value outside the cases above, which is then labelled like an ordinary message.
    return "Log";
}

// Walks the text line by line and closes a page when it holds `linesPerPage` lines. Each line is
// stored with a line break, even a last one that had none: "a\nb" with one line per page gives
// "a\n" and "b\n".
std::vector<std::string> DebugPanel::SplitPages(const std::string& log, int linesPerPage) {
    std::vector<std::string> pages;
    std::string page;
    int lines = 0;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        size_t next = end == std::string::npos ? log.size() : end + 1;
        page.append(log, start, (end == std::string::npos ? log.size() : end) - start);
        page += '\n';
        start = next;
        if (++lines == linesPerPage) {
            pages.push_back(std::move(page));
            // A moved-from string has an unspecified value, so it is emptied explicitly before the
            // next page is collected.
            page.clear();
            lines = 0;
        }
    }
    // Adds the partly filled last page. When the lines fit exactly, `lines` is 0 and no blank page
    // follows; an empty log still yields one empty page, so callers can index the result.
    if (lines > 0 || pages.empty()) pages.push_back(std::move(page));
    return pages;
}

// Button and helper sizes scale with screen height, while the window's margins are fixed pixels.
// For 1920 x 1080 the unit is 54, so the menu button is 108 x 64.8 at (0, 1015.2) and the window
// is 1820 x 963.2 at (50, 40), ending 12 pixels above the button.
DebugPanel::Layout DebugPanel::LayoutFor(Engine::Vector2 screen) {
    const float unit = screen.y * 0.05f;
    Layout l;
    l.MenuButtonSize = {2 * unit, 1.2f * unit};
    l.MenuButtonMin = {0, screen.y - l.MenuButtonSize.y};
    l.HelperSize = {4 * unit, 1.2f * unit};
    l.WindowMin = {50, 40};
    l.WindowSize = {screen.x - 100, screen.y - 40 - l.MenuButtonSize.y - 12};
    return l;
}

void DebugPanel::Init() {
    _sessionTime = std::chrono::system_clock::now();
    // The path has to be in place before the listener is added, because a warning arriving right
    // after that saves at once.
    _shared->file = LogFilePath();
    std::weak_ptr<Shared> shared = _shared;
    // The listener holds the log's state, never the panel: a message from another thread may
    // still arrive while the panel goes away.
    _listener = Engine::LogStream::AddListener([shared](Engine::LogType type, const std::string& text) {
        if (auto s = shared.lock()) OnLog(*s, type, text);
    });
    // This callback captures the panel itself, so `OnReleaseResources` has to remove it before the
    // panel is gone.
    _gui = Quarnix::UI::EngineSeams::AddGuiDrawer([this] { Draw(); });
}

void DebugPanel::OnReleaseResources() {
    Engine::LogStream::RemoveListener(_listener);
    _listener = 0;
    Quarnix::UI::EngineSeams::RemoveGuiDrawer(_gui);
    _gui = 0;
    // Released while the console is open, the panel still holds the blocker it asked for in
    // `SetState`; it is given back here so that the two calls stay paired.
    if (_blocking) Quarnix::UI::UIManager::HideBlocker();
    _blocking = false;
    MonoSingleton<DebugPanel>::OnReleaseResources();
}

void DebugPanel::OnLog(Shared& s, Engine::LogType type, const std::string& text) {
    const bool ordinary = type == Engine::LogType::Info;
    // The filter applies to warnings and worse; an Info message containing the same text is kept.
    if (!ordinary && text.find(kIgnoredMessage) != std::string::npos) return;
    std::string entry = std::string(TypeName(type)) + ":\n" + text + "\n";
    if (!ordinary) entry += "\n"; // no stack trace in this engine's log
    fs::path saved;
    {
        std::lock_guard lock(s.mutex);
        // Taken before the append, since the new entry may add a page. With 2 pages and the reader
        // on index 1, an entry that starts a third page still counts as being at the end and the
        // view follows; a reader on index 0 stays there.
        const bool onLastPage = s.console.Page >= s.pageCount - 1;
        s.console.Log += entry;
        s.pageCount = PagesOf(s.console.Log, kMaxCountLogSymbols);
        if (!ordinary) {
            if (type == Engine::LogType::Warning) {
                // The tint only climbs here: a warning after an error leaves it red, and `Clear`
                // is what resets it.
                if (s.tint != Tint::Red) s.tint = Tint::Yellow;
            } else {
                s.tint = Tint::Red;
            }
            // Rewrites the file with the full log, this entry included. The lock is held
            // meanwhile, so the text cannot change under the write, and other threads that log
            // wait for the disk.
            saved = Save(s);
        }
        if (onLastPage) s.console.NeedMoveToEnd = true;
    }
    // Runs after the lock is released, because the message it logs can come back through the
    // listener, which locks the same mutex. On an ordinary message `saved` is still empty and
    // nothing is announced.
    LogSaved(saved);
}

// Does not lock; the caller must hold `s.mutex` while the log is read. Exceptions derived from
// `std::exception` stop here, so a full disk does not throw into the code that logged.
fs::path DebugPanel::Save(Shared& s) {
    try {
        fs::create_directories(s.file.parent_path());
        Quarnix::Data::AtomicFile::WriteAllText(s.file, s.console.Log);
        return s.file;
    } catch (const std::exception& e) {
        // Not through the log: the panel listens to it, and a failing save would repeat.
        std::fprintf(stderr, "error: Unable to save the log to %s: %s\n", s.file.c_str(), e.what());
        return {};
    }
}

void DebugPanel::LogSaved(const fs::path& path) {
    if (!path.empty()) MonoLog::Log(Quarnix::Core::MonoLogChannel::Configs, "Saving log " + path.string());
}

// Built from the stored session time and not the current time, so repeated saves in one session go
// to the same file.
fs::path DebugPanel::LogFilePath() const {
    std::time_t t = std::chrono::system_clock::to_time_t(_sessionTime);
    std::tm local{};
    localtime_r(&t, &local);
    char date[32], time[16];
    // The short date and time of the invariant culture ("12/24/2026", "03:05"), with "_" for
    // the separators that a file name cannot hold.
    std::strftime(date, sizeof date, "%m_%d_%Y", &local);
    std::strftime(time, sizeof time, "%H_%M", &local);
    return fs::path(Quarnix::Data::ConfigHelper::GetDocumentsPath()) /
           ("log" + std::string(date) + "__(" + time + ").txt");
}

void DebugPanel::SaveLog() {
    fs::path saved;
    {
        std::lock_guard lock(_shared->mutex);
        saved = Save(*_shared);
    }
    LogSaved(saved);
}

ConsoleParams DebugPanel::Console() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->console;
}

int DebugPanel::PageCount() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->pageCount;
}

// Changes state although it reads like a getter: it refreshes `pageCount`, carries out a pending
// jump to the end and pulls `Page` back into range.
std::string DebugPanel::PageText() {
    std::lock_guard lock(_shared->mutex);
    ConsoleParams& c = _shared->console;
    std::vector<std::string> pages = SplitPages(c.Log, kMaxCountLogSymbols);
    _shared->pageCount = static_cast<int>(pages.size());
    if (c.NeedMoveToEnd) {
        c.Page = _shared->pageCount - 1;
        c.NeedMoveToEnd = false;
        // A marker far beyond a real offset. `DrawConsole` recognises it by its size and turns it
        // into an actual scroll to the bottom.
        c.Scroll = {0, 1e9f};
    }
    // `pageCount` is at least 1 here, so the range is valid and the index below exists.
    c.Page = std::clamp(c.Page, 0, _shared->pageCount - 1);
    return pages[static_cast<size_t>(c.Page)];
}

// Stops at the first page; `Next` likewise stops at the last one, going by the latest `pageCount`.
void DebugPanel::Previous() {
    std::lock_guard lock(_shared->mutex);
    _shared->console.Page = std::max(0, _shared->console.Page - 1);
    _shared->console.Scroll = {0, 0};
}

void DebugPanel::Next() {
    std::lock_guard lock(_shared->mutex);
    _shared->console.Page = std::min(_shared->pageCount - 1, _shared->console.Page + 1);
    _shared->console.Scroll = {0, 0};
}

void DebugPanel::Clear() {
    std::lock_guard lock(_shared->mutex);
    _shared->console.Log.clear();
    _shared->console.Page = 0;
    // One page, not zero, matching what `PagesOf` and `SplitPages` give for an empty log.
    _shared->pageCount = 1;
    _shared->tint = Tint::White;
}

void DebugPanel::Copy() {
    // Works on a copy, so the mutex is free during the clipboard calls and for `SaveLog`, which
    // takes it itself. The lock for the final append must therefore come after both.
    const std::string log = Console().Log;
    // ImGui's clipboard function needs a current context; without one the native pasteboard still
    // gets the text.
    if (ImGui::GetCurrentContext()) ImGui::SetClipboardText(log.c_str());
    Quarnix::NativeServices::NativeServicesProxy::setPasteboardString(log);
    SaveLog();
    std::lock_guard lock(_shared->mutex);
    const bool onLastPage = _shared->console.Page >= _shared->pageCount - 1;
    _shared->console.Log += "\nCopy success\n"; // its own line: the next entry starts on a new one
    _shared->pageCount = PagesOf(_shared->console.Log, kMaxCountLogSymbols);
    if (onLastPage) _shared->console.NeedMoveToEnd = true;
}

Engine::Color DebugPanel::MenuButtonColor() const {
    std::lock_guard lock(_shared->mutex);
    switch (_shared->tint) {
    case Tint::Yellow:
        return kWarning;
    case Tint::Red:
        return kError;
    case Tint::White:
        break;
    }
    return Engine::Color::White();
}

void DebugPanel::PressMenuButton() {
    switch (_state) {
    case DebugPanelState::Deactivate:
        SetState(DebugPanelState::ShowHelpers);
        break;
    case DebugPanelState::ShowHelpers:
        SetState(DebugPanelState::Activate);
        break;
    case DebugPanelState::Activate:
        SetState(DebugPanelState::Deactivate);
        break;
    }
}

// `_blocking` records whether this panel has the blocker up, so show and hide stay paired
// whichever state comes next. Setting the current state again changes nothing.
void DebugPanel::SetState(DebugPanelState state) {
    if (state == _state) return;
    const bool wasActive = _state == DebugPanelState::Activate;
    _state = state;
    if (state == DebugPanelState::Activate && !_blocking) {
        Quarnix::UI::UIManager::ShowBlocker(false);
        _blocking = true;
    } else if (wasActive && _blocking) {
        Quarnix::UI::UIManager::HideBlocker();
        _blocking = false;
    }
    std::lock_guard lock(_shared->mutex);
    // After a change of state the console opens on its newest page, wherever the reader left it.
    _shared->console.NeedMoveToEnd = true;
}

void DebugPanel::Draw() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    const Layout layout = LayoutFor({screen.x, screen.y});
    const ImGuiWindowFlags bare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                  ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                  ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

    ImGui::SetNextWindowPos(ImVec2(layout.MenuButtonMin.x, layout.MenuButtonMin.y));
    ImGui::SetNextWindowSize(ImVec2(layout.MenuButtonSize.x, layout.MenuButtonSize.y));
    // Pushed before `Begin`, which reads the padding when the window starts; with padding, the
    // full-size button would not fit the window.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##debugPanelMenu", nullptr, bare);
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(1, 1, 1, 0.15f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(1, 1, 1, 0.25f));
    ImGui::PushStyleColor(ImGuiCol_Text, ToIm(MenuButtonColor()));
    ImGui::SetWindowFontScale(1.6f);
    bool pressed = ImGui::Button("...", ImVec2(layout.MenuButtonSize.x, layout.MenuButtonSize.y));
    ImGui::SetWindowFontScale(1.0f);
    // The count must equal the four colours pushed above, or ImGui's style stack goes out of
    // balance.
    ImGui::PopStyleColor(4);
    ImGui::End();
    ImGui::PopStyleVar();
    // Handled after `End` and before the state checks below, so the newly chosen view appears in
    // the same pass.
    if (pressed) PressMenuButton();

    if (_state == DebugPanelState::ShowHelpers) DrawHelpers(layout);
    if (_state == DebugPanelState::Activate) DrawConsole(layout);
}

void DebugPanel::DrawHelpers(const Layout& layout) {
    constexpr int kPerColumn = 6;
    constexpr int kHelpers = 3;
    const float gridHeight = kPerColumn * layout.HelperSize.y;
    const float top = layout.MenuButtonMin.y - gridHeight;
    // Rounds up to whole columns: (3 + 5) / 6 = 1, while a seventh helper would need a second
    // column.
    const int columns = (kHelpers + kPerColumn - 1) / kPerColumn;
    ImGui::SetNextWindowPos(ImVec2(0, top));
    ImGui::SetNextWindowSize(ImVec2(columns * layout.HelperSize.x, gridHeight));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##debugPanelHelpers", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    // Six pixels less than the cell, with the offset of 3 in `place`, leaves an even gap around
    // each item.
    const ImVec2 size(layout.HelperSize.x - 6, layout.HelperSize.y - 6);
    // From the bottom left: item i is in column i / 6, row i % 6 counted upwards.
    auto place = [&](int i) {
        ImGui::SetCursorPos(
            ImVec2(static_cast<float>(i / kPerColumn) * layout.HelperSize.x + 3,
                   gridHeight - static_cast<float>(i % kPerColumn + 1) * layout.HelperSize.y + 3));
    };
    bool destroy = false;
    place(0);
    ImGui::Button("Send log", size);
    place(1);
    destroy = ImGui::Button("Destroy debug", size);
    place(2);
    char text[256];
    // `strncpy` adds no terminator when the source fills the count, hence the explicit one on the
    // next line. The field holds at most 255 bytes.
    std::strncpy(text, _message.c_str(), sizeof text - 1);
    text[sizeof text - 1] = '\0';
    ImGui::SetNextItemWidth(size.x);
    // Moves the field down by half the spare height, since it is shorter than the buttons in the
    // other cells.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (size.y - ImGui::GetFrameHeight()) / 2);
    if (ImGui::InputText("##debugMessage", text, sizeof text)) _message = text;
    ImGui::End();
    ImGui::PopStyleVar();
    // Waits until the window is closed and its style popped, so ImGui's stacks are balanced before
    // destruction is requested.
    if (destroy) {
        // Back to the exceptions alone in the log, as a run without the panel.
        auto exceptions = MonoLog::Exceptions();
        MonoLog::Channels = {
            exceptions ? *exceptions : Quarnix::Core::EnumValue(Quarnix::Core::MonoLogChannel::Exceptions)};
        Engine::Destroy(&GetGameObject());
    }
}

void DebugPanel::DrawConsole(const Layout& layout) {
    ImGui::SetNextWindowPos(ImVec2(layout.WindowMin.x, layout.WindowMin.y));
    ImGui::SetNextWindowSize(ImVec2(layout.WindowSize.x, layout.WindowSize.y));
    ImGui::Begin("Debug Panel", nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings);
    ImGui::PushStyleColor(ImGuiCol_Button, ToIm(Engine::SystemColors::Current().Accent));
    ImGui::PushStyleColor(ImGuiCol_Text, ToIm(Engine::SystemColors::Current().Background));
    if (ImGui::Button("Console")) _currentPage = DebugPanelPage::Console;
    ImGui::PopStyleColor(2);
    ImGui::Separator();

    // Has to come before the two reads below: it settles the page and the scroll marker they
    // return. Each call locks separately, so a message may arrive in between.
    const std::string page = PageText();
    const ConsoleParams console = Console();
    const int pages = PageCount();
    // Height kept free under the log for the row of buttons; passed negative, it makes the child
    // window stop that far above the bottom edge.
    const float footer = ImGui::GetFrameHeightWithSpacing() + ImGui::GetStyle().ItemSpacing.y;
    ImGui::BeginChild("##debugConsole", ImVec2(0, -footer), true);
    // An entry starts with its type's line; warnings and errors keep their colour to the next one.
    ImVec4 colour = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    const ImVec4 plain = colour;
    size_t start = 0;
    while (start < page.size()) {
        size_t end = page.find('\n', start);
        if (end == std::string::npos) end = page.size();
        const std::string line = page.substr(start, end - start);
        if (line == "Log:")
            colour = plain;
        else if (line == "Warning:")
            colour = ToIm(kWarning);
        else if (line == "Error:" || line == "Assert:" || line == "Exception:")
            colour = ToIm(kError);
        ImGui::PushStyleColor(ImGuiCol_Text, colour);
        ImGui::TextUnformatted(line.c_str());
        ImGui::PopStyleColor();
        start = end + 1;
    }
    // True after a jump to the end, when the scroll is the 1e9 marker. Storing the real offset
    // afterwards clears it, so later passes leave the reader free to scroll.
    if (console.Scroll.y > 1e8f) {
        ImGui::SetScrollHereY(1.0f);
        std::lock_guard lock(_shared->mutex);
        _shared->console.Scroll = {0, ImGui::GetScrollMaxY()};
    }
    ImGui::EndChild();

    bool previous = false, next = false, clear = false, copy = false;
    // Dark text on the gold buttons, as on the game's own primary buttons.
    ImGui::PushStyleColor(ImGuiCol_Text, ToIm(Engine::SystemColors::Current().Background));
    // `Page` counts from 0, so the first page has no "Previous" and the last, `pages - 1`, has no
    // "Next"; the label adds 1 for display.
    if (console.Page > 0) {
        previous = ImGui::Button("Previous");
        ImGui::SameLine();
    }
    if (console.Page < pages - 1) {
        next = ImGui::Button("Next");
        ImGui::SameLine();
    }
    ImGui::PopStyleColor();
    ImGui::AlignTextToFramePadding();
    ImGui::Text("Page %d / %d", console.Page + 1, pages);
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Text, ToIm(Engine::SystemColors::Current().Background));
    clear = ImGui::Button("Clear");
    ImGui::SameLine();
    copy = ImGui::Button("Copy");
    ImGui::PopStyleColor();
    ImGui::End();
    // The presses are acted on once the window is finished, so this pass shows one consistent page
    // and the change appears in the next.
    if (previous) Previous();
    if (next) Next();
    if (clear) Clear();
    if (copy) Copy();
}

} // namespace Zolt::UI::Debugs
