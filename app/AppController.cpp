/*
 * Drives the application from its first state to the ready one and turns that arrival into the
 * `Ready` event. The constructor subscribes to state changes and fills the flow before `Init`
 * applies the first state, so the first change already finds its listener.
 */
#include "app/AppController.h"

#include "app/AppStates.h"

namespace Zolt {

using Quarnix::Core::TypeKey;

AppController::AppController() : _stateMachine(*this), _stateFlow(*this, _stateMachine) {
    _stateMachine.Changed.Add([this](Quarnix::Core::StateMachine& m) { OnStateChanged(m); });
    _stateFlow.Add({TypeKey::Of<States::AppInitializeState>(), TypeKey::Of<States::AppReadyState>(),
                    TypeKey::Of<States::AppInitializeState>()});
}

void AppController::Init() {
    MonoSingleton::Init();
    _stateMachine.ApplyState<States::AppInitializeState>();
}

bool AppController::IsReady() const {
    auto* state = _stateMachine.State();
    return state && typeid(*state) == typeid(States::AppReadyState);
}

void AppController::OnStateChanged(Quarnix::Core::StateMachine&) {
    if (IsReady()) Ready.Invoke();
}

void AppController::ApplyModel(std::shared_ptr<AppModel> model) {
    // The old model must be detached before the pointer is overwritten, or it would keep this
    // observer registered.
    if (_model) _model->RemoveObserver(this);
    _model = std::move(model);
    if (_model) _model->AddObserver(this);
}

void AppController::OnReleaseResources() {
    MonoSingleton::OnReleaseResources();
    if (_model) _model->RemoveObserver(this);
}

std::shared_ptr<AppModel> AppModel::Instance() {
    return AppController::Instance()->Model();
}

} // namespace Zolt
