#pragma once

#include "core/Event.h"
#include "core/QxComponent.h"
#include "engine/physics/Collision.h"

#include <functional>
#include <vector>

namespace Zolt::UI::Game::Components {

/// One goal mouth: a trigger volume that tells its subscribers, once, that the ball went in.
class GateComponent : public Quarnix::UI::QxComponent, public Engine::ITriggerHandler {
public:
    /// Adds a goal callback; the id removes it again.
    Quarnix::Core::HandlerId AddGoalHappend(std::function<void()> callback);
    void RemoveGoalHappend(Quarnix::Core::HandlerId id);
    /// Drops every subscription.
    void RemoveAllEvents();
    size_t SubscriberCount() const { return _itemClick.Count(); }

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Quarnix::Core::Event<> _itemClick;
    std::vector<Quarnix::Core::HandlerId> _delegates;
};

} // namespace Zolt::UI::Game::Components
