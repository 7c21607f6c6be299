/*
 * Keeps a rigid body's settings and motion state, and passes them on to Bullet while the physics
 * system has given it a live body. Settings and velocities are stored in the component first, so
 * they can be set with no live body. They then either go straight to Bullet or, through Changed,
 * ask for a rebuild. Continuous forces only add up here until ApplyPending turns them into
 * velocity for one fixed step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace Engine {

namespace {
btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
} // namespace

Rigidbody::~Rigidbody() = default;

// The version marks this body as needing a rebuild, and the dirty flag tells the system that
// something changed. Without a system the version still counts up.
void Rigidbody::Changed() {
    ++_version;
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->MarkDirty();
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps the later divisions by _mass finite for zero or negative input. Clamping
    // before the comparison means that setting 0 twice asks for one rebuild.
    mass = std::max(mass, 1e-7f);
    if (mass == _mass) return;
    _mass = mass;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == _useGravity) return;
    _useGravity = use;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (_body) {
        using C = RigidbodyConstraints;
        // A factor of 0 stops Bullet's torques and contacts from turning the body about that axis.
        // It can change on a live body, so no rebuild is requested.
        _body->setAngularFactor(btVector3(HasConstraint(constraints, C::FreezeRotationX) ? 0.0f : 1.0f,
                                          HasConstraint(constraints, C::FreezeRotationY) ? 0.0f : 1.0f,
                                          HasConstraint(constraints, C::FreezeRotationZ) ? 0.0f : 1.0f));
    }
}

Vector3 Rigidbody::Velocity() const {
    // The simulation changes the velocity, so a live body's own value takes precedence over the
    // stored one.
    return _body ? FromBt(_body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    _velocity = velocity;
    if (velocity != Vector3{}) _sleeping = false;
    if (_body) {
        _body->setLinearVelocity(ToBt(velocity));
        if (velocity != Vector3{}) _body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return _body ? FromBt(_body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    _angularVelocity = velocity;
    if (velocity != Vector3{}) _sleeping = false;
    if (_body) {
        _body->setAngularVelocity(ToBt(velocity));
        if (velocity != Vector3{}) _body->activate(true);
    }
}

Vector3 Rigidbody::Position() const {
    return GetTransform().Position();
}

void Rigidbody::SetPosition(Vector3 position) {
    GetTransform().SetPosition(position); // the system sees the change and teleports the body
    // Drops a waiting MovePosition target, which would otherwise outlive this teleport.
    _hasMoveTarget = false;
    WakeUp();
}

Quaternion Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody::SetRotation(Quaternion rotation) {
    GetTransform().SetRotation(rotation);
    WakeUp();
}

void Rigidbody::MovePosition(Vector3 position) {
    // Only recorded here; a second call before the step replaces the first target.
    _hasMoveTarget = true;
    _moveTarget = position;
    WakeUp();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (_isKinematic || force == Vector3{}) return;
    switch (mode) {
    case ForceMode::Force:
        _pendingForce += force;
        WakeUp();
        break;
    case ForceMode::Acceleration:
        // ApplyPending divides by the mass again, so both continuous modes can share one sum.
        _pendingForce += force * _mass;
        WakeUp();
        break;
    case ForceMode::Impulse:
        // An impulse of 6 on a mass of 2 adds 3 to the velocity at once.
        SetVelocity(Velocity() + force / _mass);
        break;
    case ForceMode::VelocityChange:
        SetVelocity(Velocity() + force);
        break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (_isKinematic || torque == Vector3{}) return;
    switch (mode) {
    case ForceMode::Force:
        _pendingTorque += torque;
        break;
    case ForceMode::Acceleration:
        _pendingAngularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        // Waits for ApplyPending, where Bullet applies the inertia; unlike a torque it is not
        // multiplied by dt.
        _pendingAngularImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        SetAngularVelocity(AngularVelocity() + torque);
        return;
    }
    WakeUp();
}

// With force 10, mass 2 and dt 0.02 the velocity grows by 10 * 0.01 = 0.1. With no live body the
// sums are kept.
void Rigidbody::ApplyPending(float dt) {
    if (!_body) return;
    if (_pendingForce != Vector3{})
        _body->setLinearVelocity(_body->getLinearVelocity() + ToBt(_pendingForce * (dt / _mass)));
    if (_pendingTorque != Vector3{} || _pendingAngularImpulse != Vector3{})
        _body->applyTorqueImpulse(ToBt(_pendingTorque * dt + _pendingAngularImpulse));
    if (_pendingAngularAcceleration != Vector3{})
        _body->setAngularVelocity(_body->getAngularVelocity() + ToBt(_pendingAngularAcceleration * dt));
    // Cleared so that each push lasts for one step only.
    _pendingForce = _pendingTorque = _pendingAngularImpulse = _pendingAngularAcceleration = Vector3{};
}

bool Rigidbody::IsSleeping() const {
    return _body ? _body->getActivationState() == ISLAND_SLEEPING : _sleeping;
}

void Rigidbody::Sleep() {
    _sleeping = true;
    _velocity = _angularVelocity = Vector3{};
    if (_body && !_isKinematic) {
        _body->setLinearVelocity(btVector3(0, 0, 0));
        _body->setAngularVelocity(btVector3(0, 0, 0));
        // Forced, because Bullet's plain state setter is ignored on bodies whose deactivation is
        // disabled.
        _body->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    _sleeping = false;
    if (_body && !_isKinematic) _body->activate(true);
}

void Rigidbody::SetSleepThresholds(float speed, float angularSpeed, float delay) {
    _sleepSpeed = std::max(0.0f, speed);
    _sleepAngularSpeed = std::max(0.0f, angularSpeed);
    _sleepDelay = std::clamp(delay, 0.0f, 2.0f);
    // Bullet takes only the two speeds per body; the delay stays in _sleepDelay.
    if (_body) _body->setSleepingThresholds(_sleepSpeed, _sleepAngularSpeed);
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Current().Register(*this);
}

void Rigidbody::OnDisable() {
    // Find rather than Current, so that leaving never adds a system.
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->Unregister(*this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->Unregister(*this);
}

} // namespace Engine
