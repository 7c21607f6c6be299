// The current world's physics scene copied into a bare Bullet world: the baseline of the physics
// benchmarks. Every enabled collider becomes a Bullet object with the collider's own shape, pose,
// surface material and trigger flag; every body keeps its mass, drags, sleeping thresholds and
// locks. A fixed step does what the engine's step does round Bullet and nothing else: the drag
// once per step, the substeps, the locked height put back after each substep, sleep after the
// delay, and the materials combined at the contacts.
#pragma once

#include "engine/physics/PhysicsMaterial.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace Bench {

class BarePitch {
public:
    /// Copies the physics objects of the current engine world.
    BarePitch();
    ~BarePitch();
    BarePitch(const BarePitch&) = delete;
    BarePitch& operator=(const BarePitch&) = delete;

    /// One fixed step of `dt` seconds split into `substeps`.
    void Step(float dt, int substeps);
    /// Adds a velocity change to a body and wakes it, like a flick.
    static void Kick(btRigidBody& body, btVector3 velocityChange);

    /// The bodies of the pieces tagged "Player", in hierarchy order, and the ball ("ball").
    std::vector<btRigidBody*> Discs;
    btRigidBody* Ball = nullptr;
    btDiscreteDynamicsWorld& Dynamics() { return _dynamics; }

private:
    struct Body {
        btRigidBody* Rigid = nullptr;
        float Drag = 0;
        float AngularDrag = 0;
        float SleepDelay = 0;
        bool LockX = false, LockY = false, LockZ = false;
        btVector3 Locked;
    };

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _dynamics{&_dispatcher, &_broadphase, &_solver, &_config};
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    std::vector<std::unique_ptr<Engine::PhysicsMaterial>> _materials;
    std::vector<Body> _bodies;
};

} // namespace Bench
