#pragma once

#include "engine/EngineSystem.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsCopy.h"

#include <memory>
#include <optional>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class World;

/// What a ray hit.
struct RaycastHit {
    Collider* HitCollider = nullptr;
    Rigidbody* HitRigidbody = nullptr; // nullptr for a static collider
    Vector3 Point{};
    Vector3 Normal{};
    float Distance = 0;
};

/// Whether a query sees trigger colliders.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

/// The rigid-body world over Bullet. Each frame it runs fixed steps of Time::FixedDeltaTime (0.02 s) of
/// scaled time: a frame's scaled duration is accumulated, whole steps are taken (at most
/// MaxStepsPerFrame; time beyond that is dropped), time scale 0 takes none. Each fixed step is split
/// into Substeps internal steps so that the fastest pieces cannot pass through thin walls, and contact
/// and trigger reports go out after each fixed step. Gravity pulls along +z, onto the pitch.
///
/// Installing the system also installs the picker (Engine::Picking) that finds the collider under the
/// pointer; it ignores triggers unless QueriesHitTriggers is set.
class PhysicsSystem : public EngineSystem {
public:
    static constexpr int DefaultSubsteps = 4;
    static constexpr int DefaultMaxStepsPerFrame = 50;

    /// The world's physics system, added on first use.
    static PhysicsSystem& Install(World& world);
    /// The current world's physics system, added on first use.
    static PhysicsSystem& Current();
    /// The current world's physics system if there is one.
    static PhysicsSystem* Find();

    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    void OnFixedUpdate(float scaledDelta) override;
    /// A new scene starts in a fresh Bullet world with no time left over, whatever the scenes before
    /// it did: the same scene with the same frames steps the same way (replays rely on it). Bodies
    /// that survive the load keep their velocities.
    void OnScenesUnloaded() override;
    void OnShutdown() override;

    /// One fixed step now, whatever the time (tools and benchmarks).
    void Simulate();
    /// A copy of the world as it stands now, to step ahead without changing the world.
    std::unique_ptr<PhysicsCopy> Copy();
    long StepCount() const { return _stepCount; }

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(Vector3 gravity);
    int Substeps() const { return _substeps; }
    void SetSubsteps(int substeps) { _substeps = substeps < 1 ? 1 : substeps; }
    int MaxStepsPerFrame() const { return _maxStepsPerFrame; }
    void SetMaxStepsPerFrame(int steps) { _maxStepsPerFrame = steps < 1 ? 1 : steps; }
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    /// First collider along the ray within `maxDistance`; `direction` need not be unit length.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = 1e6f,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Called by colliders and bodies when they join, leave or change.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void MarkDirty() { _structureDirty = true; }
    /// Brings the Bullet world up to date with the scene (also done before each step and query).
    void Sync();

    struct Impl;

private:
    void Step(float dt);

    World& _world;
    std::unique_ptr<Impl> _impl;
    Vector3 _gravity{0, 0, 9.81f};
    int _substeps = DefaultSubsteps;
    int _maxStepsPerFrame = DefaultMaxStepsPerFrame;
    bool _queriesHitTriggers = false;
    bool _structureDirty = true;
    double _accumulator = 0;
    long _stepCount = 0;
};

/// Static view on the current world's physics.
class Physics {
public:
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = 1e6f,
                                             QueryTriggers triggers = QueryTriggers::UseGlobal);
    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
};

} // namespace Engine
