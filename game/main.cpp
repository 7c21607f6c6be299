#include "game/CommandLine.h"
#include "game/GameScenes.h"

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/World.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    Zolt::CommandLine cli;
    if (auto exitCode = cli.Parse(argc, argv)) return *exitCode;

    Engine::Application::SetHeadless(cli.Headless);
    if (!cli.DataDir.empty()) Engine::Application::SetPersistentDataPath(cli.DataDir);

    Engine::World world;
    Zolt::RegisterGameScenes();
    Engine::SceneManager::LoadScene(Zolt::FirstSceneName);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto frameBudget = std::chrono::microseconds(16667);
    for (long frame = 0; !cli.Frames || frame < *cli.Frames; ++frame) {
        auto now = Clock::now();
        float dt = cli.FixedDt ? static_cast<float>(*cli.FixedDt) : std::chrono::duration<float>(now - last).count();
        last = now;
        world.Step(dt);
        if (world.QuitRequested()) break;
        if (!cli.Headless) std::this_thread::sleep_until(now + frameBudget);
    }
    world.RunQuit();
    return 0;
}
