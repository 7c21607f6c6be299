/*
 * Runs a controller's life: Awake fetches its arguments, Start registers it and works through its
 * triggers one by one, and OnStart and OnAfterStart follow when the queue is empty.
 */
#include "ui/UIController.h"

#include "ui/DefaultStrategyAttribute.h"
#include "ui/UIManager.h"

namespace Quarnix::UI {

std::unique_ptr<UIControllerStrategy> UIController::CreateStrategy(UIController&) {
    return CreateStrategy();
}

void UIController::ApplyDefaultStrategy() {
    auto found = DefaultStrategyAttribute::Find(*this);
    if (!found) return;
    _strategy = found->Type();
    _strategy->SetController(this);
    _strategy->Initialize();
}

void UIController::Awake() {
    _args = UIManager::PollArgs(*this);
    OnInitialize();
}

void UIController::Start() {
    auto triggers = ControllerTriggers();
    _triggers.assign(triggers.begin(), triggers.end());
    UIManager::RegisterController(*this);
    ProcessTriggers();
}

void UIController::ProcessTriggers() {
    if (_triggers.empty()) {
        OnStart(_args);
        OnAfterStart();
        return;
    }
    std::shared_ptr<UIControllerTriggerAttribute> trigger = _triggers.front();
    _triggers.pop_front();
    Engine::Ref<Engine::Component> self(this);
    // The handler must remove itself, but its id is known only after Add returns, so both share
    // this cell.
    auto id = std::make_shared<Core::HandlerId>(0);
    *id = trigger->Finish.Add([this, self, trigger, id](UIControllerTriggerAttribute&) {
        trigger->Finish.Remove(*id);
        if (self) ProcessTriggers();
    });
    // Called after the subscription, so a trigger that finishes at once, inside this call, is
    // still heard.
    trigger->OnControllerStart(*this);
}

void UIController::OnDestroy() {
    if (!_released) {
        OnReleaseResources();
        _released = true;
    }
    UIManager::UnregisterController();
}

} // namespace Quarnix::UI
