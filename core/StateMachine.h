#pragma once

#include "core/Args.h"
#include "core/Event.h"
#include "core/StateCommand.h"
#include "core/TypeKey.h"

#include "engine/Application.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace Quarnix::Core {

class StateMachine;

/// The owner of a state machine: says what comes after a state, and where the states live.
class IStateMachineContainer {
public:
    virtual ~IStateMachineContainer() = default;
    virtual void Next(StateCommand* previousState) = 0;
    virtual Engine::GameObject* RootObject() = 0;
};

class IStateMachine {
public:
    virtual ~IStateMachine() = default;
    virtual StateCommand* State() const = 0;
    virtual StateCommand* ApplyState(const TypeKey& type, Args args = {}) = 0;
    virtual StateCommand* Execute(const TypeKey& type, Args args = {}) = 0;
};

/// Runs one state at a time and the side commands started on its behalf; when a state ends,
/// its side commands are stopped and the container is asked for the next state.
class StateMachine : public IStateMachine {
public:
    explicit StateMachine(IStateMachineContainer& container) : _container(container) {}
    ~StateMachine() override;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    StateCommand* State() const override { return _state.Get(); }
    StateCommand* ApplyState(const TypeKey& type, Args args = {}) override;
    template <class T> StateCommand* ApplyState(Args args = {}) {
        return ApplyState(TypeKey::Of<T>(), std::move(args));
    }
    StateCommand* Execute(const TypeKey& type, Args args = {}) override;
    template <class T> T* Execute(Args args = {}) {
        return static_cast<T*>(Execute(TypeKey::Of<T>(), std::move(args)));
    }

    /// Raised after every state change, with the machine.
    Event<StateMachine&> Changed;
    /// Class names of the states entered; kept only inside the development environment.
    const std::vector<std::string>& StateHistory() const { return _stateHistory; }
    size_t SideCommandCount() const { return _commands.size(); }

private:
    void OnStateFinished(StateCommand* finished);
    void StopAllCommands();

    IStateMachineContainer& _container;
    std::vector<std::string> _stateHistory;
    std::vector<Engine::Ref<StateCommand>> _commands;
    Engine::Ref<StateCommand> _state;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Quarnix::Core
