#pragma once

#include "screens/LeaderboardView.h"
#include "ui/UIProjectController.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Zolt::UI::Leaderboard {

/// The game's own leaderboard screen: the goal-difference and the wins leaderboards as two tabs,
/// each with its best 50 players (picture, name, total) and the user's own row lit; the user's row
/// is also pinned under the list, so it shows when the user is further down. Needs the signed-in player
/// (`Quarnix::Social::BackendSession`).
class LeaderboardSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Leaderboard";
    static constexpr int TopCount = 50;

    /// Optional argument: the leaderboard whose tab opens first.
    struct InitArgs {
        std::string LeaderboardId;
    };

    struct Board {
        std::string Id;
        bool Loaded = false;
        std::string Error; ///< set when the leaderboard could not be read
        std::vector<LeaderboardRow> Top;
        /// The user's row, pinned under the list (none when the user has no total yet).
        std::optional<LeaderboardRow> Own;
        int Pending = 0;
    };

    Engine::Ref<LeaderboardView> View;

    int SelectedTab() const { return _selected; }
    void SelectTab(int index);
    const Board& BoardAt(int index) const { return _boards.at(static_cast<std::size_t>(index)); }
    void OnBackClick() override;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void Load(int index);
    void Show();

    std::array<Board, 2> _boards;
    int _selected = 0;
    std::array<int, 2> _tabHandlers{};
    int _backHandler = 0;
    bool _leaving = false;
};

} // namespace Zolt::UI::Leaderboard
