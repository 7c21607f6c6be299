#pragma once

#include "screens/MenuState.h"

#include "engine/Ref.h"

namespace Zolt::UI::PopUps {
class LoadingPopupController;
}

namespace Zolt::UI::Menu::States {

/// Signs the user in before online play. The desktop game has no sign-in service yet, so the
/// sign-in fails at once with an empty message and the menu shows why.
class MenuLoadNetState : public MenuState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;

private:
    void Fail(const std::string& message);

    Engine::Ref<PopUps::LoadingPopupController> _loadingPopup;
};

} // namespace Zolt::UI::Menu::States
