#include "screens/MenuSceneController.h"

#include "screens/MenuInitState.h"

namespace Zolt::UI::Menu {

void MenuSceneController::OnStart(const Quarnix::Core::Args& args) {
    UIProjectController::OnStart(args);
    // The menu always starts idle, whatever it was given.
    StateMachine.ApplyState<States::MenuInitState>();
}

} // namespace Zolt::UI::Menu
