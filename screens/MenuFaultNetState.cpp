/*
 * Puts a failed sign-in before the player in a pop-up, then sets the menu back to idle. OnStart
 * chooses the text and listens for the pop-up's close; OnClosed and OnReleaseResources each drop
 * that listener and zero its id, so whichever runs second has nothing left to undo.
 */
#include "screens/MenuFaultNetState.h"

#include "app/AppConfig.h"
#include "look/ClickSound.h"
#include "look/NotificationPopupController.h"
#include "screens/MenuInitState.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Menu::States {

using PopUps::NotificationPopupController;

void MenuFaultNetState::OnStart(const Quarnix::Core::Args& args) {
    MenuState::OnStart(args);
    std::string message;
    // Just a std::string counts: any_cast gives null for another type, such as const char*, and
    // the configured text is shown instead.
    if (!args.empty())
        if (const auto* text = std::any_cast<std::string>(&args[0])) message = *text;
    if (message.empty()) message = AppConfig::Texts()->GameMessage.ConnectionFailed;
    auto* popUp = Quarnix::UI::UIManager::OpenPopUp<NotificationPopupController>(
        {NotificationPopupController::OpenArgs(message)});
    if (!popUp) {
        // Without the pop-up there is nothing to wait for.
        OnClosed();
        return;
    }
    _errorPopup = popUp;
    // The handler holds a bare this, so it must be removed before the state goes.
    _closedHandler = popUp->Closed().Add([this](Quarnix::UI::UIPopUpController&) { OnClosed(); });
}

void MenuFaultNetState::OnClosed() {
    if (auto* popUp = _errorPopup.Get()) popUp->Closed().Remove(_closedHandler);
    _closedHandler = 0;
    _errorPopup.Reset();
    PlayClick();
    if (auto* controller = Controller()) controller->StateMachine.ApplyState<MenuInitState>();
}

void MenuFaultNetState::OnReleaseResources() {
    if (auto* popUp = _errorPopup.Get()) {
        if (_closedHandler) popUp->Closed().Remove(_closedHandler);
    }
    _closedHandler = 0;
    _errorPopup.Reset();
    MenuState::OnReleaseResources();
}

} // namespace Zolt::UI::Menu::States
