#pragma once

#include "core/Event.h"
#include "screens/MenuView.h"
#include "ui/UIProjectController.h"

namespace Zolt::UI::Menu {

/// The hub scene: one button per game mode, the leaderboard and the settings. Its states subscribe
/// to the buttons; the back key quits the game.
class MenuSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Menu";

    Engine::Ref<MenuView> View;
    /// The replay list's scene, once that scene exists (REPLAYS is hidden until then).
    static inline Quarnix::Core::TypeKey ReplaysScene;
    /// Raised by the back key; the active state subscribes to it.
    Quarnix::Core::Event<> BackClick;

    void OnBackClick() override {
        if (!BackClick.Empty()) BackClick.Invoke();
    }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::UI::Menu
