#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/ScrollRect.h"
#include "engine/render/Text.h"

#include <array>
#include <string>

namespace Zolt::UI::Leaderboard {

/// One line of a leaderboard as the screen shows it.
struct LeaderboardRow {
    long long Position = 0; ///< 0 is the first place
    std::string Name;
    std::string PictureUrl;
    long long Value = 0;
    bool IsUser = false;
};

/// The widgets of the leaderboard screen.
class LeaderboardView : public Engine::Component {
public:
    static constexpr float RowHeight = 62;
    static constexpr float RowWidth = 860;

    Engine::Ref<Engine::Text> TextTitle;
    Engine::Ref<Engine::Button> BtnBack;
    std::array<Engine::Ref<Engine::Button>, 2> Tabs;
    /// Where the rows go (inside the scroll area) and the scroll area itself.
    Engine::Ref<Engine::RectTransform> Content;
    Engine::Ref<Engine::ScrollRect> Scroll;
    /// The user's own row when it lies outside the rows shown, pinned under the list.
    Engine::Ref<Engine::GameObject> OwnRowSlot;
    /// "Loading…", an error, or nothing.
    Engine::Ref<Engine::Text> TextStatus;

    /// Marks the tab of `index` as the chosen one.
    void ShowTab(int index);
    /// Removes every row (the list's and the pinned one).
    void ClearRows();
    /// Adds a row under the ones shown so far, or into the pinned slot.
    Engine::GameObject* AddRow(const LeaderboardRow& row, bool pinned = false);

private:
    int _rows = 0;
};

} // namespace Zolt::UI::Leaderboard
