#pragma once

#include "app/ConfigurationArgs.h"
#include "app/GameType.h"
#include "core/Event.h"
#include "match/GameModel.h"
#include "screens/ConfigurationView.h"
#include "ui/UIProjectController.h"

namespace Zolt::UI::Configuration {

/// Between the menu and a match: a team and a formation for each side and the match's length.
/// Which sides and selectors it shows depends on the game type it was opened for.
class ConfigurationSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Config";

    /// The scene's argument.
    using InitArgs = ConfigurationArgs;

    using GameTeam = Zolt::UI::Game::GameModel::GameTeam;

    Engine::Ref<ConfigurationView> View;
    /// Raised by the back key; the active state subscribes to it.
    Quarnix::Core::Event<> BackClick;

    void OnBackClick() override {
        UIProjectController::OnBackClick();
        if (!BackClick.Empty()) BackClick.Invoke();
    }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::UI::Configuration
