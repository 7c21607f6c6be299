/*
 * Drives a StateMachine from a table: rows go in through Add, and Next searches them when a state
 * has finished. The wrapped container supplies the root object and is passed to each new state as
 * its first argument.
 */
#pragma once

#include "core/StateMachine.h"

#include <vector>

namespace Quarnix::Core {

/// Picks the next state from a table of (state, next on success, next on failure) rows.
class StateFlow : public IStateMachineContainer {
public:
    struct NextStatePair {
        NextStatePair(TypeKey target, TypeKey success, TypeKey fail)
            : Success(std::move(success)), Fail(std::move(fail)), Target(std::move(target)) {}
        // Uses the same successor for both outcomes.
        NextStatePair(TypeKey target, TypeKey success)
            : Success(success), Fail(success), Target(std::move(target)) {}
        TypeKey Success;
        TypeKey Fail;
        TypeKey Target;
    };

    StateFlow(IStateMachineContainer& container, StateMachine& stateMachine)
        : _container(container), _stateMachine(stateMachine) {}

    void Add(NextStatePair pair) { _stateFlow.push_back(std::move(pair)); }
    void Next(StateCommand* prevState) override;
    Engine::GameObject* RootObject() override { return _container.RootObject(); }

private:
    std::vector<NextStatePair> _stateFlow;
    // Neither this container nor the machine is owned, so both must outlive the flow.
    IStateMachineContainer& _container;
    StateMachine& _stateMachine;
};

} // namespace Quarnix::Core
