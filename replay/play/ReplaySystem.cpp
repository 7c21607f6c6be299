/*
 * Turns a match into a record of frame durations, flicks and a random seed, and makes a recorded
 * match happen again from them. Scene load, match start and match decision arrive as events: with
 * no replay playing they fill `_rec`, which becomes a ReplayRecord at the decision; otherwise they
 * move `_play` through Loaded, Started and Done. In a replayed frame FrameTime hands out the
 * recorded duration first, and OnInput then makes the person's flicks of that same frame number.
 * Frame numbers count from the scene's load in both runs, which lets them line up.
 */
#include "replay/play/ReplaySystem.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/Duration.h"
#include "app/GameConfig.h"
#include "app/Team.h"
#include "data/ConfigHelper.h"
#include "match/GameRandom.h"
#include "match/KeyAimComponent.h"
#include "match/PlayersController.h"
#include "match/scene/GameSceneController.h"
#include "match/scene/StrategyRegistry.h"
#include "replay/play/ReplayOutbox.h"
#include "replay/play/ReplayStore.h"
#include "replay/play/ReplayStrategy.h"
#include "scripted/MatchRecorder.h"
#include "scripted/ScriptedMatch.h"
#include "scripted/ScriptedStrategy.h"
#include "ui/UIManager.h"

#include "engine/LogStream.h"
#include "engine/Scene.h"
#include "engine/World.h"

#include <bit>
#include <ctime>
#include <fstream>
#include <iterator>

namespace Zolt::Replay {

using UI::Game::GameRandom;
using UI::Game::GameSceneController;
using UI::Game::PlayersController;
namespace Scripted = UI::Game::Scripted;

namespace {

// Compares the bits, not the values: 0.0 and -0.0 differ here, and a NaN equals itself. Both
// sources of a flick must therefore report exactly the same force to be taken as one.
bool SameForce(const FlickRecord& f, const Domain::MoveData& m) {
    return std::bit_cast<std::uint32_t>(f.X) == std::bit_cast<std::uint32_t>(m.Force.x) &&
           std::bit_cast<std::uint32_t>(f.Y) == std::bit_cast<std::uint32_t>(m.Force.y) &&
           std::bit_cast<std::uint32_t>(f.Z) == std::bit_cast<std::uint32_t>(m.Force.z);
}

// Keeps the ratings themselves, so the record can be checked later against the game's own teams.
TeamRecord TeamOf(const UI::Game::GameTeam& team) {
    return {team.Team.Name, team.Team.Power, team.Team.Time, team.Formation.Name};
}

UI::Game::GameTeam GameTeamOf(const TeamRecord& t) {
    return UI::Game::GameTeam(Domain::Team(t.Name, t.Power, t.Time),
                              UI::Configuration::Models::FormationModel(t.Formation));
}

// Casts the stored numbers straight to their enums. `Play` has had `Unplayable` check the mode and
// the pitch before this runs.
GameSceneController::InitArgs ArgsOf(const ReplayRecord& r) {
    GameSceneController::InitArgs args(GameTeamOf(r.Home), GameTeamOf(r.Away), Domain::Duration(r.Minutes),
                                       static_cast<Zolt::Enums::GameType>(r.Mode));
    args.PhisicsType = static_cast<Zolt::Enums::PhysicsType>(r.Pitch);
    args.Level = static_cast<UI::Game::ComputerLevel>(r.Level);
    return args;
}

} // namespace

/// The match being recorded, from its scene's load to its result.
struct ReplaySystem::RecordState {
    // The frame the scene loaded in. It counts as frame 0: with a load in frame 300, a flick in
    // frame 342 is stored as frame 42.
    long LoadFrame = 0;
    float LoadTime = 0;
    float LoadFrameSeconds = 0;
    bool Started = false;
    // Set when a frame or flick no longer fits. `MatchDecided` then drops the whole recording,
    // since a replay with a gap could not play the same.
    bool Overflowed = false;
    std::uint32_t Seed = 0;
    GameSceneController::InitArgs Args;
    // Begins with the frame after the load, so the duration of frame n is at index n - 1.
    std::vector<float> Frames;
    std::vector<FlickRecord> Flicks;
    /// The last flick was heard from one source only so far (the counter hears every flick, the
    /// pieces only a person's).
    bool CountedOnly = false;
    bool PersonOnly = false;

    // One flick can be heard twice in a frame, in either order. If the counter was first, its
    // entry was put down as the computer's; it is corrected here to the person, side and disc
    // instead of being added again.
    void Person(std::uint32_t frame, Side side, const Domain::MoveData& m) {
        if (CountedOnly && !Flicks.empty() && Flicks.back().Frame == frame && SameForce(Flicks.back(), m)) {
            Flicks.back().By = FlickedBy::Person;
            Flicks.back().From = side;
            Flicks.back().Disc = m.PlayerIndex;
            CountedOnly = false;
            return;
        }
        Add(frame, side, FlickedBy::Person, m);
        PersonOnly = true;
    }
    // The other half of the pairing: a flick the pieces have just reported is already stored, so
    // this only closes the pair. Anything else is taken as the computer's until `Person` says
    // otherwise in the same frame.
    void Counted(std::uint32_t frame, Side side, const Domain::MoveData& m) {
        if (PersonOnly && !Flicks.empty() && Flicks.back().Frame == frame && SameForce(Flicks.back(), m)) {
            PersonOnly = false;
            return;
        }
        Add(frame, side, FlickedBy::Computer, m);
        CountedOnly = true;
    }
    void Add(std::uint32_t frame, Side side, FlickedBy by, const Domain::MoveData& m) {
        // A new flick ends the wait for the last one's second source. The caller then sets the
        // flag for its own source, so that must come after this call.
        CountedOnly = PersonOnly = false;
        if (Flicks.size() >= MaxFlicks) {
            Overflowed = true;
            return;
        }
        Flicks.push_back({frame, side, by, m.PlayerIndex, m.Force.x, m.Force.y, m.Force.z});
    }
};

/// The replay being played.
struct ReplaySystem::PlayState {
    ReplayRecord Record;
    Playback Report;
    UI::Game::Strategy::StrategyRegistry::Makers Modes;
    // These three only go forward: the match scene has loaded, its match has started, and the
    // replay has been decided or has failed. After `Done` the state stays until `Stop`, so the
    // viewer can still read it.
    bool Loaded = false;
    bool Started = false;
    bool Done = false;
    long LoadFrame = 0;
    // Recorded frames handed out so far, which is also the number of the frame now running.
    std::size_t Played = 0;
    float Seconds = 0;
    // Whether the current frame took a recorded duration. `FrameTime` sets it and `OnInput` reads
    // it, so a still frame does not make the same flicks twice.
    bool Consumed = false;
    bool Paused = false;
    int Speed = 1;
    // The frame to run ahead to; cleared once `Played` reaches it.
    std::optional<std::uint32_t> SkipTo;
    Engine::Ref<GameSceneController> Controller;
    /// The flicks of the match played again, heard as a recording hears them (strict playing).
    std::unique_ptr<RecordState> Again;
};

ReplaySystem& ReplaySystem::Install(Engine::World& world) {
    if (auto* existing = world.GetSystem<ReplaySystem>()) return *existing;
    return static_cast<ReplaySystem&>(world.AddSystem(std::make_unique<ReplaySystem>(world)));
}

ReplaySystem* ReplaySystem::Find() {
    Engine::World* world = Engine::World::TryCurrent();
    return world ? world->GetSystem<ReplaySystem>() : nullptr;
}

ReplaySystem::ReplaySystem(Engine::World& world) : _world(world) {
    _sceneLoadedId = world.AddSceneLoaded([this](Engine::Scene& scene, Engine::LoadSceneMode mode) {
        // Scenes loaded in addition to the current one neither begin nor end a recording.
        if (mode == Engine::LoadSceneMode::Single) SceneLoaded(scene);
    });
    _startingId =
        GameSceneController::MatchStarting.Add([this](GameSceneController& c) { MatchStarting(c); });
    _decidedId = GameSceneController::MatchDecided.Add([this](GameSceneController& c) { MatchDecided(c); });
}

ReplaySystem::~ReplaySystem() {
    Unhook();
}

// The handlers hold `this`, so they must be off the controller's shared events before the system
// goes. Zeroed ids let the destructor call this again after `OnShutdown`.
void ReplaySystem::Unhook() {
    if (_startingId) GameSceneController::MatchStarting.Remove(_startingId);
    if (_decidedId) GameSceneController::MatchDecided.Remove(_decidedId);
    _startingId = _decidedId = 0;
}

void ReplaySystem::OnShutdown() {
    Stop();
    _rec.reset();
    Unhook();
}

// Digests the raw bytes of the file, so even a change of spacing gives another balance. A file
// that cannot be opened gives the digest of no bytes.
std::uint32_t ReplaySystem::CurrentBalanceDigest() {
    std::string path =
        Quarnix::Data::ConfigHelper::GetPath(Quarnix::Data::StorageType::StreamingAssets) + "/Game.json";
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Fnv1a(bytes);
}

std::string ReplaySystem::CurrentGameVersion() {
    return AppConfig::ClienVersion();
}

// The first reason found is the one returned. A replay stores inputs rather than positions, so
// another version or balance could turn the same inputs into another match.
std::string ReplaySystem::Unplayable(const ReplayRecord& r) {
    if (r.GameVersion != CurrentGameVersion())
        return "This replay was recorded by Zolt " + r.GameVersion + "; this is Zolt " +
               CurrentGameVersion() + ", which cannot play it the same.";
    if (r.BalanceDigest != CurrentBalanceDigest())
        return "This replay was recorded with other game balance data; it cannot be played the same.";
    auto mode = static_cast<Zolt::Enums::GameType>(r.Mode);
    using Zolt::Enums::GameType;
    if (mode != GameType::Single && mode != GameType::TwoPlayers && mode != GameType::Tournament &&
        mode != GameType::Penalty)
        return "This replay is of an online match, which cannot be played again on its own yet.";
    if (r.Pitch != 1 && r.Pitch != 2 && r.Pitch != 4 && r.Pitch != 8)
        return "This replay is damaged: it names no pitch.";
    return {};
}

std::string ReplaySystem::Uncountable(const ReplayRecord& r) {
    if (std::string why = Unplayable(r); !why.empty()) return why;
    auto mode = static_cast<Zolt::Enums::GameType>(r.Mode);
    using Zolt::Enums::GameType;
    if (mode != GameType::Single && mode != GameType::Penalty)
        return "Only matches against the computer count from a replay.";
    auto config = AppConfig::Game();
    if (!config) return "The game's balance is not loaded.";
    bool length = false;
    for (const Domain::Duration& d : config->TeamDuratioms)
        length = length || d.Minutes == r.Minutes;
    if (!length) return "This replay's match length is not one the game offers.";
    const std::vector<Domain::Team> teams = config->GetTeams();
    for (const TeamRecord* t : {&r.Home, &r.Away}) {
        bool known = false;
        // Name, power and time must all match one team: a known name with a changed rating is
        // refused.
        for (const Domain::Team& team : teams)
            known = known || (team.Name == t->Name && team.Power == t->Power && team.Time == t->Time);
        if (!known)
            return "This replay's team " + t->Name + " is not one of the game's teams as it rates them.";
        if (!config->TeamFormations.ContainsKey(t->Formation))
            return "This replay's formation " + t->Formation + " is not one the game offers.";
    }
    return {};
}

void ReplaySystem::SceneLoaded(Engine::Scene& scene) {
    _savedThisScene = false;
    bool match = scene.Name() == GameSceneController::UISceneName;
    if (_play) {
        // Other scenes may load before the match scene; the replay waits through them. Once its
        // match has loaded, the next single scene load means it was left.
        if (match && !_play->Loaded) {
            _world.RestartClockAt(_play->Record.LoadTime, _play->Record.LoadFrameSeconds);
            _play->Loaded = true;
            _play->LoadFrame = _world.GetTime().frameCount;
            return;
        }
        // The viewer left the replay's match.
        if (_play->Loaded) Stop();
        return;
    }
    // A recording whose match was not decided ends with its scene and is not saved.
    _rec.reset();
    if (!match) return;
    _rec = std::make_unique<RecordState>();
    _rec->LoadFrame = _world.GetTime().frameCount;
    _rec->LoadTime = _world.GetTime().time;
    _rec->LoadFrameSeconds = _world.GetTime().deltaTime;
}

void ReplaySystem::MatchStarting(GameSceneController& c) {
    Scripted::ScriptedStrategy::Recorder(c);
    if (_play) {
        if (!_play->Loaded || _play->Started) return;
        _play->Started = true;
        _play->Controller = &c;
        // The replay makes the person's flicks itself: keys, controller and pointer flick nothing.
        for (auto* keys : c.GetGameObject().GetComponentsInChildren<UI::Game::KeyAimComponent>(true))
            keys->SetEnabled(false);
        if (UI::Game::GameView* view = c.View.Get())
            if (PlayersController* players = view->Players.Get())
                for (const auto* team : {&players->_localPlayers, &players->_remotePlayers})
                    for (const auto& disc : *team)
                        if (disc) disc->SetTakesPointer(false);
        // Seeded at the same point as when recording, so numbers drawn before the match started do
        // not matter to either run.
        GameRandom::Seed(_play->Record.Seed);
        if (_play->Report.Strict) {
            _play->Again = std::make_unique<RecordState>();
            // Shares the replay's load frame, so the flicks heard again carry numbers that can be
            // compared with the recorded ones.
            _play->Again->LoadFrame = _play->LoadFrame;
            Listen(c, _play->Again.get());
        }
        return;
    }
    if (!_rec || _rec->Started) return;
    _rec->Started = true;
    // Draws one number and seeds the generator with it. The match then follows from a single value
    // that can be stored, whatever was drawn before.
    _rec->Seed = static_cast<std::uint32_t>(GameRandom::Generator()());
    GameRandom::Seed(_rec->Seed);
    _rec->Args = c.StartArgs;
    Listen(c, _rec.get());
}

// Compares the pointer without following it. A handler can outlive its recording, which
// `MatchDecided` takes away while the scene still stands, so the handlers must ask this before
// they touch `rec`.
bool ReplaySystem::Live(const RecordState* rec) const {
    return _rec.get() == rec || (_play && _play->Again.get() == rec);
}

void ReplaySystem::Listen(GameSceneController& c, RecordState* rec) {
    // Every flick, the computer's too, goes through the match's recorder.
    Scripted::MatchRecorder& recorder = Scripted::ScriptedStrategy::Recorder(c);
    Engine::Ref<GameSceneController> controller = &c;
    // The handlers belong to the scene's pieces, which go with the scene; the recording of a scene
    // lives until the next scene loads, so it outlives them.
    auto frame = [this, rec] {
        return static_cast<std::uint32_t>(_world.GetTime().frameCount - rec->LoadFrame);
    };
    if (UI::Game::GameView* view = c.View.Get())
        if (PlayersController* players = view->Players.Get()) {
            players->OnMoveCompleted.Add([this, rec, frame](const Domain::MoveData& m) {
                if (Live(rec)) rec->Person(frame(), Side::User, m);
            });
            players->OnMoveRemoteCompleted.Add([this, rec, frame](const Domain::MoveData& m) {
                if (Live(rec)) rec->Person(frame(), Side::Other, m);
            });
        }
    recorder.Counted.Add([this, rec, frame, controller](const Domain::MoveData& m) {
        if (!Live(rec)) return;
        GameSceneController* gc = controller.Get();
        // Goes by whose turn the model says it is, and by the other side when there is no model.
        // For a person's flick the side the pieces report is the one that stays.
        bool user = gc && gc->Model && gc->Model->Player() && gc->Model->Player()->IsTurn;
        rec->Counted(frame(), user ? Side::User : Side::Other, m);
    });
}

void ReplaySystem::MatchDecided(GameSceneController& c) {
    Scripted::MatchRecorder& recorder = Scripted::ScriptedStrategy::Recorder(c);
    recorder.Finish();
    std::string line = UI::Game::ResultLine(c, recorder);
    if (_play) {
        if (!_play->Started || _play->Done) return;
        // Only a strict replay has `Again`. The whole lists are compared, so a missing or extra
        // flick fails just as a changed one does.
        if (_play->Again && _play->Again->Flicks != _play->Record.Flicks) {
            Fail("The replay's flicks are not the ones its match makes again: it does not play the same "
                 "here.");
            return;
        }
        _play->Done = true;
        _world.SetFrameTimeSource(nullptr);
        if (_play->Report.Decided) _play->Report.Decided(line);
        return;
    }
    if (!_rec || !_rec->Started) return;
    // Taken out of the member, so later frames and flicks are no longer recorded and a second
    // decision finds nothing to save.
    std::unique_ptr<RecordState> rec = std::move(_rec);
    if (rec->Overflowed || rec->Frames.size() > MaxFrames) {
        Engine::LogStream::Warning("The match was too long to be kept as a replay");
        return;
    }
    ReplayRecord r;
    r.GameVersion = CurrentGameVersion();
    r.BalanceDigest = CurrentBalanceDigest();
    r.RecordedAt = static_cast<std::int64_t>(std::time(nullptr));
    // The player the game is signed in as, or was at its last sign-in while the server is away.
    if (auto model = AppModel::Instance(); model && !model->IsUserLogOut() && model->Player)
        r.Player = model->Player->Id;
    r.Mode = static_cast<int>(rec->Args.GameType);
    auto* scripted = dynamic_cast<const Scripted::ScriptedStrategy*>(c.Strategy.get());
    r.Autoplay = scripted && scripted->Autoplay();
    r.Level = rec->Args.Level ? static_cast<int>(*rec->Args.Level) : 0;
    // Stored one higher so that 0 can mean no level: level 2 is kept as 3, and `Play` takes the 1
    // off again.
    if (auto level = scripted ? scripted->AutoplayLevel() : std::nullopt)
        r.AutoplayLevel = static_cast<int>(*level) + 1;
    r.Seed = rec->Seed;
    r.Minutes = rec->Args.Duration.Minutes;
    // A match started without a pitch is stored as 1, one of the values `Unplayable` accepts.
    r.Pitch = rec->Args.PhisicsType ? static_cast<int>(*rec->Args.PhisicsType) : 1;
    r.Home = TeamOf(rec->Args.LocalTeam);
    r.Away = TeamOf(rec->Args.OpponentTeam);
    r.LoadTime = rec->LoadTime;
    r.LoadFrameSeconds = rec->LoadFrameSeconds;
    r.Frames = std::move(rec->Frames);
    r.Flicks = std::move(rec->Flicks);
    if (c.Model) {
        r.HomeGoals = c.Model->Score.FirstTeam;
        r.AwayGoals = c.Model->Score.SecondTeam;
    }
    r.ResultLine = line;
    std::optional<std::filesystem::path> file;
    if (_saving) {
        file = ReplayStore::Save(r);
        // A match against the computer counts once the server has played it again.
        if (auto* outbox = _world.GetSystem<ReplayOutbox>()) outbox->Keep(r);
    }
    // A failed save leaves the earlier file in `_lastSaved`; `_savedThisScene` tells whether that
    // file belongs to this match.
    if (file) _lastSaved = file;
    _savedThisScene = file.has_value();
    if (Recorded) Recorded(r, file);
}

void ReplaySystem::Play(ReplayRecord record, Playback report) {
    // Checked before `Stop`, so a refused record leaves a replay that is already playing as it
    // was.
    if (std::string why = Unplayable(record); !why.empty()) {
        if (report.Failed) report.Failed(why);
        return;
    }
    // Puts the modes' own strategies back before they are read below. Otherwise starting one
    // replay over another would keep the first one's wrappers as the modes to restore.
    Stop();
    _rec.reset();
    _play = std::make_unique<PlayState>();
    _play->Record = std::move(record);
    _play->Report = std::move(report);
    // The modes' own strategies with the replay's layers over them; put back when it stops.
    _play->Modes = UI::Game::Strategy::StrategyRegistry::Current();
    auto run = std::make_shared<Scripted::ScriptedRun>();
    run->Autoplay = _play->Record.Autoplay;
    if (_play->Record.AutoplayLevel > 0)
        run->AutoplayLevel = static_cast<UI::Game::ComputerLevel>(_play->Record.AutoplayLevel - 1);
    Scripted::InstallScriptedStrategies(run);
    // Wraps the makers current at this moment, so it must follow the scripted install to lie over
    // it.
    ReplayStrategy::Install();
    _world.SetFrameTimeSource([this](float given) { return FrameTime(given); });
    Quarnix::UI::UIManager::Load<GameSceneController>({ArgsOf(_play->Record)});
}

void ReplaySystem::Stop() {
    if (!_play) return;
    // Copied out first, because the reset destroys the state that holds them.
    auto modes = _play->Modes;
    _play.reset();
    _world.SetFrameTimeSource(nullptr);
    if (modes.Game)
        UI::Game::Strategy::StrategyRegistry::Install(modes.Game, modes.Penalty, modes.PlainPenalty);
}

const ReplayRecord* ReplaySystem::Current() const {
    return _play ? &_play->Record : nullptr;
}

std::size_t ReplaySystem::FramesPlayed() const {
    return _play ? _play->Played : 0;
}

float ReplaySystem::SecondsPlayed() const {
    return _play ? _play->Seconds : 0;
}

std::size_t ReplaySystem::FramesInAll() const {
    return _play ? _play->Record.Frames.size() : 0;
}

void ReplaySystem::SetPaused(bool paused) {
    if (_play) _play->Paused = paused;
}

bool ReplaySystem::Paused() const {
    return _play && _play->Paused;
}

void ReplaySystem::SetSpeed(int framesPerShownFrame) {
    if (_play) _play->Speed = std::clamp(framesPerShownFrame, 1, 2);
}

int ReplaySystem::Speed() const {
    return _play ? _play->Speed : 1;
}

// Takes the first flick after the current frame, whoever made it, and relies on the list being in
// frame order. With no flick left it does nothing.
void ReplaySystem::SkipToNextMove() {
    if (!_play) return;
    for (const FlickRecord& f : _play->Record.Flicks)
        if (f.Frame > _play->Played) {
            _play->SkipTo = f.Frame;
            return;
        }
}

int ReplaySystem::FramesThisTick() const {
    if (!_play || !_play->Loaded || _play->Done) return 1;
    // Asked before the pause, so a skip also runs while paused and the pause holds again at its
    // end. At most 240 frames go at once: from frame 120 to 500 is 380, so 240 are stepped first
    // and 140 in the next tick.
    if (_play->SkipTo)
        return static_cast<int>(std::clamp<std::size_t>(*_play->SkipTo - _play->Played, 1, 240));
    return _play->Paused ? 0 : _play->Speed;
}

float ReplaySystem::FrameTime(float given) {
    if (!_play || !_play->Loaded || _play->Done) return given;
    _play->Consumed = false;
    if (_play->Paused && !_play->SkipTo) return 0;
    if (_play->Played >= _play->Record.Frames.size()) return given;
    _play->Consumed = true;
    // With 41 frames played this hands out index 41 and makes `Played` 42, the frame number
    // `InjectFlicks` then looks for.
    float dt = _play->Record.Frames[_play->Played++];
    _play->Seconds += dt;
    // Cleared in the frame of the flick itself, so a paused replay comes to rest with that flick
    // already made.
    if (_play->SkipTo && _play->Played >= *_play->SkipTo) _play->SkipTo.reset();
    return dt;
}

void ReplaySystem::OnInput() {
    // The load frame is left out, as its duration is kept apart in `LoadFrameSeconds`. Frames
    // before the match starts are recorded too, because the numbering runs from the load.
    if (_rec && _world.GetTime().frameCount > _rec->LoadFrame) {
        if (_rec->Frames.size() < MaxFrames)
            _rec->Frames.push_back(_world.GetTime().deltaTime);
        else
            _rec->Overflowed = true;
    }
    if (!_play || !_play->Loaded || _play->Done) return;
    if (_play->Consumed) {
        // `FrameTime` must have run earlier in the same frame for `Consumed` and `Played` to
        // describe it.
        InjectFlicks();
    } else if (!_play->Paused && _play->Played >= _play->Record.Frames.size()) {
        Fail("The replay ended before its match did: it does not play the same here.");
    }
}

void ReplaySystem::InjectFlicks() {
    GameSceneController* c = _play->Controller.Get();
    UI::Game::GameView* view = c ? c->View.Get() : nullptr;
    PlayersController* players = view ? view->Players.Get() : nullptr;
    for (const FlickRecord& f : _play->Record.Flicks) {
        // The computer's flicks are skipped, since it chooses them again from the same seed;
        // making them here would flick twice.
        if (f.Frame != _play->Played || f.By != FlickedBy::Person) continue;
        if (!players) {
            Fail("The replay's match has no pieces to flick.");
            return;
        }
        const auto& team = f.From == Side::User ? players->_localPlayers : players->_remotePlayers;
        UI::Game::Components::PlayerComponent* disc = nullptr;
        for (const auto& p : team)
            if (p && p->Index() == f.Disc) disc = p.Get();
        // No disc of the team has the recorded index: the flick is taken as the side's penalty
        // player's.
        if (!disc)
            disc = f.From == Side::User ? players->LocalPenaltyPlayer() : players->RemotePenaltyPlayer();
        if (!disc) {
            Fail("The replay flicks a disc its match does not have.");
            return;
        }
        // A person flicks a disc of the side whose turn it is, no harder than a drag can.
        if (!disc->CanShoot()) {
            Fail("The replay flicks a disc out of its turn: it does not play the same here.");
            return;
        }
        if (!disc->CouldRelease({f.X, f.Y, f.Z})) {
            Fail("The replay flicks a disc harder than a drag can: it does not play the same here.");
            return;
        }
        disc->Flick({f.X, f.Y, f.Z});
        // A flick can set off handlers that stop the replay, and the list this loop walks goes
        // with it.
        if (!_play) return;
    }
}

void ReplaySystem::Fail(const std::string& error) {
    if (!_play || _play->Done) return;
    // Set before the report, so the replay reports one ending only: later failures and a late
    // decision return early.
    _play->Done = true;
    _world.SetFrameTimeSource(nullptr);
    if (_play->Report.Failed) _play->Report.Failed(error);
}

} // namespace Zolt::Replay
