#pragma once

#include "core/Args.h"
#include "core/AsyncToken.h"
#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"
#include "core/MonoSingleton.h"
#include "core/QxBehaviour.h"
#include "core/TypeKey.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quarnix::Core {

enum class CommandScope { Application = 0, Scene = 1, SceneObject = 2 };

class MonoCommand;

/// Base of the triggers a command class may carry; each runs when the command starts.
class MonoCommandTriggerAttribute {
public:
    virtual ~MonoCommandTriggerAttribute() = default;
    virtual void OnCommandStart(MonoCommand& /*command*/, const Args& /*args*/) {}
};

/// Class traits a command may declare (they are inherited by derived classes):
///   static constexpr bool Singletone = true;            reuse a running instance
///   static constexpr bool MonoCommandScopeApplication = true|false;   own holder / scene controller
template <class T>
concept SingletoneCommand = requires {
    requires T::Singletone;
};
template <class T> constexpr CommandScope ScopeOf() {
    if constexpr (requires { T::MonoCommandScopeApplication; })
        return T::MonoCommandScopeApplication ? CommandScope::Application : CommandScope::Scene;
    else
        return CommandScope::Application;
}

/// Asynchronous work as a component: it starts on the frame after it was executed, may run over
/// many frames and finishes exactly once.
class MonoCommand : public MonoScheduledBehaviour {
public:
    CommandScope Scope = CommandScope::Application;

    bool IsRunning() const { return _running && _started; }
    bool IsFinishing() const { return !_running; }
    bool FinishedWithSuccess() const { return _success; }
    void Terminate(bool success) {
        if (_running) FinishCommand(success);
    }
    const Args& GetArgs() const { return _args; }

    /// Where scene-scoped commands live: the current scene controller's object. Start-up installs
    /// the lookup (`UIManager::InstallSceneCommandLookup`); without it a scene-scoped command is not
    /// created, and a warning says why.
    static std::function<Engine::GameObject*()>& SceneControllerObject();

    template <class T> static T* Execute(Args args = {}) {
        return Execute<T>(TypeKey::Of<T>(), std::move(args));
    }

    template <class T> static T* Execute(const TypeKey& type, Args args = {}) {
        if constexpr (SingletoneCommand<T>) {
            for (T* existing : Engine::FindObjectsOfType<T>(true))
                if (!existing->IsFinishing()) {
                    LogFound(*existing);
                    return existing;
                }
        }
        constexpr CommandScope scope = ScopeOf<T>();
        Engine::GameObject* holder = nullptr;
        if constexpr (scope == CommandScope::Application) {
            holder = Engine::GameObject::Create(Engine::ShortTypeName<T>());
            Engine::DontDestroyOnLoad(holder);
            holder->SetParent(MonoSingletonBase::GetQxRootObject(), false);
        } else {
            auto& lookup = SceneControllerObject();
            if (!lookup) {
                LogNoSceneLookup(type);
                return nullptr;
            }
            holder = lookup();
            if (!holder) return nullptr;
        }
        T* command = Attach<T>(type, holder, std::move(args));
        command->Scope = scope;
        return command;
    }

    static class StateCommand* ExecuteStateCommand(const TypeKey& type, Args args = {});

    template <class T> static T* ExecuteOn(Engine::GameObject* target, Args args = {}) {
        if constexpr (SingletoneCommand<T>) {
            for (T* existing : target->GetComponents<T>())
                if (!existing->IsFinishing()) {
                    LogFound(*existing);
                    return existing;
                }
        }
        T* command = Attach<T>(TypeKey::Of<T>(), target, std::move(args));
        command->Scope = CommandScope::SceneObject;
        return command;
    }

    static MonoCommand* ExecuteOn(const TypeKey& type, Engine::GameObject* target, Args args = {});

protected:
    void Awake() override;
    void Start() final;
    void Update() final;
    void OnApplicationQuit() override;
    void OnDestroy() final;

    virtual void OnStart(const Args& /*args*/) {}
    virtual void OnUpdate() {}
    virtual void OnFinishCommand(bool /*success*/) {}
    /// The triggers of this class and its bases, in declaration order.
    virtual std::vector<std::shared_ptr<MonoCommandTriggerAttribute>> Triggers() const { return {}; }
    void FinishCommand(bool success);

    Args _args;

private:
    template <class T> static T* Attach(const TypeKey& type, Engine::GameObject* target, Args args) {
        std::unique_ptr<Engine::Component> made = type.Create();
        T* typed = dynamic_cast<T*>(made.get());
        if (!typed) throw std::bad_cast();
        target->AddComponent(std::move(made));
        typed->_args = std::move(args);
        return typed;
    }
    static void LogFound(const MonoCommand& existing);
    static void LogNoSceneLookup(const TypeKey& type);
    void ReleaseResources();

    bool _running = true;
    bool _started = false;
    bool _resourcesReleased = false;
    bool _success = false;
};

/// A command with a token that fires when it finishes: the response on success, the fault otherwise.
/// T is the command's own class or one of its bases.
template <class T> class TypedMonoCommand : public MonoCommand {
public:
    ::Quarnix::Core::AsyncToken<T> AsyncToken;

protected:
    void OnFinishCommand(bool success) override {
        AsyncToken.SetCommand(static_cast<T*>(this));
        if (success)
            AsyncToken.FireResponse();
        else
            AsyncToken.FireFault();
    }
};

} // namespace Quarnix::Core
