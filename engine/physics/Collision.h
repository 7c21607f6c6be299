#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

/// One point of a contact, as seen by the object that receives the report.
struct ContactPoint {
    Vector3 Point;        // world position (midway between the two surfaces)
    Vector3 Normal;       // unit normal pointing from the other object towards the receiver
    float Separation = 0; // negative while the shapes overlap
    Ref<Collider> ThisCollider;
    Ref<Collider> OtherCollider;
};

/// What a contact report tells its receiver about the other side. Handles read empty once the other
/// side was destroyed (a handler may destroy objects while reports are being delivered).
struct Collision {
    Ref<GameObject> Object;        // the other collider's object
    Ref<Collider> OtherCollider;   // the other collider (for a compound: the part that touched)
    Ref<Rigidbody> OtherRigidbody; // the other collider's body, empty for a static collider
    std::string Tag;               // the other collider object's tag when the contact was found
    std::vector<ContactPoint> Contacts;
    /// Velocity of the receiver minus velocity of the other side, taken just before the step that made
    /// this contact; while approaching, Dot(RelativeVelocity, Contacts[0].Normal) is negative.
    Vector3 RelativeVelocity;
};

/// Implemented by components that want contact reports of their object's colliders (and, for a
/// rigidbody, of every collider of its compound). Reports arrive after each fixed step: Enter on the
/// first step of a contact, Stay on every later step while it lasts (not while both sides sleep), Exit
/// once when it ends or a side's collider or body is switched off or destroyed.
class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

/// Implemented by components that want overlap reports of trigger colliders: a trigger's own object,
/// and the object (or body) that enters it, both receive them with the other collider.
class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

} // namespace Engine
