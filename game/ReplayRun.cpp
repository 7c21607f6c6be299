/*
 * Plays one recorded match again in a world of its own and checks that it ends in the recorded
 * result line. The byte overload decodes and hands on to the record overload, which installs the
 * replay system, registers the scenes, loads the first scene and steps frames. The match starts
 * from the scene-loaded handler once the menu is up; its callbacks fill `outcome` and set `over`,
 * which ends the stepping.
 */
#include "game/ReplayRun.h"

#include "game/GameScenes.h"
#include "replay/play/ReplaySystem.h"
#include "screens/MenuSceneController.h"
#include "ui/UIManager.h"

#include "app/SplashSceneController.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"

#include <memory>

namespace Zolt {

namespace {
/// The frame duration given before the replay's own frames begin (start-up and the menu).
constexpr float LeadInFrameSeconds = 1.0f / 60;
/// Frames allowed for start-up and the menu before the replay's match must have loaded.
constexpr long LeadInFrames = 20000;
} // namespace

ReplayOutcome PlayReplayHeadless(const Replay::ReplayRecord& record, const std::filesystem::path& dataDir,
                                 bool countable) {
    using Quarnix::UI::UIManager;
    ReplayOutcome outcome;
    auto world = std::make_unique<Engine::World>();
    Engine::PhysicsSystem::Install(*world);
    Replay::ReplaySystem& replays = Replay::ReplaySystem::Install(*world);
    replays.SetSaving(false);
    Engine::Application::SetPersistentDataPath(dataDir);
    UIManager::Reset();
    RegisterGameScenes();
    UI::Login::SplashSceneController::LanguagePopUp = {};
    bool over = false;
    bool started = false;
    UIManager::SceneLoaded().Add([&] {
        // Scenes other than the menu are passed over, and `started` keeps a later return to the
        // menu from playing the record a second time.
        if (started || !dynamic_cast<UI::Menu::MenuSceneController*>(UIManager::CurrentSceneController()))
            return;
        started = true;
        if (countable)
            if (std::string why = Replay::ReplaySystem::Uncountable(record); !why.empty()) {
                outcome.Error = why;
                over = true;
                return;
            }
        replays.Play(record, {[&](const std::string& line) {
                                  outcome.Line = line;
                                  over = true;
                              },
                              [&](const std::string& error) {
                                  outcome.Error = error;
                                  over = true;
                              },
                              countable});
    });
    Engine::SceneManager::LoadScene(FirstSceneName);
    // Bounds a run that never calls back: a record of 5000 frames gets at most 20000 + 5000 + 2 =
    // 25002 steps.
    const long limit = LeadInFrames + static_cast<long>(record.Frames.size()) + 2;
    for (long frame = 0; frame < limit && !over; ++frame)
        world->Step(LeadInFrameSeconds);
    if (!over) outcome.Error = started ? "The replay did not end." : "The game did not reach its menu.";
    UIManager::Reset();
    world.reset();
    // An error rules out a match even when the lines agree; otherwise a failed run with an empty
    // line would equal a record whose line is empty.
    outcome.SameAsRecorded = outcome.Error.empty() && outcome.Line == record.ResultLine;
    return outcome;
}

ReplayOutcome PlayReplayHeadless(std::span<const std::uint8_t> bytes, const std::filesystem::path& dataDir,
                                 bool countable) {
    Replay::DecodeError error;
    auto record = Replay::DecodeReplay(bytes, &error);
    if (!record) {
        ReplayOutcome outcome;
        outcome.Error = error.Message;
        return outcome;
    }
    return PlayReplayHeadless(*record, dataDir, countable);
}

} // namespace Zolt
