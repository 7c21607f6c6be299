#include "screens/MenuLoadNetState.h"

#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"
#include "screens/LoadingPopupController.h"
#include "screens/MenuFaultNetState.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Menu::States {

void MenuLoadNetState::OnStart(const Quarnix::Core::Args& args) {
    MenuState::OnStart(args);
    _loadingPopup = Quarnix::UI::UIManager::OpenPopUp<PopUps::LoadingPopupController>();
    Fail("");
}

void MenuLoadNetState::Fail(const std::string& message) {
    Quarnix::Core::MonoLog::Log(Zolt::MonoLogChannel::Error, message.empty() ? "Sign-in failed" : message);
    if (auto* popUp = _loadingPopup.Get()) popUp->ClosePopUp();
    _loadingPopup.Reset();
    if (auto* controller = Controller()) controller->StateMachine.ApplyState<MenuFaultNetState>({message});
}

} // namespace Zolt::UI::Menu::States
