/*
 * Refreshes the controller's online flag whenever the idle net state starts.
 */
#include "net/OnlineState.h"

namespace Zolt::Net::States {

void OnlineState::OnStart(const Quarnix::Core::Args& args) {
    NetState::OnStart(args);
    if (NetController* controller = Controller()) controller->CheckOnline();
}

} // namespace Zolt::Net::States
