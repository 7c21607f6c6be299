#include "game/CommandLine.h"
#include "game/GameScenes.h"
#include "game/StopSignals.h"

#include "data/DeploymentSettings.h"
#include "match/scene/FirstMatchHints.h"
#include "replay/play/ReplayOutbox.h"
#include "replay/play/ReplaySystem.h"
#include "screens/HouseAdvertService.h"

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Display.h"
#include "engine/render/InputSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL_hints.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    // The engine's name for what it runs: the window's title, the data folder, ZOLT_* overrides.
    Engine::Application::SetProductName("Zolt");
    // SDL would turn these signals into quit events, which nobody polls without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Zolt::StopSignals::Install();
    // A server that closes a connection while a request is still being written (a body it refuses
    // before reading it) must give the request an error, not end the game.
    std::signal(SIGPIPE, SIG_IGN);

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
    // A player at a window may play with a game controller, plugged in before or while playing.
    if (!cli.Headless)
        if (auto* input = world.GetSystem<Engine::InputSystem>()) input->Controllers().Enable();
    // Nobody hears a headless run: it reads no sound file at all.
    Engine::AudioSystem::Install(world).SetReadsSoundFiles(!cli.Headless);
    Zolt::Replay::ReplaySystem& replays = Zolt::Replay::ReplaySystem::Install(world);
    Zolt::Replay::ReplayOutbox& outbox = Zolt::Replay::ReplayOutbox::Install(world);
    long frame = 0;
    bool lastFrameDrawn = true;
    // Offscreen frames that nobody will look at are not drawn; for a screenshot only the last one.
    auto* render = world.GetSystem<Engine::RenderSystem>();
    if (cli.Headless && render) {
        if (cli.Screenshot.empty())
            render->SetDrawingEnabled(false);
        else
            render->SetFrameFilter([&] {
                lastFrameDrawn = (cli.Frames && frame + 1 >= *cli.Frames) || world.QuitRequested() ||
                                 Zolt::StopSignals::Requested();
                return lastFrameDrawn;
            });
    }

    Zolt::RegisterGameScenes();
    Zolt::DeclareDiagnostics(cli);
    if (!cli.NoAdverts) Zolt::UI::Adverts::HouseAdvertService::Install();
    // A player's own run teaches the first match; a scripted one plays as it always did unless asked.
    Zolt::UI::Game::FirstMatchHints::Offered =
        cli.Hints || (!cli.Headless && cli.Match.empty() && cli.Replay.empty());
    if (cli.Seed) Zolt::SeedGame(*cli.Seed);
    if (!cli.AccountName.empty()) Zolt::UseAccountFromCommandLine(cli);
    // A match that ends under --exit-at-end quits once what its end executed has run (the result
    // and the totals' update, which saves the profile, start in the next frames' start passes):
    // at the first frame with no start pending, or after a second of frames at the latest.
    constexpr long MaxFramesToQuit = 60;
    std::optional<long> quitBy;
    // A match against the computer being sent to be counted is waited for (on the wall clock: the
    // server's answer does not come faster for frames that pass faster).
    constexpr auto MaxOutboxWait = std::chrono::seconds(60);
    std::optional<std::chrono::steady_clock::time_point> outboxBy;
    if (!cli.Match.empty()) {
        bool exitAtEnd = cli.ExitAtEnd;
        auto print = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
        Zolt::StartMatchFromCommandLine(
            cli,
            [exitAtEnd, print, &quitBy, &frame](const std::string& line) {
                print(line);
                if (exitAtEnd && !quitBy) quitBy = frame + MaxFramesToQuit;
            },
            print);
    }
    if (!cli.Replay.empty()) {
        bool exitAtEnd = cli.ExitAtEnd;
        Zolt::StartReplayFromCommandLine(
            cli,
            [exitAtEnd](const std::string& line) {
                std::printf("%s\n", line.c_str());
                std::fflush(stdout);
                if (exitAtEnd) Engine::Application::Quit();
            },
            [&world](const std::string& error) {
                std::fprintf(stderr, "zolt: %s\n", error.c_str());
                world.RequestQuit(1);
            });
    }
    if (!cli.Screen.empty()) Zolt::StartScreenFromCommandLine(cli);
    Engine::SceneManager::LoadScene(Zolt::FirstSceneName);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto deadline = last;
    // A window keeps to the target frame rate (start-up sets 60), and so does a run without a fixed
    // frame duration; a headless run with one, or one playing a replay (whose frames last what
    // they lasted), goes as fast as it can.
    const bool paced = !cli.Headless || (!cli.FixedDt && cli.Replay.empty());
    for (; !cli.Frames || frame < *cli.Frames; ++frame) {
        auto now = Clock::now();
        float dt =
            cli.FixedDt ? static_cast<float>(*cli.FixedDt) : std::chrono::duration<float>(now - last).count();
        last = now;
        // A replay at double speed or running ahead to the next move steps several frames at once;
        // only the last is drawn.
        int steps = replays.FramesThisTick();
        if (steps == 0) world.StepStill();
        for (int i = 1; i < steps && !world.QuitRequested(); ++i) {
            if (render && !cli.Headless) render->SetDrawingEnabled(false);
            world.Step(dt);
            if (render && !cli.Headless) render->SetDrawingEnabled(true);
        }
        if (steps > 0) world.Step(dt);
        if (quitBy && (!world.StartsPending() || frame >= *quitBy)) {
            if (!outboxBy) outboxBy = Clock::now() + MaxOutboxWait;
            if (outbox.Busy() && Clock::now() < *outboxBy)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            else
                world.RequestQuit();
        }
        if (Zolt::StopSignals::Requested()) world.RequestQuit();
        if (world.QuitRequested()) break;
        if (paced) {
            // Sleep to a running deadline, so that time lost oversleeping one frame is made up in the
            // next; after a long stall the deadline starts again from now.
            auto period =
                std::chrono::nanoseconds(1000000000L / std::max(1, Engine::Application::TargetFrameRate()));
            deadline += period;
            auto after = Clock::now();
            if (deadline < after - period) deadline = after;
            std::this_thread::sleep_until(deadline);
        }
    }
    world.RunQuit();
    if (!lastFrameDrawn && render) {
        // The run ended in a frame that was not drawn (a signal came after drawing): draw it now.
        render->SetFrameFilter(nullptr);
        render->OnDraw();
    }
    if (!cli.Screenshot.empty() && !display.SaveScreenshot(cli.Screenshot, displayError)) {
        std::fprintf(stderr, "zolt: cannot save the screenshot: %s\n", displayError.c_str());
        return 1;
    }
    return world.ExitCode();
}
