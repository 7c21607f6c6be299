#pragma once

#include "engine/EngineSystem.h"
#include "engine/Ref.h"
#include "replay/ReplayRecord.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class World;
class Scene;
} // namespace Engine
namespace Zolt::UI::Game {
class GameSceneController;
}

namespace Zolt::Replay {

/// Records every match of the world as a replay and plays replays again.
///
/// Recording: from the frame the match scene finished loading (its game time and duration are
/// kept), every later frame's scaled duration, the seed the match's generator is given when the
/// match starts, each flick with its frame, and at the result the teams, pitch and result line.
/// The record is saved to the store unless saving is off.
///
/// Playing: the record's match scene is loaded, the clock is put where it stood at the recorded
/// load, the generator gets the recorded seed, each later frame lasts what it lasted, and each
/// person's flick is made again in the input phase of its frame, as the pointer made it; the
/// computer chooses its own flicks. The physics, which starts a fresh world with every scene,
/// then steps as it did. While the viewer pauses, the world takes no frame at all (only input and
/// drawing, `World::StepStill`): a frame of no duration would not leave the match as it stood.
class ReplaySystem : public Engine::EngineSystem {
public:
    /// How a replay that plays reports.
    struct Playback {
        /// The result line the replay's match printed again; `error` instead when it cannot end.
        std::function<void(const std::string& line)> Decided;
        std::function<void(const std::string& error)> Failed;
        /// Every flick of the match played again, the computer's too, must be the replay's own
        /// (frame, side, disc and impulse): a replay whose recorded flicks were changed fails at its
        /// result instead of deciding. For a checker that counts replays.
        bool Strict = false;
    };

    /// The world's replay system, added on first use.
    static ReplaySystem& Install(Engine::World& world);
    /// The current world's replay system, if there is one.
    static ReplaySystem* Find();

    explicit ReplaySystem(Engine::World& world);
    ~ReplaySystem() override;

    /// Whether finished matches are saved to the store (on unless a replay plays).
    void SetSaving(bool saving) { _saving = saving; }
    /// Heard with the record of every match that finished (saved or not) and the file it went to.
    std::function<void(const ReplayRecord&, const std::optional<std::filesystem::path>&)> Recorded;
    /// The file of the last match saved in this run.
    const std::optional<std::filesystem::path>& LastSaved() const { return _lastSaved; }
    /// The match of the scene now loaded was saved (as `LastSaved`).
    bool SavedThisScene() const { return _savedThisScene; }

    /// One line that says why this game cannot play `record` again, or empty when it can.
    static std::string Unplayable(const ReplayRecord& record);
    /// One line that says why `record` cannot be counted as a match against the computer (empty
    /// when it can): it must be playable, of a mode that the totals count (a match against the
    /// computer or a shoot-out against it), and of this game's teams with their own ratings, its
    /// formations and its match lengths. Needs the balance that start-up loads.
    static std::string Uncountable(const ReplayRecord& record);
    /// Plays `record` from its start: its match scene is loaded now. Unplayable records fail at once.
    void Play(ReplayRecord record, Playback report);
    bool Playing() const { return _play != nullptr; }
    /// The replay being played, if any.
    const ReplayRecord* Current() const;
    /// Recorded frames played so far and in all.
    std::size_t FramesPlayed() const;
    std::size_t FramesInAll() const;
    /// Game seconds of the recorded frames played so far.
    float SecondsPlayed() const;

    // The viewer's controls.
    void SetPaused(bool paused);
    bool Paused() const;
    /// Recorded frames stepped per shown frame: 1 or 2.
    void SetSpeed(int framesPerShownFrame);
    int Speed() const;
    /// Runs ahead to the frame of the next flick.
    void SkipToNextMove();
    /// How many frames the main loop should step before it shows one; 0 while paused (the main loop
    /// then calls `World::StepStill`).
    int FramesThisTick() const;
    /// Stops playing (the viewer left): the clock runs as given again.
    void Stop();

    void OnInput() override;
    void OnShutdown() override;

    /// The balance digest and game version of this build, as a record names them.
    static std::uint32_t CurrentBalanceDigest();
    static std::string CurrentGameVersion();

private:
    struct RecordState;
    struct PlayState;

    void SceneLoaded(Engine::Scene& scene);
    void MatchStarting(UI::Game::GameSceneController& c);
    void MatchDecided(UI::Game::GameSceneController& c);
    /// Hears every flick of `c`'s match into `rec`, while `rec` is the recording or the re-play's.
    void Listen(UI::Game::GameSceneController& c, RecordState* rec);
    bool Live(const RecordState* rec) const;
    float FrameTime(float given);
    void InjectFlicks();
    void Fail(const std::string& error);
    void Unhook();

    Engine::World& _world;
    int _sceneLoadedId = 0;
    int _startingId = 0;
    int _decidedId = 0;
    bool _saving = true;
    std::unique_ptr<RecordState> _rec;
    std::unique_ptr<PlayState> _play;
    std::optional<std::filesystem::path> _lastSaved;
    bool _savedThisScene = false;
};

} // namespace Zolt::Replay
