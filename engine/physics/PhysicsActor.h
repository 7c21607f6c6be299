#pragma once

// Internal to the physics system: one Bullet collision object and the scene parts it stands for.

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace Engine {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// Gives Bullet the pose a kinematic body should have at the end of the current internal step.
struct KinematicMotionState : btMotionState {
    btTransform Target = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = Target; }
    void setWorldTransform(const btTransform&) override {}
};

enum class ActorKind { Body, Static, Trigger };

struct PhysicsActor {
    ActorKind Kind = ActorKind::Static;
    const Object* Key = nullptr; // the body (Body) or the collider (Static, Trigger)
    Ref<Rigidbody> Body;         // Body: the body; Trigger: the body it rides on, if any
    std::vector<Ref<Collider>> Parts;
    std::vector<unsigned> PartVersions;
    unsigned BodyVersion = 0;

    std::vector<std::unique_ptr<btCollisionShape>> Shapes;
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<KinematicMotionState> Motion;
    std::unique_ptr<btCollisionObject> BulletObject;
    btRigidBody* Rigid = nullptr; // BulletObject as a rigid body (Body only)

    // Pose of the transform when we last read or wrote it, to notice teleports.
    Vector3 CachedPosition{};
    Quaternion CachedRotation{};
    // A trigger riding on a body: its pose in the body's frame.
    btTransform RideOffset = btTransform::getIdentity();
    // Per internal step.
    Vector3 PreVelocity{};
    Vector3 LockedPosition{};
    btTransform KinematicStart = btTransform::getIdentity();
    btTransform KinematicEnd = btTransform::getIdentity();

    /// The collider behind a contact's shape index (a compound's child index, else -1).
    Collider* PartAt(int index) const {
        if (Parts.empty()) return nullptr;
        if (index < 0 || index >= static_cast<int>(Parts.size())) index = 0;
        return Parts[static_cast<size_t>(index)].Get();
    }
    bool IsDynamic() const { return Kind == ActorKind::Body && Rigid && !Rigid->isKinematicObject(); }
    bool IsAwake() const {
        if (Kind != ActorKind::Body || !Rigid) return false;
        return Rigid->isKinematicObject() || Rigid->getActivationState() != ISLAND_SLEEPING;
    }
};

inline PhysicsActor* ActorOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsActor*>(object->getUserPointer()) : nullptr;
}

} // namespace Engine
