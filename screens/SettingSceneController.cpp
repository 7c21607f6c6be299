/*
 * Starts the settings scene's base controller first, then hands control to its initial state.
 */
#include "screens/SettingSceneController.h"

#include "screens/SettingInitState.h"

namespace Zolt::UI::Setting {

void SettingSceneController::OnStart(const Quarnix::Core::Args& args) {
    UIProjectController::OnStart(args);
    StateMachine.ApplyState<States::SettingInitState>();
}

} // namespace Zolt::UI::Setting
