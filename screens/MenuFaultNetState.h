#pragma once

#include "screens/MenuState.h"

#include "engine/Ref.h"

namespace Zolt::UI::PopUps {
class NotificationPopupController;
}

namespace Zolt::UI::Menu::States {

/// Shows why the sign-in failed (its one argument, a message) and returns to the idle menu when
/// the message is closed.
class MenuFaultNetState : public MenuState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void OnClosed();

    Engine::Ref<PopUps::NotificationPopupController> _errorPopup;
    int _closedHandler = 0;
};

} // namespace Zolt::UI::Menu::States
