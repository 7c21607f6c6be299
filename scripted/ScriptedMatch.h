#pragma once

#include "app/GameType.h"
#include "app/PhysicsType.h"
#include "match/scene/ComputerLevel.h"

#include <functional>
#include <optional>
#include <string>

namespace Zolt::UI::Game {

class GameSceneController;
namespace Scripted {
class MatchRecorder;
}

/// A match started from the command line instead of the menu.
struct ScriptedMatchOptions {
    Enums::GameType Mode = Enums::GameType::Single;
    std::string Home;
    std::string Away;
    std::string HomeFormation = "1-2-2";
    std::string AwayFormation = "1-2-2";
    int Minutes = 3;
    std::optional<Enums::PhysicsType> Pitch;
    bool Autoplay = false;
    /// The computer opponent's level (unset: the settings') and the level of the computer playing
    /// the user's side (unset: as a person would).
    std::optional<ComputerLevel> Level;
    std::optional<ComputerLevel> AutoplayLevel;
    /// A cup hears of every match's result line here; `finished` then gets the cup's closing line.
    std::function<void(const std::string&)> MatchLine;
    /// Runs once the menu is reached; the match starts when it calls `start` (the sign-in of
    /// `--account` before a match against the computer).
    std::function<void(std::function<void()> start)> BeforeStart;
};

/// The match's result line: {"mode":…,"home":…,"away":…,"score":[H,A],"regular":[H,A],
/// "shootout":…,"kicks":N,"winner":…,"moves":N,"goals":N,"fouls":N,"fingerprint":…,"gameSeconds":S,"pitch":…}.
/// "regular" is the score at full time, "kicks" the shoot-out kicks taken, "fingerprint" a digest of
/// every flick (the same match, the same fingerprint).
std::string ResultLine(const GameSceneController& controller, const Scripted::MatchRecorder& recorder);

/// Lays the scripted run over the modes' strategies, goes into the match as soon as the menu is
/// reached (once), and calls `finished` with the result line when the match has its result. A
/// tournament goes to a new cup's bracket instead and plays it through: `finished` gets the cup's
/// closing line once the bracket shows the finished cup.
void StartScriptedMatch(const ScriptedMatchOptions& options,
                        std::function<void(const std::string&)> finished);

} // namespace Zolt::UI::Game
