#pragma once

#include "core/QxComponent.h"

#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"

namespace Zolt::UI::Menu {

/// The menu's widgets, set when the scene is built.
class MenuView : public Quarnix::UI::QxComponent {
public:
    Engine::Ref<Engine::Button> BtnSinglePlayer, BtnTwoPlayer, BtnTournament, BtnNetPlay, BtnPenaltyKicks,
        BtnLeaderboard, BtnReplays, BtnSetting;
    Engine::Ref<Engine::Text> TextSinglePlayer, TextTwoPlayer, TextTournament, TextNetPlay, TextPenaltyKicks,
        TextLeaderboard, TextReplays;
    /// Quits the game, for a player who does not know the back key (Escape).
    Engine::Ref<Engine::Button> BtnQuit;
    Engine::Ref<Engine::Text> TextQuit;
    /// The line under the game's name.
    Engine::Ref<Engine::Text> TextTagline;
};

} // namespace Zolt::UI::Menu
