// computer-think: the HARD computer choosing one flick (its candidates tried in copies of the
// physics world) in a match just after the kick-off, against one second of game time of the match's
// own physics world stepped (50 fixed steps). The real-time column of the measured case is the time
// a HARD turn thinks; it must stay well under a second.
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "match/GameRandom.h"
#include "match/scene/AIPlayerComponent.h"
#include "match/scene/GameScene.h"
#include "match/scene/GameSceneController.h"
#include "modes/GameStrategyFactory.h"
#include "screens/ScreenScenes.h"
#include "tools/drivers/FlickDriver.h"
#include "ui/FrameworkTemplates.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

namespace G = Zolt::UI::Game;

/// A world with a match scene whose pieces stand at the kick-off.
struct MatchAtKickOff {
    std::unique_ptr<Engine::World> World = std::make_unique<Engine::World>();
    G::GameSceneController* Controller = nullptr;

    MatchAtKickOff() {
        Engine::LogStream::SetStderrEnabled(false);
        auto dataDir = std::filesystem::temp_directory_path() / "zolt-bench-computer";
        std::filesystem::create_directories(dataDir);
        Engine::Application::SetPersistentDataPath(dataDir);
        Engine::PhysicsSystem::Install(*World);
        Quarnix::UI::UIManager::Reset();
        Quarnix::UI::RegisterFrameworkTemplates();
        Zolt::UI::RegisterScreens();
        G::RegisterGameScene();
        G::Strategy::GameStrategyFactory::Register();
        G::GameRandom::Seed(3);
        auto args = G::DefaultInitArgs(Zolt::Enums::GameType::Single);
        args.PhisicsType = Zolt::Enums::PhysicsType::Regular;
        Quarnix::UI::UIManager::Load<G::GameSceneController>({args});
        for (int i = 0; i < 200 && !(Controller && Controller->Model); ++i) {
            World->Step(0.02f);
            Controller = Engine::FindObjectOfType<G::GameSceneController>();
        }
        for (int i = 0; i < 50; ++i)
            World->Step(0.02f);
        if (Controller && Controller->View) G::FlickDriver::FinishGlides(*Controller->View);
        World->Step(0.02f);
    }
    ~MatchAtKickOff() { Quarnix::UI::UIManager::Reset(); }
};

void ComputerThinkMeasured(benchmark::State& state) {
    MatchAtKickOff match;
    auto* ai = match.Controller ? match.Controller->AIPlayerComponent.Get() : nullptr;
    if (!ai || ai->myTeam.empty() || !ai->myTeam[0]) {
        state.SkipWithError("no computer side");
        return;
    }
    Engine::GameObject* shooter = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ai->SearchShot(*ai->myTeam[0], 1, shooter));
    }
    state.counters["candidates"] = ai->LastCandidates;
}

void ComputerThinkBaseline(benchmark::State& state) {
    MatchAtKickOff match;
    auto& physics = Engine::PhysicsSystem::Current();
    for (auto _ : state)
        for (int i = 0; i < 50; ++i)
            physics.Simulate();
}

BENCHMARK(ComputerThinkMeasured)
    ->Name("computer-think/measured")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ComputerThinkBaseline)
    ->Name("computer-think/baseline")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
