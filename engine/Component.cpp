/*
 * Drives a component's lifecycle hooks, with flags that decide which hook may run next. Awake
 * comes first, OnEnable and OnDisable then alternate, and OnDestroy closes the life. What a hook
 * throws is caught and reported to the current world, so the remaining steps still run.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/TypeName.h"
#include "engine/World.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

std::string Component::ClassName() const {
    return ShortTypeName(typeid(*this));
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    World::Current().MarkStructureChanged();
    // OnEnable runs here, before the component is queued, so it precedes Start.
    RefreshEnabledState();
    if (enabled && !_started) World::Current().QueueStart(this);
}

bool Component::IsActiveAndEnabled() const {
    return !IsDestroyed() && _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    return World::Current().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    World::Current().StopRoutine(id);
}

void Component::RunAwake() {
    if (_awoken || IsDestroyed()) return;
    // Set before the call, so a nested call does nothing and an Awake that throws is not retried.
    _awoken = true;
    try {
        Awake();
    } catch (...) {
        World::Current().ReportException("Awake", std::current_exception());
    }
}

void Component::RefreshEnabledState() {
    bool shouldBeEnabled = _awoken && IsActiveAndEnabled();
    if (shouldBeEnabled == _enabledCalled) return;
    // Recorded before the hook runs, so a hook may switch the component itself: SetEnabled(false)
    // inside OnEnable comes back here and runs OnDisable once.
    _enabledCalled = shouldBeEnabled;
    try {
        if (shouldBeEnabled)
            OnEnable();
        else
            OnDisable();
    } catch (...) {
        World::Current().ReportException(shouldBeEnabled ? "OnEnable" : "OnDisable",
                                         std::current_exception());
    }
}

void Component::RunDestroy() {
    if (IsDestroyed()) return;
    World& world = World::Current();
    if (_enabledCalled) {
        _enabledCalled = false;
        try {
            OnDisable();
        } catch (...) {
            world.ReportException("OnDisable", std::current_exception());
        }
    }
    // A component that never awoke gets no OnDestroy.
    if (_awoken) {
        try {
            OnDestroy();
        } catch (...) {
            world.ReportException("OnDestroy", std::current_exception());
        }
    }
    world.StopRoutines(this);
    // Comes last so that handles to this component still resolve inside the hooks above.
    // Afterwards IsDestroyed makes a second call return at once.
    EndLife();
}

} // namespace Engine
