/*
 * Turns a ball's entry into the trigger volume into one call of the subscribed callbacks and then
 * drops them, so a watcher subscribes again for each further goal. An entry that finds no
 * subscriber sets a flag, which ReportUnheardGoal turns into the same call once somebody has
 * subscribed.
 */
#include "match/GateComponent.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/BallComponent.h"

namespace Zolt::UI::Game::Components {

Quarnix::Core::HandlerId GateComponent::AddGoalHappend(std::function<void()> callback) {
    Quarnix::Core::HandlerId id = _itemClick.Add(std::move(callback));
    _delegates.push_back(id);
    return id;
}

void GateComponent::RemoveAllEvents() {
    for (Quarnix::Core::HandlerId id : _delegates)
        _itemClick.Remove(id);
    _delegates.clear();
    _unheardGoal = false;
}

void GateComponent::ReportUnheardGoal() {
    if (!_unheardGoal || _itemClick.Empty()) return;
    _unheardGoal = false;
    _itemClick.Invoke();
    RemoveAllEvents();
}

void GateComponent::OnTriggerEnter(Engine::Collider& other) {
    bool isBall = other.GetGameObject().GetComponent<BallComponent>() != nullptr;
    // The collider hit may sit on another object than the ball component, so the object of its
    // rigidbody is tried too.
    if (!isBall)
        if (Engine::Rigidbody* body = other.AttachedRigidbody())
            isBall = body->GetGameObject().GetComponent<BallComponent>() != nullptr;
    if (!isBall) return;
    if (_itemClick.Empty()) {
        _unheardGoal = true;
        return;
    }
    _itemClick.Invoke();
    RemoveAllEvents();
}

} // namespace Zolt::UI::Game::Components
