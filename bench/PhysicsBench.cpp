// Fixed physics steps through the engine against a bare Bullet world with the same bodies, shapes
// and settings: a pitch, four walls, ten discs and a ball, kicked every 50 steps so they keep moving.
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace {

constexpr int DiscCount = 10;
constexpr int KickEvery = 50;
constexpr float Dt = 0.02f;
constexpr int Substeps = Engine::PhysicsSystem::DefaultSubsteps;

struct BoxSpec {
    Engine::Vector3 centre, size;
};
const BoxSpec Boxes[] = {{{0, 0, 0.5f}, {60, 40, 1}},
                         {{-25, 0, -1}, {1, 40, 2}},
                         {{25, 0, -1}, {1, 40, 2}},
                         {{0, -15, -1}, {60, 1, 2}},
                         {{0, 15, -1}, {60, 1, 2}}};
Engine::Vector3 DiscStart(int i) {
    return {-18.0f + 4.0f * static_cast<float>(i), (i % 2) ? 4.0f : -4.0f, -0.25f};
}
Engine::Vector3 Kick(int i, long round) {
    float s = (round % 2) ? -1.0f : 1.0f;
    return {s * (20.0f + static_cast<float>(i)), s * ((i % 3) - 1.0f) * 15.0f, 0};
}

void PhysicsStepMeasured(benchmark::State& state) {
    Engine::World world;
    Engine::PhysicsSystem::Install(world);
    for (auto& b : Boxes) {
        auto* o = Engine::GameObject::Create("Wall");
        o->GetTransform().SetPosition(b.centre);
        o->AddComponent<Engine::BoxCollider>()->SetSize(b.size);
    }
    std::vector<Engine::Rigidbody*> discs;
    for (int i = 0; i < DiscCount; ++i) {
        auto* o = Engine::GameObject::Create("Disc");
        o->GetTransform().SetPosition(DiscStart(i));
        auto* body = o->AddComponent<Engine::Rigidbody>();
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotationX |
                             Engine::RigidbodyConstraints::FreezeRotationY);
        auto* c = o->AddComponent<Engine::CylinderCollider>();
        c->SetRadius(1.2f);
        c->SetHeight(0.5f);
        discs.push_back(body);
    }
    auto* ballObject = Engine::GameObject::Create("Ball");
    ballObject->GetTransform().SetPosition({0, 0, -0.8f});
    auto* ball = ballObject->AddComponent<Engine::Rigidbody>();
    ball->SetDrag(0.9f);
    ballObject->AddComponent<Engine::SphereCollider>()->SetRadius(0.8f);
    world.Step(Dt);
    long step = 0;
    for (auto _ : state) {
        if (step % KickEvery == 0)
            for (int i = 0; i < DiscCount; ++i)
                discs[static_cast<size_t>(i)]->AddForce(Kick(i, step / KickEvery),
                                                        Engine::ForceMode::VelocityChange);
        ++step;
        world.Step(Dt); // one fixed step
    }
}
BENCHMARK(PhysicsStepMeasured)->Name("physics-step/measured");

void PhysicsStepBaseline(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &config);
    dynamics.setGravity(btVector3(0, 0, 9.81f));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (auto& b : Boxes) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(b.centre.x, b.centre.y, b.centre.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        dynamics.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    }
    auto addBody = [&](btCollisionShape* shape, Engine::Vector3 p, bool upright) {
        btVector3 inertia;
        shape->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        info.m_linearDamping = info.m_angularDamping = 0;
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.2f;
        auto body = std::make_unique<btRigidBody>(info);
        if (upright) body->setAngularFactor(btVector3(0, 0, 1));
        dynamics.addRigidBody(body.get());
        btRigidBody* raw = body.get();
        objects.push_back(std::move(body));
        return raw;
    };
    shapes.push_back(std::make_unique<btCylinderShapeZ>(btVector3(1.2f, 1.2f, 0.25f)));
    btCollisionShape* discShape = shapes.back().get();
    std::vector<btRigidBody*> discs;
    for (int i = 0; i < DiscCount; ++i)
        discs.push_back(addBody(discShape, DiscStart(i), true));
    shapes.push_back(std::make_unique<btSphereShape>(0.8f));
    addBody(shapes.back().get(), {0, 0, -0.8f}, false);
    long step = 0;
    for (auto _ : state) {
        if (step % KickEvery == 0)
            for (int i = 0; i < DiscCount; ++i) {
                Engine::Vector3 k = Kick(i, step / KickEvery);
                btRigidBody* d = discs[static_cast<size_t>(i)];
                d->setLinearVelocity(d->getLinearVelocity() + btVector3(k.x, k.y, k.z));
                d->activate(true);
            }
        ++step;
        for (int k = 0; k < Substeps; ++k)
            dynamics.stepSimulation(Dt / Substeps, 0);
    }
    for (auto& o : objects) {
        if (auto* r = btRigidBody::upcast(o.get()))
            dynamics.removeRigidBody(r);
        else
            dynamics.removeCollisionObject(o.get());
    }
}
BENCHMARK(PhysicsStepBaseline)->Name("physics-step/baseline");

} // namespace
