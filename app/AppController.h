#pragma once

#include "app/AppModel.h"
#include "core/Event.h"
#include "core/MonoSingleton.h"
#include "core/Observable.h"
#include "core/StateFlow.h"
#include "core/StateMachine.h"

#include <memory>

namespace Zolt {

/// The application singleton: owns the application's state machine (start-up, then ready for
/// the rest of the run) and the user model.
class AppController : public Quarnix::Core::MonoSingleton<AppController>,
                      public Quarnix::Core::IObserver,
                      public Quarnix::Core::IStateMachineContainer {
public:
    AppController();

    /// Raised when the machine enters the ready state.
    Quarnix::Core::Event<> Ready;

    Quarnix::Core::StateMachine& StateMachine() { return _stateMachine; }
    const std::shared_ptr<AppModel>& Model() const { return _model; }
    /// The current state is exactly the ready state.
    bool IsReady() const;

    void Next(Quarnix::Core::StateCommand* previousState) override { _stateFlow.Next(previousState); }
    Engine::GameObject* RootObject() override { return &GetGameObject(); }
    void OnObjectChanged(Quarnix::Core::Observable&) override {}

    /// Stops observing the old model and observes `model` (start-up installs the model here).
    void ApplyModel(std::shared_ptr<AppModel> model);

protected:
    void Init() override;
    void OnReleaseResources() override;

private:
    void OnStateChanged(Quarnix::Core::StateMachine& machine);

    Quarnix::Core::StateMachine _stateMachine;
    Quarnix::Core::StateFlow _stateFlow;
    std::shared_ptr<AppModel> _model;
};

} // namespace Zolt
