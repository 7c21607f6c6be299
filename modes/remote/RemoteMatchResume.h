#pragma once

#include "app/GameInfo.h"
#include "app/GameTeam.h"
#include "app/PhysicsType.h"
#include "engine/Math.h"
#include "match/MatchResult.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Zolt::UI::Game {
class GameSceneController;
}

namespace Zolt::UI::Game::Strategy::Commands::Remote {

/// The online match under way on this device, kept in the data folder (`online-match.json`) from
/// its start to its end, so that a game that was killed and started again goes back into it while
/// its seat on the relay lives: the room and this device's place in it (its actor number), the
/// agreed start, who plays whom with which teams on which pitch, and how the match stood when the
/// last turn began (score, moves since the last goal, whose turn it was, every piece's place in
/// this device's view).
/// Written durably (a crash keeps the last whole file); removed when the match ends.
struct RemoteMatchResume {
    static constexpr const char* FileName = "online-match.json";
    static constexpr int Version = 1;

    std::string Room;
    int Actor = 0;
    double StartTime = 0;
    std::string PlayerId;
    Domain::GameInfo Game;
    GameTeam LocalTeam;
    GameTeam OpponentTeam;
    int Minutes = 5;
    Enums::PhysicsType Pitch = Enums::PhysicsType::Regular;
    Domain::MatchResult::Score Score{0, 0, true};
    int MovesSinceGoal = 0;
    int Fouls = 0;
    /// The room's turn number when the last turn began, and whose turn this device made it (after
    /// a goal the kick-off rule may give it to the player the room did not name).
    int Turn = 0;
    std::string CurrentPlayer;
    /// This device's discs, then the other side's, then the ball (empty: the kick-off's places).
    std::vector<Engine::Vector3> Pieces;

    /// The file of the data folder `folder`.
    static std::filesystem::path PathIn(const std::filesystem::path& folder);
    /// The match kept in the persistent data folder; none when there is none or it cannot be read
    /// (a damaged file is removed and logged).
    static std::optional<RemoteMatchResume> Load();
    /// Keeps it in the persistent data folder (flushed to the disk); false, logged, when it cannot.
    bool Save() const;
    /// The match is over (or cannot be resumed): nothing to go back into.
    static void Remove();

    /// The record of `controller`'s online match as it stands now; `Room`, `Actor` and `StartTime`
    /// from the net controller.
    static std::optional<RemoteMatchResume> Of(const GameSceneController& controller);
    /// Keeps `controller`'s match as it stands now, at the start of a turn (nothing after the
    /// whistle: a shoot-out is not
    /// resumed, and a game started again during one loses it by its absence).
    static void Keep(const GameSceneController& controller);
    /// Keeps the new score (and moves since the goal) of the kept match; the pieces stay as at
    /// the last hand-over.
    static void KeepScore(const GameSceneController& controller);
    /// Goes back into the match: the game scene, set up from this record, rejoins the room.
    void LoadMatch() const;
    /// The match's pieces where the record has them (nothing when it has none, or not all).
    void PlacePieces(GameSceneController& controller) const;

    std::string ToJson() const;
    static std::optional<RemoteMatchResume> FromJson(const std::string& text);
};

} // namespace Zolt::UI::Game::Strategy::Commands::Remote
