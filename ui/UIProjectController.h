#pragma once

#include "core/StateMachine.h"
#include "ui/UIManager.h"
#include "ui/UISceneController.h"

namespace Zolt::UI {

/// Base of the game's scene controllers: a state machine whose states are the screen's
/// behaviour, and the back key.
class UIProjectController : public Quarnix::UI::UISceneController,
                            public Quarnix::Core::IStateMachineContainer {
public:
    UIProjectController() : StateMachine(*this) {}

    Quarnix::Core::StateMachine StateMachine;

    Engine::GameObject* RootObject() override { return &GetGameObject(); }
    void Next(Quarnix::Core::StateCommand*) override {}
    virtual void OnBackClick() {}

    /// Ends the current state and its side commands, then loads the scene of T.
    template <class T> void Quit() {
        StateMachine.ApplyState<Quarnix::Core::StateCommand>();
        LoadScene<T>();
    }

    /// Called at every scene controller's initialisation. The application shell installs it: it
    /// reaches the user model (the first use of the application at launch) and applies the
    /// controller's default strategy when there is a model.
    static inline std::function<void(UIProjectController&)> InitializeHook;

protected:
    void OnInitialize() override;
    void OnUpdate() override;
};

/// A state of a scene controller: its Controller is the T on the same object.
template <class T> class UIZoltState : public Quarnix::Core::StateCommand {
public:
    T* Controller() {
        if (!_controller) _controller = GetGameObject().template GetComponent<T>();
        return _controller.Get();
    }

protected:
    void OnReleaseResources() override {
        Quarnix::Core::StateCommand::OnReleaseResources();
        _controller.Reset();
    }

private:
    Engine::Ref<T> _controller;
};

/// A state of a scene controller that holds its widgets in `View`: View() reads the controller's.
template <class T> class UIZoltViewState : public UIZoltState<T> {
public:
    auto* View() {
        auto* controller = this->Controller();
        return controller ? controller->View.Get() : nullptr;
    }
};

} // namespace Zolt::UI
