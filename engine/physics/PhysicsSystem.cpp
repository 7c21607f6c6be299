/*
 * Mirrors the scene's bodies and colliders into a Bullet world, steps it at a fixed rate and
 * writes the resulting poses back to the transforms. Registering only marks the structure dirty;
 * Sync turns the registered parts into actors and runs before a step, a ray cast or a copy, so
 * that these see the scene as it is. Step splits a fixed step into substeps, collects contacts
 * after each and delivers the reports last. PhysicsCopy holds a second Bullet world, filled from
 * the actors and stepped by the same scheme without writing to the scene.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/ContactReports.h"
#include "engine/physics/PhysicsActor.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Engine {

namespace {

/// Tangential speeds below this use the static friction of the materials.
constexpr float StickSpeed = 0.05f;
/// Radius of the contact patch whose friction brakes spinning about the contact normal.
constexpr float SpinPatchRadius = 0.5f;

btTransform Pose(Vector3 position, Quaternion rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// The length is compared squared, so 1e-12 means an offset under 1e-6 units. Quaternions q and -q
// are the same rotation, hence the absolute value: w = 1 and w = -1 both count as unrotated.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().w()) - 1) < 1e-6f;
}

/// The dispatcher also gives every new or refreshed contact point the combined surface values of the
/// two colliders that touch there.
class MaterialDispatcher : public btCollisionDispatcher {
public:
    explicit MaterialDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&MaterialDispatcher::Near);
    }

private:
    // Static because Bullet takes a plain function pointer; the cast back holds because this
    // class's constructor installs the callback on itself. The default callback must run first,
    // since it creates the pair's algorithm and refreshes the contact points that Apply then
    // fills, still ahead of the solver.
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                     const btDispatcherInfo& info) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        if (!pair.m_algorithm) return;
        auto& self = static_cast<MaterialDispatcher&>(dispatcher);
        // Empties the list but keeps its memory for the next pair.
        self._manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(self._manifolds);
        for (int i = 0; i < self._manifolds.size(); ++i)
            Apply(*self._manifolds[i]);
    }

    // Sets the values point by point, from the material of the part each point lies on. If either
    // object has no actor, Bullet's own values stay.
    static void Apply(btPersistentManifold& m) {
        PhysicsActor* a0 = ActorOf(m.getBody0());
        PhysicsActor* a1 = ActorOf(m.getBody1());
        if (!a0 || !a1) return;
        const PhysicsMaterial fallback{};
        for (int p = 0; p < m.getNumContacts(); ++p) {
            btManifoldPoint& pt = m.getContactPoint(p);
            Collider* c0 = a0->PartAt(pt.m_index0);
            Collider* c1 = a1->PartAt(pt.m_index1);
            const PhysicsMaterial& m0 = c0 ? c0->Material() : fallback;
            const PhysicsMaterial& m1 = c1 ? c1->Material() : fallback;
            // Velocity of surface A relative to surface B at this point, spin included. An actor
            // without a rigid body counts as at rest.
            btVector3 v(0, 0, 0);
            if (a0->Rigid)
                v += a0->Rigid->getVelocityInLocalPoint(pt.getPositionWorldOnA() -
                                                        a0->Rigid->getCenterOfMassPosition());
            if (a1->Rigid)
                v -= a1->Rigid->getVelocityInLocalPoint(pt.getPositionWorldOnB() -
                                                        a1->Rigid->getCenterOfMassPosition());
            // Taking out the part along the normal leaves the sliding velocity. With v = (3, -4,
            // 0) and normal (0, 1, 0), v·n is -4 and (3, 0, 0) remains; its squared length 9 is
            // above 0.05² = 0.0025, so dynamic friction applies.
            btVector3 tangential = v - pt.m_normalWorldOnB * v.dot(pt.m_normalWorldOnB);
            bool sticking = tangential.length2() < StickSpeed * StickSpeed;
            pt.m_combinedFriction = sticking ? PhysicsMaterial::CombinedStaticFriction(m0, m1)
                                             : PhysicsMaterial::CombinedDynamicFriction(m0, m1);
            pt.m_combinedRestitution = PhysicsMaterial::CombinedBounciness(m0, m1);
            // A flat disc sliding on the pitch touches it over an area, which brakes its spin too; the
            // solver only sees a few points, so give it a torsional friction like a small patch's.
            // (Bullet applies torsional friction only with a rolling friction above zero; this one is
            // too small to slow a rolling ball.)
            pt.m_combinedSpinningFriction = pt.m_combinedFriction * SpinPatchRadius;
            pt.m_combinedRollingFriction = 1e-6f;
        }
    }

    btManifoldArray _manifolds;
};

/// Pairs that never meet: two parts of one body, and two triggers.
struct PairFilter : btOverlapFilterCallback {
    // Once a filter callback is set, Bullet asks it instead of making its own group and mask test,
    // so that test is repeated here first.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        PhysicsActor* a0 = ActorOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        PhysicsActor* a1 = ActorOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a0 || !a1) return true;
        if (a0->Kind == ActorKind::Trigger && a1->Kind == ActorKind::Trigger) return false;
        // The solid parts of a body share one actor, so what this stops is mainly a trigger riding
        // on a body from meeting that same body. The null check keeps two actors without a body
        // from counting as related.
        if (a0->Body && a0->Body == a1->Body) return false;
        return true;
    }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), HitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Build gives triggers CF_NO_CONTACT_RESPONSE, which is how the ray tells them from solid
        // objects.
        return HitTriggers || object->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet puts a compound's child index into m_triangleIndex. It calls this only for hits
        // no farther than the closest so far, so the last index stored belongs to the final hit.
        ChildIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    bool HitTriggers;
    int ChildIndex = -1;
};

} // namespace

// Members are built top down and destroyed bottom up, so the world is created on a dispatcher,
// broadphase and solver that already exist and goes before they do.
struct PhysicsSystem::Impl {
    btDefaultCollisionConfiguration Config;
    MaterialDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld Dynamics{&Dispatcher, &Broadphase, &Solver, &Config};
    PairFilter Filter;
    ContactReports Reports;

    std::vector<Ref<Rigidbody>> Bodies;
    std::vector<Ref<Collider>> Colliders;
    std::vector<std::unique_ptr<PhysicsActor>> Actors;

    Impl() { Dynamics.getPairCache()->setOverlapFilterCallback(&Filter); }
    // The world holds raw pointers to the actors' objects, so each object is taken out before its
    // memory goes.
    ~Impl() {
        for (auto& a : Actors)
            Remove(*a);
        Actors.clear();
    }

    // Saves velocity and sleep state into the Rigidbody before the Bullet object goes. Build reads
    // them back, so a body rebuilt because a collider or setting changed keeps moving as it did.
    // If the Rigidbody is already gone, only the Bullet side is removed.
    void Remove(PhysicsActor& actor) {
        if (actor.Kind == ActorKind::Body)
            if (Rigidbody* body = actor.Body.Get()) {
                if (actor.Rigid) {
                    body->_velocity = FromBt(actor.Rigid->getLinearVelocity());
                    body->_angularVelocity = FromBt(actor.Rigid->getAngularVelocity());
                    body->_sleeping = actor.Rigid->getActivationState() == ISLAND_SLEEPING;
                }
                body->_body = nullptr;
            }
        if (actor.BulletObject) {
            if (actor.Rigid)
                Dynamics.removeRigidBody(actor.Rigid);
            else
                Dynamics.removeCollisionObject(actor.BulletObject.get());
        }
        actor.BulletObject.reset();
        actor.Rigid = nullptr;
    }

    /// The shape of one collider placed at `offset` (in the owner's frame) into the actor.
    btCollisionShape* AddShape(PhysicsActor& actor, Collider& collider) {
        // The scale is built into the shape, because a Bullet pose holds only rotation and
        // position. The returned pointer stays valid while Shapes grows, since the vector holds
        // unique_ptrs.
        actor.Shapes.push_back(collider.CreateShape(collider.GetTransform().LossyScale()));
        return actor.Shapes.back().get();
    }

    static btTransform ColliderPose(const Collider& c) {
        const Transform& t = c.GetTransform();
        return Pose(t.TransformPoint(c.Center()), t.Rotation());
    }

    // Needs a filled actor: Body set for a Body actor, one part for a Static or Trigger. The
    // Bullet object keeps the actor's address as its user pointer, so the actor must stay where it
    // is from here on.
    void Build(PhysicsActor& actor, const Vector3& gravity) {
        if (actor.Kind == ActorKind::Body) {
            Rigidbody& body = *actor.Body;
            Transform& t = body.GetTransform();
            btTransform bodyPose = Pose(t.Position(), t.Rotation());
            btTransform inverse = bodyPose.inverse();
            btCollisionShape* shape = nullptr;
            std::vector<btTransform> locals;
            for (auto& part : actor.Parts) {
                AddShape(actor, *part);
                locals.push_back(inverse * ColliderPose(*part));
            }
            // A single shape sitting exactly on the body is used bare. Otherwise a compound is
            // needed, even for one off-centre shape, as it holds the offsets; a body without
            // colliders gets an empty one. Child i is Parts[i], the order PartAt relies on to turn
            // a child index into a collider.
            if (actor.Shapes.size() == 1 && IsIdentity(locals[0])) {
                shape = actor.Shapes[0].get();
            } else {
                actor.Compound =
                    std::make_unique<btCompoundShape>(false, static_cast<int>(actor.Shapes.size()));
                for (size_t i = 0; i < actor.Shapes.size(); ++i)
                    actor.Compound->addChildShape(locals[i], actor.Shapes[i].get());
                shape = actor.Compound.get();
            }
            bool kinematic = body.IsKinematic();
            float mass = kinematic ? 0.0f : body.Mass();
            btVector3 inertia(0, 0, 0);
            if (!kinematic && !actor.Shapes.empty()) shape->calculateLocalInertia(mass, inertia);
            // Without shapes there is nothing to compute an inertia from, and Bullet takes zero as
            // "cannot be turned". A tenth of the mass is used on each axis instead: mass 2 gives
            // 0.2.
            if (!kinematic && actor.Shapes.empty()) inertia = btVector3(mass, mass, mass) * 0.1f;
            // Dynamic bodies get no motion state, since Step copies their poses itself. The
            // btRigidBody constructor takes its start pose from a motion state when there is one,
            // so Target must be set before that.
            if (kinematic) {
                actor.Motion = std::make_unique<KinematicMotionState>();
                actor.Motion->Target = bodyPose;
            }
            btRigidBody::btRigidBodyConstructionInfo info(mass, actor.Motion.get(), shape, inertia);
            info.m_startWorldTransform = bodyPose;
            // Step applies drag by hand; damping here would slow the body a second time.
            info.m_linearDamping = 0;
            info.m_angularDamping = 0;
            info.m_linearSleepingThreshold = body.SleepSpeed();
            info.m_angularSleepingThreshold = body.SleepAngularSpeed();
            auto rigid = std::make_unique<btRigidBody>(info);
            rigid->setWorldTransform(bodyPose);
            rigid->setInterpolationWorldTransform(bodyPose);
            rigid->setUserPointer(&actor);
            actor.Rigid = rigid.get();
            actor.BulletObject = std::move(rigid);
            btRigidBody& r = *actor.Rigid;
            if (kinematic) {
                r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                // Bullet does not read the motion state of a sleeping kinematic body, so this one
                // must stay awake to follow its target.
                r.setActivationState(DISABLE_DEACTIVATION);
            }
            // The flag must be set before addRigidBody, which otherwise gives the body the world's
            // gravity. The body's own gravity is set after the add for the same reason.
            if (!body.UseGravity() || kinematic) r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            Dynamics.addRigidBody(&r);
            r.setGravity(body.UseGravity() && !kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
            body._body = &r;
            // Hands the body its own constraints again, now that _body points at a new Bullet
            // object that starts without them.
            body.SetConstraints(body.Constraints());
            if (!kinematic) {
                // Restores the motion that Remove saved, sleep included, so a rebuild does not
                // wake a resting body.
                r.setLinearVelocity(ToBt(body._velocity));
                r.setAngularVelocity(ToBt(body._angularVelocity));
                if (body._sleeping) r.forceActivationState(ISLAND_SLEEPING);
            }
            // A body caches its local pose, the other kinds cache a world pose; Sync must compare
            // with the same kind of value.
            actor.CachedPosition = t.LocalPosition();
            actor.CachedRotation = t.LocalRotation();
            return;
        }
        Collider& collider = *actor.Parts[0];
        btCollisionShape* shape = AddShape(actor, collider);
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setUserPointer(&actor);
        btTransform pose = ColliderPose(collider);
        object->setWorldTransform(pose);
        object->setInterpolationWorldTransform(pose);
        if (actor.Kind == ActorKind::Static) {
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object->forceActivationState(ISLAND_SLEEPING);
            // The XOR takes the static bit out of the full mask, so static objects never pair with
            // each other.
            Dynamics.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else {
            int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (Rigidbody* ride = actor.Body.Get()) {
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                const Transform& bt = ride->GetTransform();
                // The trigger's place in the body's frame. Unrotated, a body at x = 10 and a
                // trigger at x = 12 give an offset of 2; when the body is at 15, multiplying the
                // offset onto its pose puts the trigger at 17.
                actor.RideOffset = Pose(bt.Position(), bt.Rotation()).inverse() * pose;
            } else {
                flags |= btCollisionObject::CF_STATIC_OBJECT;
            }
            object->setCollisionFlags(flags);
            // Bullet skips a pair when both objects are inactive. A trigger that never deactivates
            // keeps its contact with a sleeping body refreshed.
            object->forceActivationState(DISABLE_DEACTIVATION);
            bool riding = actor.Body.Get() != nullptr;
            // A riding trigger moves, so it may meet static colliders too; a fixed one leaves out
            // the static group.
            Dynamics.addCollisionObject(
                object.get(), riding ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter,
                riding ? btBroadphaseProxy::AllFilter
                       : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        actor.CachedPosition = collider.GetTransform().TransformPoint(collider.Center());
        actor.CachedRotation = collider.GetTransform().Rotation();
        actor.BulletObject = std::move(object);
    }
};

// Calling this again for the same world returns the system already there and leaves the picker
// alone.
PhysicsSystem& PhysicsSystem::Install(World& world) {
    if (auto* existing = world.GetSystem<PhysicsSystem>()) return *existing;
    auto& system = static_cast<PhysicsSystem&>(world.AddSystem(std::make_unique<PhysicsSystem>(world)));
    // The picker keeps a reference to the system, so OnShutdown has to clear it. A hit without a
    // collider counts as no pick, since a PickHit needs a game object.
    world.SetPicker(
        [&system](Vector3 origin, Vector3 direction, float maxDistance) -> std::optional<PickHit> {
            auto hit = system.Raycast(origin, direction, maxDistance);
            if (!hit || !hit->HitCollider) return std::nullopt;
            return PickHit{&hit->HitCollider->GetGameObject(), hit->Point, hit->Normal, hit->Distance};
        });
    return system;
}

// Creates the system on first use, unlike Find, which returns null when there is no world or no
// system.
PhysicsSystem& PhysicsSystem::Current() {
    return Install(World::Current());
}

PhysicsSystem* PhysicsSystem::Find() {
    World* world = World::TryCurrent();
    return world ? world->GetSystem<PhysicsSystem>() : nullptr;
}

PhysicsSystem::PhysicsSystem(World& world) : _world(world), _impl(std::make_unique<Impl>()) {
    _impl->Dynamics.setGravity(ToBt(_gravity));
}

// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsSystem::~PhysicsSystem() = default;

// Starts over with an empty Bullet world but keeps the registrations of objects that outlive the
// unload. The contact reports start empty too, so pairs that touched before get no Exit.
void PhysicsSystem::OnScenesUnloaded() {
    if (!_impl) return;
    // Moved out first, because reset() destroys the old lists. The reset also runs Remove on the
    // actors, which stores the motion of surviving bodies for the next build.
    std::vector<Ref<Rigidbody>> bodies = std::move(_impl->Bodies);
    std::vector<Ref<Collider>> colliders = std::move(_impl->Colliders);
    _impl.reset();
    _impl = std::make_unique<Impl>();
    _impl->Dynamics.setGravity(ToBt(_gravity));
    for (auto& b : bodies)
        if (b) _impl->Bodies.push_back(b);
    for (auto& c : colliders)
        if (c) _impl->Colliders.push_back(c);
    _structureDirty = true;
    _accumulator = 0;
}

// Leaves _impl null, which Register, Unregister, Sync and Raycast check, so late calls to them do
// nothing.
void PhysicsSystem::OnShutdown() {
    _world.SetPicker(nullptr);
    _impl.reset();
}

void PhysicsSystem::SetGravity(Vector3 gravity) {
    _gravity = gravity;
    if (!_impl) return;
    _impl->Dynamics.setGravity(ToBt(gravity));
    // Bullet's own setGravity passes over sleeping bodies, so bodies that use gravity are updated
    // one by one. This does not wake them.
    for (auto& a : _impl->Actors)
        if (a->IsDynamic() && a->Body && a->Body->UseGravity()) a->Rigid->setGravity(ToBt(gravity));
}

// Bullet is not touched here, so many changes cost one rebuild at the next Sync. A collider
// registered twice stands in the list twice, but Sync takes it once.
void PhysicsSystem::Register(Collider& collider) {
    if (!_impl) return;
    _impl->Colliders.emplace_back(&collider);
    _structureDirty = true;
}

void PhysicsSystem::Unregister(Collider& collider) {
    if (!_impl) return;
    // Takes out all entries of this collider and sweeps dead references along with them. Its actor
    // stays in the Bullet world until the next Sync.
    std::erase_if(_impl->Colliders, [&](auto& r) { return !r || r.Get() == &collider; });
    _structureDirty = true;
}

void PhysicsSystem::Register(Rigidbody& body) {
    if (!_impl) return;
    _impl->Bodies.emplace_back(&body);
    _structureDirty = true;
}

void PhysicsSystem::Unregister(Rigidbody& body) {
    if (!_impl) return;
    std::erase_if(_impl->Bodies, [&](auto& r) { return !r || r.Get() == &body; });
    _structureDirty = true;
}

// The first part, run only when the structure is dirty, compares the wanted actors with the
// existing ones and rebuilds what differs. The second part runs on every call and passes on poses
// the scene changed. Versions are compared only in the first part, so a new version has no effect
// until the dirty flag is set.
void PhysicsSystem::Sync() {
    if (!_impl) return;
    Impl& impl = *_impl;
    if (_structureDirty) {
        _structureDirty = false;
        // What the scene asks for now, by key.
        struct Wanted {
            ActorKind Kind;
            Rigidbody* Body;
            std::vector<Collider*> Parts;
        };
        std::map<const Object*, Wanted> wanted;
        // The map is sorted by address, which can vary from run to run. This list keeps the order
        // of registration, so actors are built and visited in that order.
        std::vector<const Object*> order;
        // Bodies go in before colliders, because the next loop looks up each collider's owner
        // among them.
        for (auto& ref : impl.Bodies)
            if (Rigidbody* b = ref.Get(); b && b->IsActiveAndEnabled() && !wanted.count(b)) {
                wanted[b] = {ActorKind::Body, b, {}};
                order.push_back(b);
            }
        for (auto& ref : impl.Colliders) {
            Collider* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled() || wanted.count(c)) continue;
            Rigidbody* owner = c->AttachedRigidbody();
            // Solid colliders join the actor of their body. A trigger gets an actor of its own
            // even on a body, since its contacts push nothing while the body's do.
            if (owner && !c->IsTrigger() && wanted.count(owner)) {
                wanted[owner].Parts.push_back(c);
            } else {
                wanted[c] = {c->IsTrigger() ? ActorKind::Trigger : ActorKind::Static, owner, {c}};
                order.push_back(c);
            }
        }
        // Keep actors that still match, rebuild the ones that changed, drop the rest.
        std::map<const Object*, std::unique_ptr<PhysicsActor>> kept;
        for (auto& actor : impl.Actors) {
            auto it = wanted.find(actor->Key);
            // An equal key is not enough: it is a raw address, which a later object may come to
            // reuse. The live references and versions must match too, and the parts in the same
            // order, because shapes are tied to parts by index.
            bool same = it != wanted.end() && it->second.Kind == actor->Kind &&
                        it->second.Body == actor->Body.Get() &&
                        it->second.Parts.size() == actor->Parts.size() &&
                        (it->second.Body == nullptr || it->second.Body->Version() == actor->BodyVersion);
            for (size_t i = 0; same && i < actor->Parts.size(); ++i)
                same = actor->Parts[i].Get() == it->second.Parts[i] &&
                       actor->PartVersions[i] == it->second.Parts[i]->Version();
            if (same) {
                kept[actor->Key] = std::move(actor);
            } else {
                // Outdated actors are all removed before the first Build below. This lets Build
                // restore what Remove saved; the other way round, Remove would clear the _body
                // pointer that Build had just set.
                impl.Remove(*actor);
            }
        }
        impl.Actors.clear();
        for (const Object* key : order) {
            if (auto it = kept.find(key); it != kept.end()) {
                impl.Actors.push_back(std::move(it->second));
                continue;
            }
            Wanted& w = wanted[key];
            auto actor = std::make_unique<PhysicsActor>();
            actor->Kind = w.Kind;
            actor->Key = key;
            actor->Body = w.Body;
            actor->BodyVersion = w.Body ? w.Body->Version() : 0;
            for (Collider* c : w.Parts) {
                actor->Parts.emplace_back(c);
                actor->PartVersions.push_back(c->Version());
            }
            impl.Build(*actor, _gravity);
            impl.Actors.push_back(std::move(actor));
        }
    }
    // Poses that the scene changed since we last looked: teleports and moved static colliders.
    for (auto& actor : impl.Actors) {
        if (actor->Kind == ActorKind::Body) {
            Rigidbody* body = actor->Body.Get();
            // Step moves kinematic bodies itself, spread over the substeps, so they are not set to
            // their new pose here.
            if (!body || body->IsKinematic()) continue;
            Transform& t = body->GetTransform();
            // An exact comparison works because the cache is read back from the transform after
            // each write, so any rounding between world and local pose is in both values.
            if (t.LocalPosition() == actor->CachedPosition && t.LocalRotation() == actor->CachedRotation)
                continue;
            btTransform pose = Pose(t.Position(), t.Rotation());
            // A teleport sets the pose outright and keeps the velocity. The body is woken so that
            // it reacts to its new surroundings, and its bounding box is refreshed so that a ray
            // cast finds it there before the next step.
            actor->Rigid->setWorldTransform(pose);
            actor->Rigid->setInterpolationWorldTransform(pose);
            actor->Rigid->activate(true);
            impl.Dynamics.updateSingleAabb(actor->Rigid);
            actor->CachedPosition = t.LocalPosition();
            actor->CachedRotation = t.LocalRotation();
        } else if (!actor->Body) {
            Collider* c = actor->PartAt(0);
            if (!c) continue;
            // Compared in world space, so a parent that moved counts as well.
            Vector3 p = c->GetTransform().TransformPoint(c->Center());
            Quaternion q = c->GetTransform().Rotation();
            if (p == actor->CachedPosition && q == actor->CachedRotation) continue;
            actor->BulletObject->setWorldTransform(Pose(p, q));
            actor->BulletObject->setInterpolationWorldTransform(Pose(p, q));
            impl.Dynamics.updateSingleAabb(actor->BulletObject.get());
            actor->CachedPosition = p;
            actor->CachedRotation = q;
        } else {
            const Transform& bt = actor->Body->GetTransform();
            actor->BulletObject->setWorldTransform(Pose(bt.Position(), bt.Rotation()) * actor->RideOffset);
            impl.Dynamics.updateSingleAabb(actor->BulletObject.get());
        }
    }
}

// Collects frame time and spends it in steps of dt. With dt = 0.02, a delta of 0.05 runs two steps
// and keeps 0.01 for the next call.
void PhysicsSystem::OnFixedUpdate(float scaledDelta) {
    if (!_impl) return;
    float dt = _world.GetTime().fixedDeltaTime;
    if (dt <= 0) return;
    _accumulator += scaledDelta;
    int steps = 0;
    // The tolerance lets a sum that rounding left just short of dt count as a full step. The
    // accumulator may then end slightly below zero, which the last line of the method sets right.
    while (_accumulator + 1e-6 >= dt && steps < _maxStepsPerFrame) {
        _accumulator -= dt;
        ++steps;
        Step(dt);
        // Step ends in contact handlers, scene code that can shut the system down, so _impl is
        // checked again.
        if (!_impl) return;
    }
    // At the cap the overdue whole steps are dropped and the fraction is kept, so a slow frame
    // does not load the next ones. With dt = 0.02, a cap of 5 and 0.25 collected, five steps leave
    // 0.15, which becomes 0.01.
    if (steps == _maxStepsPerFrame && _accumulator >= dt) _accumulator = std::fmod(_accumulator, dt);
    if (_accumulator < 0) _accumulator = 0;
}

/// The copy: its own Bullet world, with a body for every body of the world and an object for every
/// static collider, each on the pose and at the velocity it has now.
struct PhysicsCopy::Impl {
    struct Part {
        // Set for dynamic bodies only, and used purely as an address to compare in Find.
        const Rigidbody* Source = nullptr;
        std::vector<std::unique_ptr<btCollisionShape>> Shapes;
        std::unique_ptr<btCompoundShape> Compound;
        std::unique_ptr<btCollisionObject> Object;
        btRigidBody* Rigid = nullptr;
        // The Bullet object's user pointer leads here, so a Part must stay at its address while
        // the copy lives.
        PhysicsActor Actor; // its parts give the contacts their materials
        float Drag = 0, AngularDrag = 0;
        // A drag that follows the speed (the ball's): none when SlowSpeed is 0.
        float SlowSpeed = 0, SlowDrag = 0, FastDrag = 0;
        RigidbodyConstraints Constraints = RigidbodyConstraints::None;
        btVector3 Locked{0, 0, 0};
    };
    btDefaultCollisionConfiguration Config;
    MaterialDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld Dynamics{&Dispatcher, &Broadphase, &Solver, &Config};
    PairFilter Filter;
    std::vector<std::unique_ptr<Part>> Parts;
    float FixedDt = 0.02f;
    int Substeps = 4;

    Impl() { Dynamics.getPairCache()->setOverlapFilterCallback(&Filter); }
    ~Impl() {
        // Parts is declared after the world and so is destroyed first; each object has to leave
        // the world before that.
        for (auto& p : Parts)
            if (p->Object) Dynamics.removeCollisionObject(p->Object.get());
    }
    Part* Find(const Rigidbody& body) const {
        for (auto& p : Parts)
            if (p->Source == &body) return p.get();
        return nullptr;
    }
};

PhysicsCopy::PhysicsCopy(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
PhysicsCopy::~PhysicsCopy() = default;

std::unique_ptr<PhysicsCopy> PhysicsSystem::Copy() {
    // The copy is filled from the actors, so they must be up to date first. After shutdown there
    // are none and the copy stays empty.
    Sync();
    auto copy = std::make_unique<PhysicsCopy::Impl>();
    copy->Dynamics.setGravity(ToBt(_gravity));
    copy->FixedDt = _world.GetTime().fixedDeltaTime;
    copy->Substeps = _substeps;
    if (_impl)
        for (auto& actor : _impl->Actors) {
            if (actor->Kind == ActorKind::Trigger || !actor->BulletObject) continue;
            auto part = std::make_unique<PhysicsCopy::Impl::Part>();
            part->Actor.Kind = actor->Kind;
            // These refer to the scene's own colliders, which are asked for their materials while
            // the copy steps.
            part->Actor.Parts = actor->Parts;
            for (auto& ref : actor->Parts)
                if (Collider* c = ref.Get())
                    part->Shapes.push_back(c->CreateShape(c->GetTransform().LossyScale()));
            // A body without colliders is left out of the copy, so Position returns the zero
            // vector for it.
            if (part->Shapes.empty()) continue;
            const btCollisionShape* original = actor->BulletObject->getCollisionShape();
            btCollisionShape* shape = part->Shapes[0].get();
            // The shapes are new, but each child's place comes from the original compound, so the
            // layout is the same without reading the transforms again.
            if (auto* compound = dynamic_cast<const btCompoundShape*>(original)) {
                part->Compound = std::make_unique<btCompoundShape>(false, compound->getNumChildShapes());
                for (int i = 0;
                     i < compound->getNumChildShapes() && i < static_cast<int>(part->Shapes.size()); ++i)
                    part->Compound->addChildShape(compound->getChildTransform(i),
                                                  part->Shapes[static_cast<size_t>(i)].get());
                shape = part->Compound.get();
            }
            const btTransform& pose = actor->BulletObject->getWorldTransform();
            if (actor->IsDynamic()) {
                btRigidBody& r = *actor->Rigid;
                const Rigidbody* body = actor->Body.Get();
                btRigidBody::btRigidBodyConstructionInfo info(r.getMass(), nullptr, shape,
                                                              r.getLocalInertia());
                info.m_startWorldTransform = pose;
                info.m_linearDamping = 0;
                info.m_angularDamping = 0;
                info.m_linearSleepingThreshold = r.getLinearSleepingThreshold();
                info.m_angularSleepingThreshold = r.getAngularSleepingThreshold();
                auto rigid = std::make_unique<btRigidBody>(info);
                rigid->setUserPointer(&part->Actor);
                part->Rigid = rigid.get();
                // As in Build, the flags go in before the add and the gravity after it; otherwise
                // a body that ignores gravity would be given the world's.
                rigid->setFlags(r.getFlags());
                copy->Dynamics.addRigidBody(rigid.get());
                rigid->setGravity(r.getGravity());
                rigid->setLinearFactor(r.getLinearFactor());
                rigid->setAngularFactor(r.getAngularFactor());
                rigid->setLinearVelocity(r.getLinearVelocity());
                rigid->setAngularVelocity(r.getAngularVelocity());
                if (r.getActivationState() == ISLAND_SLEEPING) rigid->forceActivationState(ISLAND_SLEEPING);
                part->Source = body;
                if (body) {
                    part->Drag = body->Drag();
                    part->AngularDrag = body->AngularDrag();
                    part->Constraints = body->Constraints();
                }
                part->Object = std::move(rigid);
            } else {
                // Kinematic bodies come here along with static colliders: in the copy they stand
                // still at their present pose.
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(shape);
                object->setUserPointer(&part->Actor);
                object->setWorldTransform(pose);
                object->setInterpolationWorldTransform(pose);
                object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                object->forceActivationState(ISLAND_SLEEPING);
                copy->Dynamics.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                                  btBroadphaseProxy::AllFilter ^
                                                      btBroadphaseProxy::StaticFilter);
                part->Object = std::move(object);
            }
            copy->Parts.push_back(std::move(part));
        }
    return std::unique_ptr<PhysicsCopy>(new PhysicsCopy(std::move(copy)));
}

// Replaces the copied drag from the next Step on, since Step overwrites Drag while SlowSpeed is
// above 0.
void PhysicsCopy::SetSpeedDrag(const Rigidbody& body, float slowSpeed, float slowDrag, float fastDrag) {
    if (Impl::Part* p = _impl->Find(body)) {
        p->SlowSpeed = slowSpeed;
        p->SlowDrag = slowDrag;
        p->FastDrag = fastDrag;
    }
}

void PhysicsCopy::AddImpulse(const Rigidbody& body, Vector3 impulse) {
    Impl::Part* p = _impl->Find(body);
    if (!p || !p->Rigid) return;
    // Bullet does not move a sleeping body, so it is woken first. The impulse changes the velocity
    // by impulse / mass: 4 on a mass of 2 adds 2 units/s along a free axis.
    p->Rigid->activate(true);
    p->Rigid->applyCentralImpulse(ToBt(impulse));
}

Vector3 PhysicsCopy::Position(const Rigidbody& body) const {
    Impl::Part* p = _impl->Find(body);
    return p && p->Object ? FromBt(p->Object->getWorldTransform().getOrigin()) : Vector3{};
}

bool PhysicsCopy::AnyFasterThan(float speed) const {
    // Sleeping bodies count as still, whatever velocity they hold. Speeds are compared squared, so
    // a limit of 0.1 is tested as 0.01.
    for (auto& p : _impl->Parts)
        if (p->Rigid && p->Rigid->getActivationState() != ISLAND_SLEEPING &&
            p->Rigid->getLinearVelocity().length2() > speed * speed)
            return true;
    return false;
}

void PhysicsCopy::Step(int steps) {
    using C = RigidbodyConstraints;
    Impl& impl = *_impl;
    float dt = impl.FixedDt;
    // A fixed step of 0.02 in 4 substeps gives 0.005 each.
    float sub = dt / static_cast<float>(impl.Substeps);
    for (int s = 0; s < steps; ++s) {
        for (auto& p : impl.Parts) {
            if (!p->Rigid) continue;
            btRigidBody& r = *p->Rigid;
            // Chosen once per fixed step, from the speed before it is slowed. With SlowSpeed 2, a
            // body at 1.5 gets SlowDrag and one at exactly 2 gets FastDrag.
            if (p->SlowSpeed > 0)
                p->Drag = r.getLinearVelocity().length() < p->SlowSpeed ? p->SlowDrag : p->FastDrag;
            if (r.getActivationState() != ISLAND_SLEEPING) {
                // With a drag of zero or more, dividing can only shrink the velocity, never turn
                // it round, however large the drag. Drag 0.5 and dt 0.02 divide by 1.01, so 10
                // becomes about 9.9.
                r.setLinearVelocity(r.getLinearVelocity() / (1 + p->Drag * dt));
                r.setAngularVelocity(r.getAngularVelocity() / (1 + p->AngularDrag * dt));
            }
            p->Locked = r.getWorldTransform().getOrigin();
        }
        for (int k = 0; k < impl.Substeps; ++k) {
            // With a maximum of 0 substeps Bullet advances once by exactly `sub` and keeps no
            // clock of its own, so the pose read next is the simulated one.
            impl.Dynamics.stepSimulation(sub, 0);
            for (auto& p : impl.Parts) {
                if (!p->Rigid || p->Constraints == C::None) continue;
                btRigidBody& r = *p->Rigid;
                btTransform pose = r.getWorldTransform();
                // On a frozen axis the position returns to where the fixed step began and the
                // velocity to zero. With Y frozen at 1, a body pushed to (3, 1.02, 5) goes back to
                // (3, 1, 5).
                btVector3 origin = pose.getOrigin();
                btVector3 v = r.getLinearVelocity();
                if (HasConstraint(p->Constraints, C::FreezePositionX)) origin.setX(p->Locked.x()), v.setX(0);
                if (HasConstraint(p->Constraints, C::FreezePositionY)) origin.setY(p->Locked.y()), v.setY(0);
                if (HasConstraint(p->Constraints, C::FreezePositionZ)) origin.setZ(p->Locked.z()), v.setZ(0);
                pose.setOrigin(origin);
                r.setWorldTransform(pose);
                r.setLinearVelocity(v);
            }
        }
    }
}

// Runs one step at once and leaves the time collected by OnFixedUpdate as it is.
void PhysicsSystem::Simulate() {
    if (_impl) Step(_world.GetTime().fixedDeltaTime);
}

// Expects a live _impl, which both callers check. Sync comes first because it may replace actors.
void PhysicsSystem::Step(float dt) {
    Sync();
    Impl& impl = *_impl;
    ++_stepCount;
    using C = RigidbodyConstraints;
    // Before the step: pending forces, drag, kinematic targets, moves of dynamic bodies.
    for (auto& actor : impl.Actors) {
        if (actor->Kind != ActorKind::Body || !actor->Rigid) continue;
        Rigidbody* body = actor->Body.Get();
        if (!body) continue;
        btRigidBody& r = *actor->Rigid;
        Transform& t = body->GetTransform();
        if (body->IsKinematic()) {
            // The target goes into the transform first, so it takes the same path as a transform
            // moved directly: from the last Bullet pose to the transform's pose over the substeps.
            if (body->_hasMoveTarget) {
                body->_hasMoveTarget = false;
                t.SetPosition(body->_moveTarget);
            }
            actor->KinematicStart = r.getWorldTransform();
            actor->KinematicEnd = Pose(t.Position(), t.Rotation());
            continue;
        }
        // For a dynamic body the target is a jump made at once. Refreshing the cache keeps the
        // next Sync from taking it for a new teleport.
        if (body->_hasMoveTarget) {
            body->_hasMoveTarget = false;
            t.SetPosition(body->_moveTarget);
            btTransform pose = Pose(t.Position(), t.Rotation());
            r.setWorldTransform(pose);
            r.setInterpolationWorldTransform(pose);
            r.activate(true);
            actor->CachedPosition = t.LocalPosition();
            actor->CachedRotation = t.LocalRotation();
        }
        body->ApplyPending(dt);
        if (r.getActivationState() != ISLAND_SLEEPING) {
            r.setLinearVelocity(r.getLinearVelocity() / (1 + body->Drag() * dt));
            r.setAngularVelocity(r.getAngularVelocity() / (1 + body->AngularDrag() * dt));
        }
        actor->LockedPosition = FromBt(r.getWorldTransform().getOrigin());
    }

    float sub = dt / static_cast<float>(_substeps);
    for (int k = 0; k < _substeps; ++k) {
        // Share of the path covered by the end of this substep: 0.25, 0.5, 0.75 and 1 with four
        // substeps, so the last one reaches KinematicEnd.
        float f = static_cast<float>(k + 1) / static_cast<float>(_substeps);
        for (auto& actor : impl.Actors) {
            if (actor->Kind != ActorKind::Body || !actor->Rigid) continue;
            if (actor->Motion) {
                btTransform target;
                // Bullet takes a kinematic body's velocity from its pose change over the substep.
                // Spread evenly, 0.2 units in a step of 0.02 are 0.05 per substep of 0.005, so
                // contacts see 10 units/s; done in a single substep, the move would look like 40.
                target.setOrigin(actor->KinematicStart.getOrigin().lerp(actor->KinematicEnd.getOrigin(), f));
                target.setRotation(
                    actor->KinematicStart.getRotation().slerp(actor->KinematicEnd.getRotation(), f));
                actor->Motion->Target = target;
            }
            // Read before the solver changes it: the velocity the body brings into this substep.
            actor->PreVelocity = FromBt(actor->Rigid->getLinearVelocity());
        }
        impl.Dynamics.stepSimulation(sub, 0);
        for (auto& actor : impl.Actors) {
            if (actor->Kind == ActorKind::Trigger && actor->Body) {
                // Uses the Bullet pose, because the transforms are written only after the last
                // substep. The trigger thus follows its body within the fixed step.
                if (btRigidBody* ride = actor->Body->_body)
                    actor->BulletObject->setWorldTransform(ride->getWorldTransform() * actor->RideOffset);
                continue;
            }
            if (!actor->IsDynamic()) continue;
            Rigidbody* body = actor->Body.Get();
            btRigidBody& r = *actor->Rigid;
            if (!body || r.getActivationState() == ISLAND_SLEEPING) continue;
            RigidbodyConstraints constraints = body->Constraints();
            // Frozen axes are put back after every substep, so small shifts cannot add up and the
            // next substep starts from the locked position.
            if (constraints != C::None) {
                btTransform pose = r.getWorldTransform();
                btVector3 origin = pose.getOrigin();
                btVector3 v = r.getLinearVelocity();
                const Vector3& lock = actor->LockedPosition;
                if (HasConstraint(constraints, C::FreezePositionX)) origin.setX(lock.x), v.setX(0);
                if (HasConstraint(constraints, C::FreezePositionY)) origin.setY(lock.y), v.setY(0);
                if (HasConstraint(constraints, C::FreezePositionZ)) origin.setZ(lock.z), v.setZ(0);
                pose.setOrigin(origin);
                r.setWorldTransform(pose);
                r.setLinearVelocity(v);
            }
            // Still for long enough: let Bullet put the body (and its island, if all agree) to sleep.
            if (r.getDeactivationTime() >= body->SleepDelay() && r.getDeactivationTime() < 1e8f)
                r.setDeactivationTime(1e9f);
        }
        // Looking after each substep also records a touch that begins and ends within one fixed
        // step.
        impl.Reports.Collect(impl.Dispatcher, k);
    }

    // After the step: transforms follow the bodies.
    for (auto& actor : impl.Actors) {
        if (actor->Kind != ActorKind::Body || !actor->Rigid) continue;
        Rigidbody* body = actor->Body.Get();
        // The scene decides the pose of a kinematic body, so it is not written back.
        if (!body || body->IsKinematic()) continue;
        Transform& t = body->GetTransform();
        const btTransform& pose = actor->Rigid->getWorldTransform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
        actor->CachedPosition = t.LocalPosition();
        actor->CachedRotation = t.LocalRotation();
    }
    // Comes last, so that handlers find the transforms at their new poses.
    impl.Reports.Deliver();
}

std::optional<RaycastHit> PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                 QueryTriggers triggers) {
    if (!_impl) return std::nullopt;
    Vector3 unit = direction.Normalized();
    if (unit == Vector3{} || maxDistance <= 0) return std::nullopt;
    // Lets the ray meet objects added or teleported since the last step.
    Sync();
    bool hitTriggers =
        triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && _queriesHitTriggers);
    // The cap keeps the end point finite when maxDistance is huge or infinite.
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * std::min(maxDistance, 1e7f));
    RayCallback callback(from, to, hitTriggers);
    _impl->Dynamics.rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    PhysicsActor* actor = ActorOf(callback.m_collisionObject);
    if (!actor) return std::nullopt;
    RaycastHit hit;
    // The index names a part only when the actor has a compound; for a bare mesh it would be a
    // triangle number. PartAt takes -1 as the first part.
    hit.HitCollider = actor->PartAt(actor->Compound ? callback.ChildIndex : -1);
    hit.HitRigidbody = actor->Kind == ActorKind::Body ? actor->Body.Get() : nullptr;
    // A trigger or static collider is no body itself, so the body its collider is attached to is
    // reported, if there is one.
    if (!hit.HitRigidbody && hit.HitCollider) hit.HitRigidbody = hit.HitCollider->AttachedRigidbody();
    hit.Point = FromBt(callback.m_hitPointWorld);
    hit.Normal = FromBt(callback.m_hitNormalWorld.normalized());
    hit.Distance = Vector3::Distance(origin, hit.Point);
    return hit;
}

// The Physics functions go through Current(), so even a query installs the system in a world that
// has none yet.
std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           QueryTriggers triggers) {
    return PhysicsSystem::Current().Raycast(origin, direction, maxDistance, triggers);
}

Vector3 Physics::Gravity() {
    return PhysicsSystem::Current().Gravity();
}

void Physics::SetGravity(Vector3 gravity) {
    PhysicsSystem::Current().SetGravity(gravity);
}

} // namespace Engine
