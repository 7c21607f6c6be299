// Fixed physics steps of the match scene's pitch through the engine against a bare Bullet world
// with the same bodies, shapes and settings: the pitch, walls, posts, nets, goal triggers, ten
// discs and the ball, the discs kicked every 50 steps so that the pieces keep moving. Both sides
// run the same substeps, press the pieces onto the pitch and keep their height.
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "scripted/FlickDriver.h"
#include "match/GameView.h"
#include "match/PitchLayout.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace {

using namespace Zolt::UI::Game;

constexpr int KickEvery = 50;
constexpr float Dt = 0.02f;
constexpr int Substeps = Engine::PhysicsSystem::DefaultSubsteps;

Engine::Vector3 Kick(int i, long round) {
    float s = (round % 2) ? -1.0f : 1.0f;
    return {s * (20.0f + static_cast<float>(i)), s * ((i % 3) - 1.0f) * 15.0f, 0};
}

std::vector<Engine::Rigidbody*> Discs(GameView& view) {
    std::vector<Engine::Rigidbody*> out;
    for (auto* list : {&view.Players->_localPlayers, &view.Players->_remotePlayers})
        for (auto& p : *list)
            out.push_back(p->GetBody());
    return out;
}

/// The pieces glide to their kick-off places with their colliders off; measure once they stand.
void SettleIntoPlace(Engine::World& world) {
    for (int i = 0; i < 200; ++i)
        world.Step(Dt);
}

GameView& BuildMatchPitch(Engine::World& world) {
    Engine::GameObject* root = Engine::GameObject::Create("Pitch");
    GameView& view = PitchLayout::Build(*root);
    world.Step(Dt); // the pieces start (a piece's start forgets any glide begun before it)
    world.Step(Dt);
    FlickDriver::SetUp(view, Zolt::Enums::PhysicsType::Regular, FlickDriver::MakeTeam("home", 5),
                       FlickDriver::MakeTeam("away", 5));
    return view;
}

void PhysicsStepMeasured(benchmark::State& state) {
    Engine::World world;
    Engine::PhysicsSystem::Install(world);
    GameView& view = BuildMatchPitch(world);
    SettleIntoPlace(world);
    std::vector<Engine::Rigidbody*> discs = Discs(view);
    long step = 0;
    for (auto _ : state) {
        if (step % KickEvery == 0)
            for (size_t i = 0; i < discs.size(); ++i)
                discs[i]->AddForce(Kick(static_cast<int>(i), step / KickEvery),
                                   Engine::ForceMode::VelocityChange);
        ++step;
        world.Step(Dt); // one fixed step, with the pieces' frame hooks
    }
}
BENCHMARK(PhysicsStepMeasured)->Name("physics-step/measured");

void PhysicsStepBaseline(benchmark::State& state) {
    // The same scene, read from the pitch builder, rebuilt in bare Bullet.
    Engine::World world;
    GameView& view = BuildMatchPitch(world);
    SettleIntoPlace(world); // as on the measured side
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &config);
    dynamics.setGravity(btVector3(0, 0, 9.81f));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> discs;
    std::vector<std::pair<btRigidBody*, float>> fixedZ;
    auto shapeOf = [&](Engine::Collider& c) -> btCollisionShape* {
        Engine::Vector3 s = c.GetTransform().LossyScale();
        if (auto* box = dynamic_cast<Engine::BoxCollider*>(&c)) {
            Engine::Vector3 size = box->Size().Scaled(s) * 0.5f;
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z)));
        } else if (auto* cyl = dynamic_cast<Engine::CylinderCollider*>(&c)) {
            shapes.push_back(std::make_unique<btCylinderShapeZ>(
                btVector3(cyl->Radius(), cyl->Radius(), cyl->Height() / 2)));
        } else if (auto* sphere = dynamic_cast<Engine::SphereCollider*>(&c)) {
            shapes.push_back(std::make_unique<btSphereShape>(sphere->Radius()));
        } else {
            return nullptr;
        }
        return shapes.back().get();
    };
    for (Engine::Collider* c : Engine::FindObjectsOfType<Engine::Collider>()) {
        if (!c->Enabled()) continue;
        btCollisionShape* shape = shapeOf(*c);
        if (!shape) continue;
        Engine::Vector3 p = c->GetTransform().Position() + c->Center();
        btTransform pose(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        Engine::Rigidbody* body = c->GetGameObject().GetComponent<Engine::Rigidbody>();
        if (!body) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(pose);
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (c->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            dynamics.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(o));
            continue;
        }
        btVector3 inertia;
        shape->calculateLocalInertia(body->Mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(body->Mass(), nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_linearDamping = info.m_angularDamping = 0;
        info.m_linearSleepingThreshold = body->SleepSpeed();
        info.m_angularSleepingThreshold = body->SleepAngularSpeed();
        info.m_friction = c->Material().DynamicFriction;
        info.m_restitution = c->Material().Bounciness;
        auto rigid = std::make_unique<btRigidBody>(info);
        // Like the engine: gravity presses the piece onto the pitch (so the floor's friction
        // brakes it) and its height is put back after every substep.
        fixedZ.emplace_back(rigid.get(), p.z);
        if (c->GetGameObject().CompareTag("Player")) {
            rigid->setAngularFactor(btVector3(0, 0, 1));
            discs.push_back(rigid.get());
        }
        dynamics.addRigidBody(rigid.get());
        objects.push_back(std::move(rigid));
    }
    (void)view;
    long step = 0;
    for (auto _ : state) {
        if (step % KickEvery == 0)
            for (size_t i = 0; i < discs.size(); ++i) {
                Engine::Vector3 k = Kick(static_cast<int>(i), step / KickEvery);
                btRigidBody* d = discs[i];
                d->setLinearVelocity(d->getLinearVelocity() + btVector3(k.x, k.y, k.z));
                d->activate(true);
            }
        ++step;
        for (int k = 0; k < Substeps; ++k) {
            dynamics.stepSimulation(Dt / Substeps, 0);
            for (auto& [body, z] : fixedZ) {
                btTransform t = body->getWorldTransform();
                t.getOrigin().setZ(z);
                body->setWorldTransform(t);
                btVector3 v = body->getLinearVelocity();
                body->setLinearVelocity(btVector3(v.x(), v.y(), 0));
            }
        }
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
