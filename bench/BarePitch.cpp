/*
 * Copies the scene's enabled colliders into a Bullet world of its own and steps that world without
 * the engine's objects. The constructor reads the scene once; later changes there do not reach the
 * copy. `Step` applies drag, position locks and the sleep delay around Bullet's solver, while the
 * near callback sets friction and bounce on each contact. Shapes, materials and collision objects
 * are owned here and linked by raw pointers, so they must live as long as the world uses them.
 */
#include "bench/BarePitch.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Bench {

namespace {

constexpr float StickSpeed = 0.05f; // as the engine: slower contacts use the static friction

// The user pointer of an object in this world must be a `PhysicsMaterial` or null, as the cast is
// unchecked.
const Engine::PhysicsMaterial& MaterialOf(const btCollisionObject* o) {
    static const Engine::PhysicsMaterial fallback{};
    auto* m = static_cast<const Engine::PhysicsMaterial*>(o->getUserPointer());
    return m ? *m : fallback;
}

/// Combines the two colliders' materials at every contact point, as the engine does.
void NearWithMaterials(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                       const btDispatcherInfo& info) {
    // Has to run first: it creates the contact points, with Bullet's own combined values, that the
    // loop below overwrites.
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (!pair.m_algorithm) return;
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
        btPersistentManifold& m = *manifolds[i];
        const Engine::PhysicsMaterial& m0 = MaterialOf(m.getBody0());
        const Engine::PhysicsMaterial& m1 = MaterialOf(m.getBody1());
        // Null for a plain collision object, which then adds no velocity and counts as standing
        // still.
        const btRigidBody* r0 = btRigidBody::upcast(m.getBody0());
        const btRigidBody* r1 = btRigidBody::upcast(m.getBody1());
        for (int p = 0; p < m.getNumContacts(); ++p) {
            btManifoldPoint& pt = m.getContactPoint(p);
            btVector3 v(0, 0, 0);
            if (r0)
                v += r0->getVelocityInLocalPoint(pt.getPositionWorldOnA() - r0->getCenterOfMassPosition());
            if (r1)
                v -= r1->getVelocityInLocalPoint(pt.getPositionWorldOnB() - r1->getCenterOfMassPosition());
            // Leaves only the sliding part of the relative velocity. With a normal of (0, 0, 1),
            // (0.04, 0, 3) becomes (0.04, 0, 0); its square, 0.0016, is below 0.0025, so static
            // friction applies. At 0.06 the square is 0.0036 and dynamic friction applies.
            btVector3 tangential = v - pt.m_normalWorldOnB * v.dot(pt.m_normalWorldOnB);
            bool sticking = tangential.length2() < StickSpeed * StickSpeed;
            pt.m_combinedFriction = sticking ? Engine::PhysicsMaterial::CombinedStaticFriction(m0, m1)
                                             : Engine::PhysicsMaterial::CombinedDynamicFriction(m0, m1);
            pt.m_combinedRestitution = Engine::PhysicsMaterial::CombinedBounciness(m0, m1);
            pt.m_combinedSpinningFriction = pt.m_combinedFriction * 0.5f;
            pt.m_combinedRollingFriction = 1e-6f;
        }
    }
}

// Places the shape at the collider's centre, not the object's origin. Scale is left out because
// the shape is already created with it.
btTransform PoseOf(const Engine::Collider& c) {
    const Engine::Transform& t = c.GetTransform();
    Engine::Vector3 p = t.TransformPoint(c.Center());
    Engine::Quaternion q = t.Rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

} // namespace

BarePitch::BarePitch() {
    using C = Engine::RigidbodyConstraints;
    _dispatcher.setNearCallback(&NearWithMaterials);
    _dynamics.setGravity(btVector3(0, 0, 9.81f));
    for (Engine::Collider* c : Engine::FindObjectsOfType<Engine::Collider>()) {
        if (!c->Enabled()) continue;
        _shapes.push_back(c->CreateShape(c->GetTransform().LossyScale()));
        btCollisionShape* shape = _shapes.back().get();
        // A copy on the heap: its address stays the same while the vector grows, and the collision
        // object keeps that address.
        _materials.push_back(std::make_unique<Engine::PhysicsMaterial>(c->Material()));
        btTransform pose = PoseOf(*c);
        Engine::Rigidbody* body = c->AttachedRigidbody();
        // A trigger is added as a fixed object without contact response even when it belongs to a
        // body, so it does not follow that body.
        if (!body || c->IsTrigger()) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(pose);
            o->setUserPointer(_materials.back().get());
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (c->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            // The mask leaves out other static objects, so pairs that cannot move are not tested
            // against each other.
            _dynamics.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            _objects.push_back(std::move(o));
            continue;
        }
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(body->Mass(), inertia);
        // Without a motion state, Bullet takes the pose from `m_startWorldTransform`, which must
        // therefore be set before the body is built.
        btRigidBody::btRigidBodyConstructionInfo info(body->Mass(), nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        // Bullet's damping is off because `Step` applies the drag itself; both together would slow
        // a body twice.
        info.m_linearDamping = info.m_angularDamping = 0;
        info.m_linearSleepingThreshold = body->SleepSpeed();
        info.m_angularSleepingThreshold = body->SleepAngularSpeed();
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setUserPointer(_materials.back().get());
        C k = body->Constraints();
        // Rotation locks are left to Bullet, whereas position locks are enforced in `Step`.
        rigid->setAngularFactor(btVector3(Engine::HasConstraint(k, C::FreezeRotationX) ? 0.0f : 1.0f,
                                          Engine::HasConstraint(k, C::FreezeRotationY) ? 0.0f : 1.0f,
                                          Engine::HasConstraint(k, C::FreezeRotationZ) ? 0.0f : 1.0f));
        Engine::Vector3 v = body->Velocity();
        rigid->setLinearVelocity(btVector3(v.x, v.y, v.z));
        _dynamics.addRigidBody(rigid.get());
        if (body->IsSleeping()) rigid->forceActivationState(ISLAND_SLEEPING);
        Body b;
        b.Rigid = rigid.get();
        b.Drag = body->Drag();
        b.AngularDrag = body->AngularDrag();
        b.SleepDelay = body->SleepDelay();
        b.LockX = Engine::HasConstraint(k, C::FreezePositionX);
        b.LockY = Engine::HasConstraint(k, C::FreezePositionY);
        b.LockZ = Engine::HasConstraint(k, C::FreezePositionZ);
        _bodies.push_back(b);
        // `Discs` and `Ball` only borrow the body. Moving the owner into `_objects` below does not
        // change its address.
        if (body->GetGameObject().CompareTag("Player")) Discs.push_back(rigid.get());
        if (body->GetGameObject().CompareTag("ball")) Ball = rigid.get();
        _objects.push_back(std::move(rigid));
    }
}

BarePitch::~BarePitch() {
    // Each object leaves the world before it is freed, as the world holds plain pointers. Rigid
    // bodies have their own removal call.
    for (auto& o : _objects) {
        if (auto* r = btRigidBody::upcast(o.get()))
            _dynamics.removeRigidBody(r);
        else
            _dynamics.removeCollisionObject(o.get());
    }
}

// Adds to the velocity whatever the mass. The wake-up is forced, since a sleeping body would
// otherwise not move.
void BarePitch::Kick(btRigidBody& body, btVector3 velocityChange) {
    body.setLinearVelocity(body.getLinearVelocity() + velocityChange);
    body.activate(true);
}

void BarePitch::Step(float dt, int substeps) {
    for (Body& b : _bodies) {
        btRigidBody& r = *b.Rigid;
        if (r.getActivationState() != ISLAND_SLEEPING) {
            // Drag is applied once per step with the full `dt`, not per substep: with a drag of 1
            // and a `dt` of 0.02, a speed of 10 becomes about 9.8.
            r.setLinearVelocity(r.getLinearVelocity() / (1 + b.Drag * dt));
            r.setAngularVelocity(r.getAngularVelocity() / (1 + b.AngularDrag * dt));
        }
        // Taken once before the substeps, so each of them returns a locked axis to the same place
        // and no drift builds up.
        b.Locked = r.getWorldTransform().getOrigin();
    }
    for (int k = 0; k < substeps; ++k) {
        // Zero as the substep limit makes Bullet advance by exactly the time given, instead of by
        // its fixed step. A `dt` of 0.02 in four substeps gives 0.005 each.
        _dynamics.stepSimulation(dt / static_cast<float>(substeps), 0);
        for (Body& b : _bodies) {
            btRigidBody& r = *b.Rigid;
            if (r.getActivationState() == ISLAND_SLEEPING) continue;
            btTransform pose = r.getWorldTransform();
            btVector3 origin = pose.getOrigin(), v = r.getLinearVelocity();
            // Position and velocity are reset together; with the velocity left in place, the body
            // would push along the locked axis again in the next substep.
            if (b.LockX) origin.setX(b.Locked.x()), v.setX(0);
            if (b.LockY) origin.setY(b.Locked.y()), v.setY(0);
            if (b.LockZ) origin.setZ(b.Locked.z()), v.setZ(0);
            pose.setOrigin(origin);
            r.setWorldTransform(pose);
            r.setLinearVelocity(v);
            // Bullet counts how long a body has been slow. Once that reaches the body's own delay,
            // a huge value takes it past Bullet's shared limit, so the body may sleep. The upper
            // bound avoids setting it again, and Bullet returns the count to zero when the body
            // speeds up.
            if (r.getDeactivationTime() >= b.SleepDelay && r.getDeactivationTime() < 1e8f)
                r.setDeactivationTime(1e9f);
        }
    }
}

} // namespace Bench
