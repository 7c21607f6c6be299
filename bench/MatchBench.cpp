// match-sim: a whole 3-minute match played by the computer on both sides, headless and not drawn,
// against a bare Bullet world stepping the same bodies (pitch, walls, ten discs, the ball) with
// the same substeps and kicks; both are timed per second of game time.
// match-frame: one drawn frame of a match under way at 1280 × 720 on the software renderer
// against one full-screen picture copied to the same renderer.
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Display.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "game/GameScenes.h"
#include "match/PitchLayout.h"
#include "match/GameRandom.h"
#include "match/scene/GameScene.h"
#include "match/scene/GameSceneController.h"
#include "scripted/ScriptedMatch.h"
#include "modes/GameStrategyFactory.h"
#include "screens/ScreenScenes.h"
#include "ui/FrameworkTemplates.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace P = Zolt::UI::Game::PitchLayout;
constexpr float Dt = 0.02f;

void MatchSimMeasured(benchmark::State& state) {
    Engine::LogStream::SetStderrEnabled(false);
    auto dataDir = std::filesystem::temp_directory_path() / "zolt-bench-match";
    std::filesystem::create_directories(dataDir);
    unsigned seed = 1;
    for (auto _ : state) {
        auto world = std::make_unique<Engine::World>();
        Engine::PhysicsSystem::Install(*world);
        Engine::Application::SetPersistentDataPath(dataDir);
        Quarnix::UI::UIManager::Reset();
        Zolt::RegisterGameScenes();
        Zolt::UI::Game::GameRandom::Seed(seed++);
        Zolt::UI::Game::ScriptedMatchOptions options;
        options.Autoplay = true;
        bool done = false;
        Zolt::UI::Game::StartScriptedMatch(options, [&](const std::string&) { done = true; });
        Engine::SceneManager::LoadScene(Zolt::FirstSceneName);
        long frames = 0;
        auto start = Clock::now();
        for (; frames < 60000 && !done; ++frames)
            world->Step(Dt);
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(wall / (static_cast<double>(frames) * Dt));
        world.reset();
        Quarnix::UI::UIManager::Reset();
    }
}
BENCHMARK(MatchSimMeasured)
    ->Name("match-sim/measured")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

/// The match's bodies in a bare Bullet world.
struct BareMatch {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> discs;

    btRigidBody* Add(btCollisionShape* shape, btVector3 at, float mass, float drag = 0) {
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        motions.push_back(
            std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape, inertia);
        info.m_friction = 0.4f;
        info.m_restitution = 0.6f;
        info.m_linearDamping = drag * Dt; // about the engine's v / (1 + drag dt) per step
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    BareMatch() {
        world.setGravity({0, 0, 9.81f});
        Add(new btBoxShape({P::ArtHalfLength + 1, P::ArtHalfWidth + 1, 0.5f}), {0, 0, 0.5f}, 0);
        float hx = P::HalfLength + P::WallThickness / 2, hy = P::HalfWidth + P::WallThickness / 2;
        Add(new btBoxShape({P::HalfLength, P::WallThickness / 2, P::WallHeight / 2}), {0, hy, -1}, 0);
        Add(new btBoxShape({P::HalfLength, P::WallThickness / 2, P::WallHeight / 2}), {0, -hy, -1}, 0);
        Add(new btBoxShape({P::WallThickness / 2, P::HalfWidth, P::WallHeight / 2}),
            {hx + P::GoalDepth, 0, -1}, 0);
        Add(new btBoxShape({P::WallThickness / 2, P::HalfWidth, P::WallHeight / 2}),
            {-hx - P::GoalDepth, 0, -1}, 0);
        const float xs[] = {-15, -10, -10, -4.5f, -4.5f};
        const float ys[] = {0.55f, 5.55f, -4.45f, 2.55f, -1.45f};
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 5; ++i) {
                auto* disc = Add(new btCylinderShapeZ({P::DiscRadius, P::DiscRadius, P::DiscHeight / 2}),
                                 {side * xs[i], ys[i], P::PieceZ}, P::DiscMass, P::DiscDrag);
                disc->setActivationState(DISABLE_DEACTIVATION);
                disc->setAngularFactor({0, 0, 1});
                discs.push_back(disc);
            }
        auto* ball = Add(new btSphereShape(P::BallRadius), {0, 0, P::PieceZ}, P::BallMass, 0.5f);
        ball->setActivationState(DISABLE_DEACTIVATION);
        discs.push_back(ball);
    }
};

void MatchSimBaseline(benchmark::State& state) {
    for (auto _ : state) {
        BareMatch bare;
        const long frames = static_cast<long>(180 / Dt);
        auto start = Clock::now();
        for (long f = 0; f < frames; ++f) {
            if (f % 200 == 0) {
                btRigidBody* d = bare.discs[static_cast<size_t>(f / 200) % 10];
                d->applyCentralImpulse({(f % 400 ? -1.0f : 1.0f) * 30, 5, 0});
            }
            bare.world.stepSimulation(Dt, Engine::PhysicsSystem::DefaultSubsteps,
                                      Dt / Engine::PhysicsSystem::DefaultSubsteps);
        }
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(wall / (static_cast<double>(frames) * Dt));
    }
}
BENCHMARK(MatchSimBaseline)
    ->Name("match-sim/baseline")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

Engine::Display& MakeDisplay(Engine::World& world) {
    Engine::DisplayOptions options;
    options.Headless = true;
    std::string error;
    return Engine::AddRenderSystems(world, Engine::Display::Create(options, error));
}

void MatchFrameMeasured(benchmark::State& state) {
    Engine::LogStream::SetStderrEnabled(false);
    Engine::World world;
    MakeDisplay(world);
    if (!world.GetSystem<Engine::PhysicsSystem>()) Engine::PhysicsSystem::Install(world);
    Quarnix::UI::UIManager::Reset();
    Zolt::UI::UIProjectController::InitializeHook = nullptr;
    Quarnix::UI::RegisterFrameworkTemplates();
    Zolt::UI::RegisterScreens();
    Zolt::UI::Game::RegisterGameScene();
    Zolt::UI::Game::Strategy::GameStrategyFactory::Register();
    Zolt::UI::Game::GameRandom::Seed(5);
    auto args = Zolt::UI::Game::DefaultInitArgs(Zolt::Enums::GameType::Single);
    args.PhisicsType = Zolt::Enums::PhysicsType::Regular;
    Quarnix::UI::UIManager::Load<Zolt::UI::Game::GameSceneController>({args});
    for (int i = 0; i < 100; ++i)
        world.Step(Dt);
    auto* renderer = world.GetSystem<Engine::RenderSystem>();
    for (auto _ : state) {
        renderer->OnDraw();
        renderer->OnEndFrame();
    }
    Quarnix::UI::UIManager::Reset();
}
BENCHMARK(MatchFrameMeasured)->Name("match-frame/measured");

void MatchFrameBaseline(benchmark::State& state) {
    Engine::World world;
    Engine::Display& display = MakeDisplay(world);
    SDL_Renderer* r = display.Renderer();
    Engine::SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(picture.get(), nullptr, 0xff1d7a4b);
    Engine::TexturePtr texture(SDL_CreateTextureFromSurface(r, picture.get()));
    for (auto _ : state) {
        SDL_RenderClear(r);
        SDL_RenderCopy(r, texture.get(), nullptr, nullptr);
        SDL_RenderFlush(r);
    }
}
BENCHMARK(MatchFrameBaseline)->Name("match-frame/baseline");

} // namespace
