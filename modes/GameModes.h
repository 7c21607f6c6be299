#pragma once

#include "app/GameType.h"
#include "match/scene/IGameStrategy.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zolt::UI::Game::Strategy {

/// Where the configuration scene's Start button leads.
enum class ConfigurationStart { Match, Bracket, OpponentSearch };

/// One game mode in one place: its names, the strategies that play it and what the screens and the
/// scripted runs need to know of it. The factory, the menu's configuration scene, the command line
/// and the scripted layer read these records; a new mode is a record in GameModes.cpp, its
/// commands (a strategy in GameStrategies.h) and its texts.
struct GameMode {
    Enums::GameType Type = Enums::GameType::Single;
    /// The value of `--game-type` ("TwoPlayers"): the enumeration's member name.
    std::string_view Name;
    /// The word of `--match` and of the result line's "mode" ("two").
    std::string_view MatchWord;
    std::unique_ptr<IGameStrategy> (*MakeStrategy)() = nullptr;
    /// The shoot-out that settles a level match of this mode.
    std::unique_ptr<IGameStrategy> (*MakeShootOutStrategy)() = nullptr;

    /// `--screen config --game-type` opens the configuration scene for it.
    bool Configurable = false;
    /// `--match` starts it (an online match through the menu's sign-in and search).
    bool StartsFromCommandLine = false;
    /// The configuration scene shows the second side...
    bool SecondSide = false;
    /// ...played by a second person on the device ("PLAYER 2") rather than the computer ("AI")...
    bool SecondSideIsAPerson = false;
    /// ...on the last team of the list, so that the two sides start on different teams.
    bool SecondSideStartsOnTheLastTeam = false;
    /// The formation selectors are shown.
    bool Formations = true;
    /// The match's length is fixed at this entry of the durations (its arrows hidden).
    std::optional<int> FixedDurationIndex;
    /// The configuration scene shows the match's length (a shoot-out has no clock).
    bool ShowsDuration = true;
    ConfigurationStart Start = ConfigurationStart::Match;
    /// The turns go over the relay: the user's turn is the online turn command.
    bool OnlineTurns = false;
    /// Shown as an online match (room, player and opponent in the result line), the computer
    /// fallback included.
    bool LooksOnline = false;
};

/// Every mode, in the enumeration's order.
const std::vector<GameMode>& GameModes();
/// The record of `type`; a value that names no mode gives the single-player record.
const GameMode& ModeOf(Enums::GameType type);
/// The record whose `Name` (`--game-type`) or `MatchWord` (`--match`) is `word`, or nullptr.
const GameMode* ModeNamed(std::string_view name);
const GameMode* ModeOfMatchWord(std::string_view word);
/// The `field` (`&GameMode::Name` or `&GameMode::MatchWord`) of the records `include` accepts, as
/// "a, b or c": for the lines that say what a flag takes.
std::string ModeList(std::string_view GameMode::*field, bool (*include)(const GameMode&));

} // namespace Zolt::UI::Game::Strategy
