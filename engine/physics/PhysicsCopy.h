#pragma once

#include "engine/Math.h"

#include <memory>

namespace Engine {

class Rigidbody;

/// A copy of the physics world as it stands, for looking ahead: what would follow an impulse. It
/// steps like the world (fixed steps of the same length, the same substeps, drag, materials and
/// position locks) but touches no scene object, sends no contact or trigger report and leaves the
/// world itself as it was. Triggers are not copied.
class PhysicsCopy {
public:
    ~PhysicsCopy();
    PhysicsCopy(const PhysicsCopy&) = delete;
    PhysicsCopy& operator=(const PhysicsCopy&) = delete;

    /// An impulse on the copy of `body` (a body not in the copy is ignored).
    void AddImpulse(const Rigidbody& body, Vector3 impulse);
    /// The copy of `body` gets `slowDrag` below `slowSpeed` and `fastDrag` above, as the ball does.
    void SetSpeedDrag(const Rigidbody& body, float slowSpeed, float slowDrag, float fastDrag);
    /// `steps` fixed steps.
    void Step(int steps);
    /// Where the copy of `body` is now (the zero vector for a body not in the copy).
    Vector3 Position(const Rigidbody& body) const;
    /// Whether any copied body still moves faster than `speed`.
    bool AnyFasterThan(float speed) const;

    struct Impl;

private:
    friend class PhysicsSystem;
    explicit PhysicsCopy(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
