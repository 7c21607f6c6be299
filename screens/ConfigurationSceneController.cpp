/*
 * Starts the scene's state machine in ConfigurationInitState, passing on the arguments the scene
 * was opened with.
 */
#include "screens/ConfigurationSceneController.h"

#include "screens/ConfigurationInitState.h"

namespace Zolt::UI::Configuration {

void ConfigurationSceneController::OnStart(const Quarnix::Core::Args& args) {
    UIProjectController::OnStart(args);
    StateMachine.ApplyState<States::ConfigurationInitState>(args);
}

} // namespace Zolt::UI::Configuration
