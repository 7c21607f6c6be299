// match-sim: a whole 3-minute match on the Regular pitch played by the computer on both sides,
// headless and not drawn, against the match's own pitch (built by the pitch builder: pitch, walls,
// posts, nets, goal triggers, ten discs and the ball) copied into bare Bullet (bench/BarePitch.h)
// and stepped for as many game seconds as the match lasted, given the very flicks the measured
// match made (which disc, what impulse, at which frame, with every piece put where the match had
// it at that moment), so that both move the same pieces as much. Both are timed per second of game time (read
// the real-time column: the time is measured by hand). match-frame: one drawn frame of a match under way at
// 1280 × 720 on the software renderer against the same picture copied as one full-screen opaque texture to
// the same renderer. window-frame: the same at 1920 × 1080 drawn as a window draws it (a window's picture is
// not kept from one frame to the next, so every frame is painted whole from the cached parts), against one
// opaque full-frame copy of that picture. ui-frame: one frame of the menu with every widget drawn (not the
// cached picture, though nothing moved), against the menu's picture copied as one opaque texture.
#include "bench/BarePitch.h"
#include "bench/FrameCopy.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Display.h"
#include "engine/render/HeadlessBackend.h"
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
#include "scripted/ScriptedMatch.h"
#include "tools/drivers/FlickDriver.h"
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

/// One flick of the measured match: the frame it came in, the disc (its place among the discs in
/// hierarchy order) and its impulse.
struct RecordedFlick {
    long Frame = 0;
    size_t Disc = 0;
    Engine::Vector3 Impulse{};
    /// Where every disc (in hierarchy order) and then the ball stood when the flick was made: the
    /// pieces rest between turns, and the match puts them back in formation after a goal.
    std::vector<Engine::Vector3> Places;
};

/// How long the last measured match lasted and the flicks it had; the baseline replays them.
struct MatchLength {
    double GameSeconds = 180;
    std::vector<RecordedFlick> Flicks;
};
MatchLength& LastMatch() {
    static MatchLength length;
    return length;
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
        std::vector<RecordedFlick> flicks;
        bool listening = false;
        Clock::duration spent{};
        for (; frames < 60000 && !done; ++frames) {
            auto start = Clock::now();
            world->Step(Dt);
            spent += Clock::now() - start;
            if (listening) continue;
            // Once the discs are there, every flick is written down (outside the timed part).
            auto discs = Engine::FindObjectsOfType<Zolt::UI::Game::Components::PlayerComponent>();
            std::vector<Engine::Rigidbody*> pieces;
            for (auto* disc : discs)
                pieces.push_back(disc->GetBody());
            Engine::GameObject* ball = Engine::FindWithTag("ball");
            pieces.push_back(ball ? ball->GetComponent<Engine::Rigidbody>() : nullptr);
            for (size_t i = 0; i < discs.size(); ++i)
                discs[i]->OnMoveCompleted.Add(
                    [&flicks, &frames, i, pieces](const Zolt::Domain::MoveData& move) {
                        std::vector<Engine::Vector3> places;
                        for (Engine::Rigidbody* body : pieces)
                            places.push_back(body ? body->Position() : Engine::Vector3{});
                        flicks.push_back({frames, i, move.Force, std::move(places)});
                    });
            listening = !discs.empty();
        }
        double wall = std::chrono::duration<double>(spent).count();
        state.SetIterationTime(wall / (static_cast<double>(frames) * Dt));
        LastMatch().GameSeconds = static_cast<double>(frames) * Dt;
        LastMatch().Flicks = std::move(flicks);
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
        const MatchLength& length = LastMatch();
        const long frames = std::lround(length.GameSeconds / Dt);
        size_t next = 0;
        auto start = Clock::now();
        for (long f = 0; f < frames; ++f) {
            // The measured match's flicks, at their frames: an impulse is a velocity change of
            // impulse / mass.
            for (; next < length.Flicks.size() && length.Flicks[next].Frame <= f; ++next) {
                const RecordedFlick& flick = length.Flicks[next];
                if (bare.Discs.empty()) continue;
                // The pieces where the match had them, at rest.
                std::vector<btRigidBody*> pieces = bare.Discs;
                pieces.push_back(bare.Ball);
                for (size_t i = 0; i < pieces.size() && i < flick.Places.size(); ++i) {
                    if (!pieces[i]) continue;
                    btTransform pose = pieces[i]->getWorldTransform();
                    pose.setOrigin(btVector3(flick.Places[i].x, flick.Places[i].y, flick.Places[i].z));
                    pieces[i]->setWorldTransform(pose);
                    pieces[i]->setLinearVelocity(btVector3(0, 0, 0));
                    pieces[i]->setAngularVelocity(btVector3(0, 0, 0));
                }
                btRigidBody& disc = *bare.Discs[flick.Disc % bare.Discs.size()];
                const btScalar inverseMass = disc.getInvMass();
                Bench::BarePitch::Kick(disc, btVector3(flick.Impulse.x, flick.Impulse.y, flick.Impulse.z) *
                                                 inverseMass);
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

Engine::Display& MakeDisplay(Engine::World& world, int width = 1280, int height = 720) {
    Engine::DisplayOptions options;
    options.Headless = true;
    options.Width = width;
    options.Height = height;
    std::string error;
    return Engine::AddRenderSystems(world, Engine::Display::Create(options, error));
}

/// The offscreen picture drawn as a window is: nothing drawn stays for the next frame.
class WindowLikeBackend : public Engine::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    bool KeepsPicture() const override { return false; }
};

Engine::Display& MakeWindowLikeDisplay(Engine::World& world, int width, int height) {
    auto backend = std::make_shared<WindowLikeBackend>(width, height);
    return Engine::AddRenderSystems(world, std::make_unique<Engine::Display>(backend));
}

/// A single-player match under way in `world` (which has its display), 100 frames in.
std::vector<Engine::Rigidbody*> StartMatch(Engine::World& world) {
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
    std::vector<Engine::Rigidbody*> discs;
    for (auto* disc : Engine::FindObjectsOfType<Zolt::UI::Game::Components::PlayerComponent>())
        if (Engine::Rigidbody* body = disc->GetBody()) discs.push_back(body);
    return discs;
}

/// Steps the match one frame without drawing it; the pieces keep moving (a disc is flicked every
/// half second, and the clock runs), so that every frame draws what changed, not the same frame.
void MoveOn(Engine::World& world, std::vector<Engine::Rigidbody*>& discs, long& frame) {
    auto* renderer = world.GetSystem<Engine::RenderSystem>();
    if (frame % 25 == 0 && !discs.empty()) {
        float s = (frame / 25) % 2 ? -1.0f : 1.0f;
        discs[static_cast<size_t>(frame / 25) % discs.size()]->AddForce({s * 30.0f, s * 8.0f, 0},
                                                                        Engine::ForceMode::VelocityChange);
    }
    ++frame;
    renderer->SetDrawingEnabled(false);
    world.Step(Dt);
    renderer->SetDrawingEnabled(true);
}

void DrawMatchFrames(benchmark::State& state, Engine::World& world) {
    std::vector<Engine::Rigidbody*> discs = StartMatch(world);
    auto* renderer = world.GetSystem<Engine::RenderSystem>();
    SDL_Renderer* r = world.GetSystem<Engine::Display>()->Renderer();
    long frame = 0;
    // The first frame reads the pitch's pictures (a quarter of a second for the large ones): that
    // is loading, not drawing.
    MoveOn(world, discs, frame);
    renderer->OnDraw();
    renderer->OnEndFrame();
    for (auto _ : state) {
        state.PauseTiming();
        MoveOn(world, discs, frame);
        state.ResumeTiming();
        renderer->OnDraw();
        renderer->OnEndFrame();
        SDL_RenderFlush(r);
    }
    Quarnix::UI::UIManager::Reset();
}

void CopyMatchFrames(benchmark::State& state, Engine::World& world) {
    std::vector<Engine::Rigidbody*> discs = StartMatch(world);
    long frame = 0;
    MoveOn(world, discs, frame);
    world.GetSystem<Engine::RenderSystem>()->OnDraw();
    Bench::FrameCopy copy(*world.GetSystem<Engine::Display>());
    if (!copy.Ready()) state.SkipWithError("cannot copy the frame");
    for (auto _ : state)
        copy.Draw();
    Quarnix::UI::UIManager::Reset();
}

void MatchFrameMeasured(benchmark::State& state) {
    Engine::LogStream::SetStderrEnabled(false);
    Engine::World world;
    MakeDisplay(world);
    DrawMatchFrames(state, world);
}
BENCHMARK(MatchFrameMeasured)->Name("match-frame/measured");

void MatchFrameBaseline(benchmark::State& state) {
    Engine::LogStream::SetStderrEnabled(false);
    Engine::World world;
    MakeDisplay(world);
    CopyMatchFrames(state, world);
}
BENCHMARK(MatchFrameBaseline)->Name("match-frame/baseline");

void WindowFrameMeasured(benchmark::State& state) {
    Engine::LogStream::SetStderrEnabled(false);
    Engine::World world;
    MakeWindowLikeDisplay(world, 1920, 1080);
    DrawMatchFrames(state, world);
}
BENCHMARK(WindowFrameMeasured)->Name("window-frame/measured");

void WindowFrameBaseline(benchmark::State& state) {
    Engine::LogStream::SetStderrEnabled(false);
    Engine::World world;
    MakeWindowLikeDisplay(world, 1920, 1080);
    CopyMatchFrames(state, world);
}
BENCHMARK(WindowFrameBaseline)->Name("window-frame/baseline");

} // namespace

namespace {

/// The menu, 200 frames after it was loaded, in `world` (which has its display).
void ShowMenu(Engine::World& world) {
    auto dataDir = std::filesystem::temp_directory_path() / "zolt-bench-menu";
    std::filesystem::create_directories(dataDir);
    Engine::Application::SetPersistentDataPath(dataDir);
    Quarnix::UI::UIManager::Reset();
    Zolt::RegisterGameScenes();
    Engine::SceneManager::LoadScene("Menu");
    for (int i = 0; i < 200; ++i)
        world.Step(Dt);
}

void UiFrameMeasured(benchmark::State& state) {
    Engine::LogStream::SetStderrEnabled(false);
    Engine::World world;
    MakeDisplay(world);
    ShowMenu(world);
    auto* renderer = world.GetSystem<Engine::RenderSystem>();
    SDL_Renderer* r = world.GetSystem<Engine::Display>()->Renderer();
    // The menu holds still: every widget is drawn each time all the same, not the cached picture.
    for (auto _ : state) {
        renderer->DrawUncached();
        renderer->OnEndFrame();
        SDL_RenderFlush(r);
    }
    Quarnix::UI::UIManager::Reset();
}
BENCHMARK(UiFrameMeasured)->Name("ui-frame/measured");

void UiFrameBaseline(benchmark::State& state) {
    Engine::LogStream::SetStderrEnabled(false);
    Engine::World world;
    MakeDisplay(world);
    ShowMenu(world);
    Bench::FrameCopy copy(*world.GetSystem<Engine::Display>());
    if (!copy.Ready()) state.SkipWithError("cannot copy the frame");
    for (auto _ : state)
        copy.Draw();
    Quarnix::UI::UIManager::Reset();
}
BENCHMARK(UiFrameBaseline)->Name("ui-frame/baseline");

} // namespace
