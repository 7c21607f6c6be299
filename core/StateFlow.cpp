/*
 * Looks up the finished state's row and applies its success or failure successor.
 */
#include "core/StateFlow.h"

namespace Quarnix::Core {

void StateFlow::Next(StateCommand* prevState) {
    if (!prevState) return;
    for (auto& row : _stateFlow) {
        // The first exact class match wins; without one, no state is applied.
        if (!row.Target.IsExactly(*prevState)) continue;
        const TypeKey& next = prevState->FinishedWithSuccess() ? row.Success : row.Fail;
        _stateMachine.ApplyState(next, {&_container});
        return;
    }
}

} // namespace Quarnix::Core
