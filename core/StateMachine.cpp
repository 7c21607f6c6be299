/*
 * Runs one current state and its side commands, all created on the container's root object.
 * ApplyState ends the previous state and its commands before it starts the new one; a state that
 * finishes by itself goes through OnStateFinished, which asks the container for a successor. Both
 * paths rely on responders added to each command's AsyncToken.
 */
#include "core/StateMachine.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

#include <algorithm>

namespace Quarnix::Core {

StateMachine::~StateMachine() {
    *_alive = false;
}

StateCommand* StateMachine::ApplyState(const TypeKey& type, Args args) {
    StateCommand* previous = _state.Get();
    _state.Reset();
    if (previous) {
        previous->Terminate(false); // its fault callbacks run; ours ignores it, it is no longer current
        StopAllCommands();
    }
    auto* state =
        static_cast<StateCommand*>(MonoCommand::ExecuteOn(type, _container.RootObject(), std::move(args)));
    if (Engine::Application::IsEditor()) _stateHistory.push_back(state->ClassName());
    _state = state;
    // The responder may outlive the machine, so it checks this flag before touching any member.
    std::weak_ptr<bool> alive = _alive;
    auto finished = [this, alive](StateCommand* s) {
        if (auto a = alive.lock(); a && *a) OnStateFinished(s);
    };
    state->AsyncToken.AddResponder(Responder<StateCommand>(finished, finished));
    Changed.Invoke(*this);
    return state;
}

void StateMachine::OnStateFinished(StateCommand* finished) {
    // A replaced state reports here too, but only the current one may move the machine on.
    if (finished != _state.Get()) return;
    // Cleared before Next, which may call ApplyState; otherwise that call would terminate the
    // command that has just finished.
    _state.Reset();
    StopAllCommands();
    _container.Next(finished);
}

StateCommand* StateMachine::Execute(const TypeKey& type, Args args) {
    auto* command =
        static_cast<StateCommand*>(MonoCommand::ExecuteOn(type, _container.RootObject(), std::move(args)));
    _commands.emplace_back(command);
    std::weak_ptr<bool> alive = _alive;
    auto remove = [this, alive](StateCommand* c) {
        auto a = alive.lock();
        if (!a || !*a) return;
        auto it = std::find_if(_commands.begin(), _commands.end(), [c](auto& r) { return r.Get() == c; });
        if (it != _commands.end()) _commands.erase(it);
    };
    command->AsyncToken.AddResponder(Responder<StateCommand>(remove, remove));
    return command;
}

void StateMachine::StopAllCommands() {
    // Bounds the passes to the initial count, since a command already finishing stays at the front
    // and would keep the loop running forever.
    size_t n = _commands.size();
    while (!_commands.empty() && n > 0) {
        StateCommand* first = _commands.front().Get();
        if (first && !first->IsFinishing()) first->Terminate(false);
        --n;
    }
    if (!_commands.empty())
        MonoLog::LogWarning(MonoLogChannel::Exceptions, "State machine does not finished all commands");
}

} // namespace Quarnix::Core
