#pragma once

#include "core/QxComponent.h"
#include "replay/ReplayRecord.h"
#include "ui/UIProjectController.h"

#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Zolt::Replay {

/// The replay list's widgets, set when the scene is built.
class ReplaysView : public Quarnix::UI::QxComponent {
public:
    static constexpr float RowWidth = 900;
    static constexpr float RowHeight = 64;

    Engine::Ref<Engine::Text> TextTitle;
    Engine::Ref<Engine::Text> TextStatus;
    Engine::Ref<Engine::Button> BtnBack;
    Engine::Ref<Engine::RectTransform> Content;
};

/// REPLAYS: the saved replays, newest first, each with its date, teams and score and a WATCH
/// button; a file that cannot be played shows the one line that says why instead.
class ReplaysSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Replays";

    struct Entry {
        std::filesystem::path File;
        std::optional<ReplayRecord> Record;
        /// Why the replay cannot be played here (damaged, another version), or empty.
        std::string Problem;
        Engine::Ref<Engine::Button> Watch;
    };

    Engine::Ref<ReplaysView> View;

    /// Why the entry cannot be watched, in the language in use.
    static std::string ShownProblem(const Entry& entry);
    const std::vector<Entry>& Entries() const { return _entries; }
    /// Plays the entry's replay in the match scene.
    void Watch(std::size_t index);
    void OnBackClick() override;

    /// The date of a replay as the list shows it ("2027-01-04 00:17", the device's time zone).
    static std::string DateText(std::int64_t recordedAt);
    /// "Argentina 3 : 2 Brazil".
    static std::string MatchText(const ReplayRecord& record);

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void AddRow(Entry& entry, int row);

    std::vector<Entry> _entries;
    std::vector<int> _watchHandlers;
    int _backHandler = 0;
    bool _leaving = false;
};

/// Registers the replay list scene, puts REPLAYS in the menu and sends the viewer back to the list
/// when a replay is left.
void RegisterReplayScreens();

} // namespace Zolt::Replay
