// match-sim: a whole 3-minute match on the Regular pitch played by the computer on both sides,
// headless and not drawn, against the match's own pitch (built by the pitch builder: pitch, walls,
// posts, nets, goal triggers, ten discs and the ball) copied into bare Bullet (bench/BarePitch.h)
// and stepped for as many game seconds as the match lasted, with as many flicks. Both are timed
// per second of game time (read the real-time column: the time is measured by hand).
// match-frame: one drawn frame of a match under way at 1280 × 720 on the software renderer
// against one full-screen opaque picture copied to the same renderer.
// ui-frame: one drawn frame of the menu (drawn in full, though nothing moved), against the same copy.
#include "bench/BarePitch.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Display.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "game/GameScenes.h"
#include "match/GameRandom.h"
#include "match/GameView.h"
#include "match/PitchLayout.h"
#include "match/PlayerComponent.h"
#include "match/scene/GameScene.h"
#include "match/scene/GameSceneController.h"
#include "modes/GameStrategyFactory.h"
#include "screens/ScreenScenes.h"
#include "scripted/FlickDriver.h"
#include "scripted/ScriptedMatch.h"
#include "ui/FrameworkTemplates.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float Dt = 0.02f;

/// How long the last measured match lasted and how many flicks it had; the baseline plays as long
/// with as many kicks (a 3-minute match with a flick every four seconds if it runs alone).
struct MatchLength {
    double GameSeconds = 180;
    long Moves = 45;
};
MatchLength& LastMatch() {
    static MatchLength length;
    return length;
}

/// A number from the match's result line ("moves":N).
double ResultNumber(const std::string& line, const std::string& key) {
    size_t at = line.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + key.size() + 3);
}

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
        options.Pitch = Zolt::Enums::PhysicsType::Regular;
        bool done = false;
        std::string result;
        Zolt::UI::Game::StartScriptedMatch(options, [&](const std::string& line) {
            done = true;
            result = line;
        });
        Engine::SceneManager::LoadScene(Zolt::FirstSceneName);
        long frames = 0;
        auto start = Clock::now();
        for (; frames < 60000 && !done; ++frames)
            world->Step(Dt);
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(wall / (static_cast<double>(frames) * Dt));
        LastMatch().GameSeconds = static_cast<double>(frames) * Dt;
        if (double moves = ResultNumber(result, "moves"); moves > 0) LastMatch().Moves = std::lround(moves);
        world.reset();
        Quarnix::UI::UIManager::Reset();
    }
}
BENCHMARK(MatchSimMeasured)
    ->Name("match-sim/measured")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

void MatchSimBaseline(benchmark::State& state) {
    using namespace Zolt::UI::Game;
    Engine::LogStream::SetStderrEnabled(false);
    for (auto _ : state) {
        Engine::World world;
        Engine::PhysicsSystem::Install(world);
        GameView& view = PitchLayout::Build(*Engine::GameObject::Create("Pitch"));
        world.Step(Dt);
        world.Step(Dt);
        FlickDriver::SetUp(view, Zolt::Enums::PhysicsType::Regular, FlickDriver::MakeTeam("home", 5),
                           FlickDriver::MakeTeam("away", 5));
        FlickDriver::FinishGlides(view);
        world.Step(Dt);
        Bench::BarePitch bare;
        const MatchLength length = LastMatch();
        const long frames = std::lround(length.GameSeconds / Dt);
        const long every = std::max(1L, frames / std::max(1L, length.Moves));
        auto start = Clock::now();
        for (long f = 0; f < frames; ++f) {
            if (f % every == 0 && bare.Ball && !bare.Discs.empty()) {
                // A flick of one disc at the ball, the sides taking turns, at about half the
                // strongest flick.
                long move = f / every;
                size_t i = static_cast<size_t>((move % 2) * 5 + (move / 2) % 5) % bare.Discs.size();
                btRigidBody& disc = *bare.Discs[i];
                btVector3 aim =
                    bare.Ball->getWorldTransform().getOrigin() - disc.getWorldTransform().getOrigin();
                aim.setZ(0);
                if (aim.length2() > 1e-6f) Bench::BarePitch::Kick(disc, aim.normalized() * 36.0f);
            }
            bare.Step(Dt, Engine::PhysicsSystem::DefaultSubsteps);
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
    SDL_Renderer* r = world.GetSystem<Engine::Display>()->Renderer();
    std::vector<Engine::Rigidbody*> discs;
    for (auto* disc : Engine::FindObjectsOfType<Zolt::UI::Game::Components::PlayerComponent>())
        if (Engine::Rigidbody* body = disc->GetBody()) discs.push_back(body);
    // The pieces keep moving (a disc is flicked every half second, and the clock runs), so that
    // every frame draws what changed, not the same frame again.
    long frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (frame % 25 == 0 && !discs.empty()) {
            float s = (frame / 25) % 2 ? -1.0f : 1.0f;
            discs[static_cast<size_t>(frame / 25) % discs.size()]->AddForce(
                {s * 30.0f, s * 8.0f, 0}, Engine::ForceMode::VelocityChange);
        }
        ++frame;
        renderer->SetDrawingEnabled(false);
        world.Step(Dt);
        renderer->SetDrawingEnabled(true);
        state.ResumeTiming();
        renderer->OnDraw();
        renderer->OnEndFrame();
        SDL_RenderFlush(r);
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
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE); // an opaque copy
    for (auto _ : state) {
        SDL_RenderClear(r);
        SDL_RenderCopy(r, texture.get(), nullptr, nullptr);
        SDL_RenderFlush(r);
    }
}
BENCHMARK(MatchFrameBaseline)->Name("match-frame/baseline");

} // namespace

namespace {

void UiFrameMeasured(benchmark::State& state) {
    Engine::LogStream::SetStderrEnabled(false);
    auto dataDir = std::filesystem::temp_directory_path() / "zolt-bench-menu";
    std::filesystem::create_directories(dataDir);
    Engine::World world;
    MakeDisplay(world);
    Engine::Application::SetPersistentDataPath(dataDir);
    Quarnix::UI::UIManager::Reset();
    Zolt::RegisterGameScenes();
    Engine::SceneManager::LoadScene("Menu");
    for (int i = 0; i < 200; ++i)
        world.Step(Dt);
    auto* renderer = world.GetSystem<Engine::RenderSystem>();
    SDL_Renderer* r = world.GetSystem<Engine::Display>()->Renderer();
    // The menu holds still, so every frame would look like the last one and not be drawn at all:
    // draw it in full each time (as after the window lost its picture).
    for (auto _ : state) {
        renderer->Invalidate();
        renderer->OnDraw();
        renderer->OnEndFrame();
        SDL_RenderFlush(r);
    }
    Quarnix::UI::UIManager::Reset();
}
BENCHMARK(UiFrameMeasured)->Name("ui-frame/measured");

void UiFrameBaseline(benchmark::State& state) {
    MatchFrameBaseline(state);
}
BENCHMARK(UiFrameBaseline)->Name("ui-frame/baseline");

} // namespace
