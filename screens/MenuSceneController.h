#pragma once

#include "app/GameType.h"
#include "screens/MenuView.h"
#include "ui/UIProjectController.h"

#include <functional>

namespace Zolt::UI::Menu {

/// The hub scene: one button per game mode.
class MenuSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Menu";

    Engine::Ref<MenuView> View;
    /// Starts a match of a mode with default teams; the match scene installs it.
    static inline std::function<void(Enums::GameType)> StartMatch;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::UI::Menu
