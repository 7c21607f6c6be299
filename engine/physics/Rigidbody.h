#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class btRigidBody;

namespace Engine {

/// How AddForce and AddTorque apply their vector.
enum class ForceMode {
    Force,         // continuous force for the next fixed step (mass-scaled)
    Acceleration,  // continuous acceleration for the next fixed step (ignores mass)
    Impulse,       // at once, mass-scaled: velocity += impulse / mass
    VelocityChange // at once, ignores mass: velocity += change
};

/// Axes a body may not move along or turn about.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

/// A moving body. Its shape is the compound of the enabled, non-trigger colliders on its object and its
/// children (those not under another body). The physics system moves the object's transform after each
/// fixed step; setting the transform (or Position) directly teleports the body and keeps its velocity.
///
/// Drag: before each fixed step of dt seconds, velocity ← velocity / (1 + Drag·dt), and likewise the
/// angular velocity with AngularDrag. Bullet's own damping is not used.
///
/// Frozen position axes keep their value exactly (restored after every internal step, velocity along
/// them zeroed); inside a step gravity still presses the body onto what it stands on, so a body with
/// frozen z standing on the pitch still feels the pitch's friction. Frozen rotation axes never turn.
///
/// Sleeping: a body whose speed stays below SleepSpeed (units/s) and whose angular speed stays below
/// SleepAngularSpeed (rad/s) for SleepDelay seconds falls asleep together with every body touching it
/// (when they are all that still). A sleeping body does not move and has zero velocity. Contacts with
/// a moving body, forces and impulses, velocity writes, teleports and WakeUp wake it.
class Rigidbody : public Component {
public:
    static constexpr float DefaultSleepSpeed = 0.1f;
    static constexpr float DefaultSleepAngularSpeed = 0.2f;
    static constexpr float DefaultSleepDelay = 0.5f; // at most 2 s

    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// Linear drag coefficient (1/s); see the class comment.
    float Drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag < 0 ? 0 : drag; }
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag) { _angularDrag = drag < 0 ? 0 : drag; }
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    /// A kinematic body is moved by its transform (or MovePosition) only; it pushes dynamic bodies
    /// and is pushed by nothing.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    Vector3 Velocity() const;
    /// Wakes the body unless the new velocity is zero.
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    Vector3 Position() const;
    /// Teleports at once (the transform follows); keeps the velocity and wakes the body.
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    /// A kinematic body travels there during the next fixed step, pushing what is in the way; a dynamic
    /// body is teleported there at the start of the next fixed step.
    void MovePosition(Vector3 position);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    /// Puts the body to sleep now (zero velocity); a moving body touching it wakes it again.
    void Sleep();
    void WakeUp();
    float SleepSpeed() const { return _sleepSpeed; }
    float SleepAngularSpeed() const { return _sleepAngularSpeed; }
    float SleepDelay() const { return _sleepDelay; }
    void SetSleepThresholds(float speed, float angularSpeed, float delay);

    /// Changes that need the body rebuilt; read by the physics system.
    unsigned Version() const { return _version; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend struct PhysicsActor;

    void Changed();
    /// Applies the pending continuous force and torque for a step of `dt` seconds.
    void ApplyPending(float dt);

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    float _sleepSpeed = DefaultSleepSpeed;
    float _sleepAngularSpeed = DefaultSleepAngularSpeed;
    float _sleepDelay = DefaultSleepDelay;
    unsigned _version = 0;

    // State kept while the body is not in the physics world (and copied in when it joins).
    Vector3 _velocity{};
    Vector3 _angularVelocity{};
    bool _sleeping = false;
    // Continuous force and torque for the next fixed step.
    Vector3 _pendingForce{};
    Vector3 _pendingTorque{};
    Vector3 _pendingAngularImpulse{};
    Vector3 _pendingAngularAcceleration{};
    bool _hasMoveTarget = false;
    Vector3 _moveTarget{};

    btRigidBody* _body = nullptr; // owned by the physics system while the body is in the world
};

} // namespace Engine
