#pragma once

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/GameScenes.h"
#include "match/GameRandom.h"
#include "scripted/ScriptedMatch.h"
#include "ui/UIManager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Zolt::Tools {

/// Game time of one frame of a headless match.
inline constexpr float AutoplayFrameSeconds = 0.02f;

/// One seeded match played by the computer on both sides in a fresh world, without drawing; its
/// result line, or an empty text when it did not end. afterFrame, when given, runs after every
/// frame with the frame's number.
inline std::string PlayAutoplayMatch(unsigned seed, int minutes, const std::filesystem::path& dataDir,
                                     const std::function<void(long)>& afterFrame = {}) {
    auto world = std::make_unique<Engine::World>();
    Engine::PhysicsSystem::Install(*world);
    Engine::Application::SetPersistentDataPath(dataDir);
    Quarnix::UI::UIManager::Reset();
    Zolt::RegisterGameScenes();
    Zolt::UI::Game::GameRandom::Seed(seed);
    Zolt::UI::Game::ScriptedMatchOptions options;
    options.Minutes = minutes;
    options.Autoplay = true;
    std::string result;
    Zolt::UI::Game::StartScriptedMatch(options, [&](const std::string& line) { result = line; });
    Engine::SceneManager::LoadScene(Zolt::FirstSceneName);
    // Regular play plus a long shoot-out, with room to spare.
    const long limit = static_cast<long>((minutes * 60 + 900) / AutoplayFrameSeconds);
    for (long frame = 0; frame < limit && result.empty(); ++frame) {
        world->Step(AutoplayFrameSeconds);
        if (afterFrame) afterFrame(frame);
    }
    Quarnix::UI::UIManager::Reset();
    return result;
}

} // namespace Zolt::Tools
