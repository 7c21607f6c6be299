// physics-step: fixed physics steps of the match scene's pitch through the engine against a bare
// Bullet world with the same bodies, shapes and settings (bench/BarePitch.h): the pitch, walls,
// posts, nets, goal triggers, ten discs and the ball, the discs kicked every 50 steps so that the
// pieces keep moving. Both sides run the same substeps and drags, press the pieces onto the pitch,
// keep their height and let them sleep.
#include "bench/BarePitch.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameView.h"
#include "match/PitchLayout.h"
#include "tools/drivers/FlickDriver.h"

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
    // The same scene, read from the pitch builder, copied into bare Bullet.
    Engine::World world;
    Engine::PhysicsSystem::Install(world);
    BuildMatchPitch(world);
    SettleIntoPlace(world); // as on the measured side
    Bench::BarePitch bare;
    long step = 0;
    for (auto _ : state) {
        if (step % KickEvery == 0)
            for (size_t i = 0; i < bare.Discs.size(); ++i) {
                Engine::Vector3 k = Kick(static_cast<int>(i), step / KickEvery);
                Bench::BarePitch::Kick(*bare.Discs[i], btVector3(k.x, k.y, k.z));
            }
        ++step;
        bare.Step(Dt, Substeps);
    }
}
BENCHMARK(PhysicsStepBaseline)->Name("physics-step/baseline");

} // namespace
