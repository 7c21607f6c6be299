#include "game/CommandLine.h"
#include "game/GameScenes.h"
#include "game/StopSignals.h"

#include "data/DeploymentSettings.h"
#include "screens/HouseAdvertService.h"

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Display.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL_hints.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    // SDL would turn these signals into quit events, which nobody polls without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Zolt::StopSignals::Install();

    Zolt::CommandLine cli;
    if (auto exitCode = cli.Parse(argc, argv)) return *exitCode;

    Engine::Application::SetHeadless(cli.Headless);
    if (!cli.DataDir.empty()) Engine::Application::SetPersistentDataPath(cli.DataDir);
    if (!cli.SettingsFile.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(cli.SettingsFile, ec)) {
            std::fprintf(stderr, "zolt: no settings file at %s\n", cli.SettingsFile.c_str());
            return 2;
        }
        Quarnix::Data::DeploymentSettings::SetPath(cli.SettingsFile);
    }

    Engine::World world;
    Engine::DisplayOptions displayOptions;
    displayOptions.Headless = cli.Headless;
    std::string displayError;
    auto created = Engine::Display::Create(displayOptions, displayError);
    if (!created) {
        std::fprintf(stderr, "zolt: %s\n", displayError.c_str());
        return 1;
    }
    if (!cli.Screenshot.empty()) created->SetKeepLastFrame(true);
    Engine::Display& display = Engine::AddRenderSystems(world, std::move(created));
    Engine::AudioSystem::Install(world);
    // Offscreen frames that nobody will look at are not drawn.
    if (cli.Headless && cli.Screenshot.empty())
        if (auto* render = world.GetSystem<Engine::RenderSystem>()) render->SetDrawingEnabled(false);

    Zolt::RegisterGameScenes();
    if (!cli.NoAdverts) Zolt::UI::Adverts::HouseAdvertService::Install();
    if (cli.Seed) Zolt::SeedGame(*cli.Seed);
    if (!cli.Match.empty()) {
        bool exitAtEnd = cli.ExitAtEnd;
        Zolt::StartMatchFromCommandLine(cli, [exitAtEnd](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
            if (exitAtEnd) Engine::Application::Quit();
        });
    }
    Engine::SceneManager::LoadScene(Zolt::FirstSceneName);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0; !cli.Frames || frame < *cli.Frames; ++frame) {
        auto now = Clock::now();
        float dt =
            cli.FixedDt ? static_cast<float>(*cli.FixedDt) : std::chrono::duration<float>(now - last).count();
        last = now;
        world.Step(dt);
        if (Zolt::StopSignals::Requested()) world.RequestQuit();
        if (world.QuitRequested()) break;
        if (!cli.Headless) {
            // In a window the loop keeps to the target frame rate (start-up sets 60).
            int rate = std::max(1, Engine::Application::TargetFrameRate());
            std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / rate));
        }
    }
    world.RunQuit();
    if (!cli.Screenshot.empty() && !display.SaveScreenshot(cli.Screenshot, displayError)) {
        std::fprintf(stderr, "zolt: cannot save the screenshot: %s\n", displayError.c_str());
        return 1;
    }
    return world.ExitCode();
}
