/*
 * Keeps the physics system in step with a collider: enabling registers it, disabling or destroying
 * unregisters it, and a changed shape setting raises the version and marks the system dirty.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>

namespace Engine {

void Collider::SetCenter(Vector3 center) {
    _center = center;
    Changed();
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again returns early and so costs no rebuild.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    Changed();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The nearest enabled body wins, starting with the collider's own object; a disabled one is
    // passed over and the search continues upward.
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        for (Rigidbody* body : o->GetComponents<Rigidbody>())
            if (body->IsActiveAndEnabled()) return body;
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsSystem::Current().Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->Unregister(*this);
}

void Collider::OnDestroy() {
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->Unregister(*this);
}

void Collider::Changed() {
    ++_version;
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->MarkDirty();
}

} // namespace Engine
