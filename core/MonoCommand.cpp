#include "core/MonoCommand.h"

#include "core/StateCommand.h"

namespace Quarnix::Core {

std::function<Engine::GameObject*()>& MonoCommand::SceneControllerObject() {
    static std::function<Engine::GameObject*()> lookup;
    return lookup;
}

// Instance reuse and scope follow the traits of StateCommand itself, not those of the class behind
// type.
StateCommand* MonoCommand::ExecuteStateCommand(const TypeKey& type, Args args) {
    return Execute<StateCommand>(type, std::move(args));
}

// Traits need a compile-time class, so this form looks for no running instance and adds a new
// component each time.
MonoCommand* MonoCommand::ExecuteOn(const TypeKey& type, Engine::GameObject* target, Args args) {
    MonoCommand* command = Attach<MonoCommand>(type, target, std::move(args));
    command->Scope = CommandScope::SceneObject;
    return command;
}

void MonoCommand::LogFound(const MonoCommand& existing) {
    MonoLog::Log(MonoLogChannel::Core,
                 "Found existing command " + existing.Name() + " (" + existing.ClassName() + ")");
}

void MonoCommand::LogNoSceneLookup(const TypeKey& type) {
    MonoLog::LogWarning(
        MonoLogChannel::Core,
        "No scene lookup is installed (UIManager::InstallSceneCommandLookup at start-up): the "
        "scene command " +
            type.Name() + " is not created");
}

void MonoCommand::Awake() {
    MonoLog::LogFormat(MonoLogChannel::Core, "Created command {0}", {ClassName()});
}

void MonoCommand::Start() {
    if (!_running) return;
    _started = true;
    for (auto& trigger : Triggers()) {
        // A failing trigger is only logged; the remaining triggers and OnStart still run.
        try {
            trigger->OnCommandStart(*this, _args);
        } catch (...) {
            MonoLog::LogException(MonoLogChannel::Core, std::current_exception(),
                                  "Unable to execute trigger {0}", {Engine::ShortTypeName(typeid(*trigger))});
        }
    }
    MonoLog::LogFormat(MonoLogChannel::Core, "Executing command {0}", {ClassName()});
    try {
        OnStart(_args);
    } catch (...) {
        MonoLog::LogException(MonoLogChannel::Core, std::current_exception(), "Unable to execute command {0}",
                              {ClassName()});
        FinishCommand(false);
    }
}

void MonoCommand::Update() {
    if (!_running) return;
    try {
        OnUpdate();
    } catch (...) {
        // The scheduled work still gets its step for this frame before the exception travels on.
        if (_running) ScheduledUpdateStep();
        throw;
    }
    if (_running) ScheduledUpdateStep();
}

void MonoCommand::FinishCommand(bool success) {
    if (!_running) return;
    _success = success;
    // Cleared before the hook, so a callback that calls Terminate cannot finish the command a
    // second time.
    _running = false;
    MonoLog::Log(MonoLogChannel::Core, "Finishing command " + ClassName());
    OnFinishCommand(success);
    ReleaseResources();
    // An application-scoped command has a holder object of its own, which goes with it; in the
    // other scopes only the component is removed and the object stays.
    if (Scope == CommandScope::Application)
        Engine::Destroy(&GetGameObject(), 1.0f);
    else
        Engine::Destroy(this, 1.0f);
}

void MonoCommand::ReleaseResources() {
    // Reached from both FinishCommand and OnDestroy, so the flag keeps the hook to one call; a
    // command that never started skips it.
    if (!_resourcesReleased && _started) {
        try {
            OnReleaseResources();
        } catch (...) {
            MonoLog::LogException(MonoLogChannel::Core, std::current_exception(),
                                  "Error during release command resources");
        }
    }
    _resourcesReleased = true;
}

void MonoCommand::OnDestroy() {
    MonoLog::Log(MonoLogChannel::Core, "Command " + ClassName() + " has beed destroyed");
    ReleaseResources();
}

void MonoCommand::OnApplicationQuit() {
    MonoScheduledBehaviour::OnApplicationQuit();
    // Makes a later OnDestroy skip the release hook during shutdown.
    _resourcesReleased = true;
    _scheduledUpdate = false;
}

} // namespace Quarnix::Core
