#pragma once

#include "screens/MenuView.h"
#include "ui/UIProjectController.h"

namespace Zolt::UI::Menu {

/// The hub scene: one button per game mode.
class MenuSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Menu";

    Engine::Ref<MenuView> View;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::UI::Menu
