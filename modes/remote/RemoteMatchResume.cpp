/*
 * Turns a running online match into a JSON record, keeps it in one file and builds the match up
 * again from it. `Keep` writes a full snapshot through `Of` and `Save`, while `KeepScore` loads
 * the existing record and changes just its score fields. On the way back, `Load` reads and checks
 * the file, `LoadMatch` opens the scene from it and `PlacePieces` puts the pieces where they
 * stood. Both writers do nothing unless the scene has a match timer whose clock is still running.
 */
#include "modes/remote/RemoteMatchResume.h"

#include "app/AppModel.h"
#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"
#include "data/AtomicFile.h"
#include "data/JSonSerializer.h"
#include "engine/Application.h"
#include "match/PlayersController.h"
#include "match/scene/GameSceneController.h"
#include "modes/remote/RemoteMatchTimerCommand.h"
#include "net/NetController.h"
#include "ui/UIManager.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <system_error>

namespace Zolt::UI::Game::Strategy::Commands::Remote {

using Json = nlohmann::json;
using Quarnix::Core::MonoLog;
using Quarnix::Data::AtomicFile;
using Quarnix::Data::Serialization::JSonSerializer;

namespace {

/// Every piece of the match in the record's order: this device's discs, the other side's, the ball.
std::vector<Components::GameComponent*> PiecesOf(const GameSceneController& c) {
    // The record stores places without names, so this order alone ties a place to its piece;
    // saving and placing must both go through here. Empty references are skipped, which shortens
    // the list, and without a view or players it is empty.
    std::vector<Components::GameComponent*> pieces;
    const GameView* view = c.View.Get();
    const PlayersController* players = view ? view->Players.Get() : nullptr;
    if (!players) return pieces;
    for (const auto* side : {&players->_localPlayers, &players->_remotePlayers})
        for (const auto& disc : *side)
            if (auto* p = disc.Get()) pieces.push_back(p);
    if (auto* ball = players->Ball()) pieces.push_back(ball);
    return pieces;
}

// Reads a value that is itself JSON text inside a string, as `ToJson` writes the game and the
// teams. Failures are thrown, so that `FromJson` handles them together with missing keys and wrong
// types.
template <class T> T Parsed(const Json& j, const char* key) {
    auto parsed = JSonSerializer::Deserialize<T>(j.at(key).get<std::string>());
    if (!parsed) throw std::runtime_error(std::string("unreadable ") + key);
    return *parsed;
}

} // namespace

std::filesystem::path RemoteMatchResume::PathIn(const std::filesystem::path& folder) {
    return folder / FileName;
}

std::string RemoteMatchResume::ToJson() const {
    Json pieces = Json::array();
    for (const auto& p : Pieces)
        pieces.push_back({p.x, p.y, p.z});
    // The keys and the nesting must match `FromJson`; a change to either that old files would not
    // survive needs a new `Version`. A score of 2 to 1 is written as [2,1], and a piece as
    // [x,y,z].
    return Json{{"version", Version},
                {"room", Room},
                {"actor", Actor},
                {"start", StartTime},
                {"player", PlayerId},
                {"game", JSonSerializer::Serialize(Game)},
                {"local", JSonSerializer::Serialize(LocalTeam)},
                {"opponent", JSonSerializer::Serialize(OpponentTeam)},
                {"minutes", Minutes},
                {"pitch", static_cast<int>(Pitch)},
                {"score", {Score.FirstTeam, Score.SecondTeam}},
                {"movesSinceGoal", MovesSinceGoal},
                {"fouls", Fouls},
                {"turn", Turn},
                {"current", CurrentPlayer},
                {"pieces", pieces}}
        .dump();
}

std::optional<RemoteMatchResume> RemoteMatchResume::FromJson(const std::string& text) {
    try {
        Json j = Json::parse(text);
        // Checked before the other fields, so that a file of another layout is turned down without
        // being read by this one's rules.
        if (j.at("version").get<int>() != Version) return std::nullopt;
        RemoteMatchResume r;
        r.Room = j.at("room").get<std::string>();
        r.Actor = j.at("actor").get<int>();
        r.StartTime = j.at("start").get<double>();
        r.PlayerId = j.at("player").get<std::string>();
        r.Game = Parsed<Domain::GameInfo>(j, "game");
        r.LocalTeam = Parsed<GameTeam>(j, "local");
        r.OpponentTeam = Parsed<GameTeam>(j, "opponent");
        r.Minutes = j.at("minutes").get<int>();
        r.Pitch = static_cast<Enums::PhysicsType>(j.at("pitch").get<int>());
        // Only the two goal counts are stored; the third member is set to true for every record
        // read.
        r.Score = {j.at("score").at(0).get<int>(), j.at("score").at(1).get<int>(), true};
        r.MovesSinceGoal = j.at("movesSinceGoal").get<int>();
        r.Fouls = j.at("fouls").get<int>();
        r.Turn = j.at("turn").get<int>();
        r.CurrentPlayer = j.at("current").get<std::string>();
        for (const auto& p : j.at("pieces"))
            r.Pieces.push_back({p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()});
        // A file can parse and still lead nowhere: with actor 0, for instance, there is no seat to
        // return to. Such a record counts as damaged.
        if (r.Room.empty() || r.Actor <= 0 || r.PlayerId.empty() || !r.Game.Opponent) return std::nullopt;
        return r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<RemoteMatchResume> RemoteMatchResume::Load() {
    const auto path = PathIn(Engine::Application::PersistentDataPath());
    // With an error code the check does not throw; a path that cannot be examined is treated like
    // a missing file.
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return std::nullopt;
    std::string text;
    try {
        text = AtomicFile::ReadAllText(path);
    } catch (const std::exception& e) {
        MonoLog::Log(MonoLogChannel::Error, "The online match under way cannot be read", e);
        // A failed read leaves the file where it is, so a later start can try again; only text
        // that was read but not accepted is removed below.
        return std::nullopt;
    }
    auto record = FromJson(text);
    if (!record) {
        MonoLog::LogWarning(MonoLogChannel::Debug,
                            "The kept online match is damaged or of another version: dropped");
        Remove();
    }
    return record;
}

bool RemoteMatchResume::Save() const {
    try {
        // `ToJson` runs inside the try as well, since building the JSON text can throw, for
        // example on a string that is not valid UTF-8.
        AtomicFile::WriteAllText(PathIn(Engine::Application::PersistentDataPath()), ToJson());
        return true;
    } catch (const std::exception& e) {
        MonoLog::Log(MonoLogChannel::Error, "The online match under way cannot be kept", e);
        return false;
    }
}

void RemoteMatchResume::Remove() {
    // A file that is already gone is no error here, so this can be called whether or not a match
    // was kept.
    std::error_code ignored;
    std::filesystem::remove(PathIn(Engine::Application::PersistentDataPath()), ignored);
}

std::optional<RemoteMatchResume> RemoteMatchResume::Of(const GameSceneController& c) {
    const auto& model = c.Model;
    // Everything dereferenced below is tested here; without a model, game, local player or net
    // controller there is no record, and `Keep` then leaves the earlier file untouched.
    if (!model || !model->Game || !model->Player() || !model->Player()->Info) return std::nullopt;
    Net::NetController* net = Net::NetController::Exists() ? Net::NetController::Instance() : nullptr;
    if (!net) return std::nullopt;
    RemoteMatchResume r;
    r.Room = model->Game->Id;
    r.Actor = net->Client().LocalActorNumber();
    r.StartTime = net->GetStartGameTime();
    r.PlayerId = model->Player()->Info->Id;
    r.Game = *model->Game;
    r.LocalTeam = model->LocalTeam;
    r.OpponentTeam = model->OponentTeam;
    r.Minutes = model->Duration.Minutes;
    r.Pitch = c.StartArgs.PhisicsType.value_or(Enums::PhysicsType::Regular);
    r.Score = model->Score;
    r.MovesSinceGoal = model->RaoundWithOutGoal;
    r.Fouls = model->Fouls;
    r.Turn = net->TurnNumber();
    // Taken from the model's turn flags rather than from the room. If no side has the turn, the
    // name stays empty.
    for (const auto& side : model->Players)
        if (side && side->IsTurn && side->Info) r.CurrentPlayer = side->Info->Id;
    for (const auto* piece : PiecesOf(c))
        r.Pieces.push_back(piece->GetTransform().Position());
    return r;
}

namespace {
// Without a timer in the scene the answer is no, so nothing is written before the timer exists or
// after its clock has run out.
bool StillKept() {
    auto* timer = Engine::FindObjectOfType<Game::Commands::RemoteMatchTimerCommand>();
    return timer && !timer->ClockOver();
}
} // namespace

void RemoteMatchResume::Keep(const GameSceneController& c) {
    if (!StillKept()) return;
    if (auto record = Of(c)) record->Save();
}

void RemoteMatchResume::KeepScore(const GameSceneController& c) {
    if (!StillKept() || !c.Model) return;
    // Starts from the kept record, not from `Of`, because pieces may still be moving when a goal
    // counts. If the record was made at turn 7 with 1 to 0, a goal makes it 2 to 0 while turn 7,
    // its player and its places stay together. With no record, none is created.
    auto record = Load();
    if (!record) return;
    record->Score = c.Model->Score;
    record->MovesSinceGoal = c.Model->RaoundWithOutGoal;
    record->Fouls = c.Model->Fouls;
    record->Save();
}

void RemoteMatchResume::PlacePieces(GameSceneController& c) const {
    auto pieces = PiecesOf(c);
    // Places are matched by index, so one piece too few would shift all those after it; with 10
    // places for 11 pieces nothing is moved at all.
    if (Pieces.size() != pieces.size()) return;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        pieces[i]->GetTransform().SetPosition(Pieces[i]);
        // Stops the piece as well, so that it does not drift away from the place just restored.
        if (auto* body = pieces[i]->GetBody()) body->SetVelocity({});
    }
}

void RemoteMatchResume::LoadMatch() const {
    auto model = AppModel::Instance();
    // The arguments below carry teams, duration, pitch and type but not the game, so the game goes
    // into the app model before the scene is loaded.
    model->Game = std::make_shared<Domain::GameInfo>(Game);
    model->SetChanged();
    GameSceneController::InitArgs args(LocalTeam, OpponentTeam, Domain::Duration(Minutes),
                                       Enums::GameType::Remote);
    args.PhisicsType = Pitch;
    // Marks the scene as one to go back into. Score, turn and pieces are not passed along here;
    // they remain in the record.
    args.Resume = true;
    Quarnix::UI::UIManager::Load<GameSceneController>({args});
}

} // namespace Zolt::UI::Game::Strategy::Commands::Remote
