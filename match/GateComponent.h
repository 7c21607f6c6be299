#pragma once

#include "core/Event.h"
#include "core/QxComponent.h"
#include "engine/physics/Collision.h"

#include <functional>
#include <vector>

namespace Zolt::UI::Game::Components {

/// One goal mouth: a trigger volume that tells its subscribers, once, that the ball went in.
///
/// A move is watched from a few frames after the flick, and in those frames a ball struck near the
/// line may already go in (and even bounce out again). The goal keeps such an entry until it is
/// reported to the move's watchers or the subscriptions are dropped, so no ball that went in is
/// lost.
class GateComponent : public Quarnix::UI::QxComponent, public Engine::ITriggerHandler {
public:
    /// Adds a goal callback; the id removes it again.
    Quarnix::Core::HandlerId AddGoalHappend(std::function<void()> callback);
    /// Drops every subscription, and an entry nobody heard of.
    void RemoveAllEvents();
    /// Tells the subscribers now of a ball that went in while nobody was subscribed (once).
    void ReportUnheardGoal();
    size_t SubscriberCount() const { return _itemClick.Count(); }

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Quarnix::Core::Event<> _itemClick;
    std::vector<Quarnix::Core::HandlerId> _delegates;
    bool _unheardGoal = false;
};

} // namespace Zolt::UI::Game::Components
