#pragma once

#include "app/GameType.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zolt {

/// What the command line of `zolt` asks for.
struct CommandLine {
    bool Headless = false;
    std::optional<long> Frames;    // quit after this many frames
    std::optional<double> FixedDt; // fixed frame duration in seconds
    std::string DataDir;           // persistent data folder
    std::string SettingsFile;      // deployment settings
    std::optional<unsigned> Seed;  // repeatable randomness
    std::string Screenshot;        // PNG written on exit
    // Straight into a match.
    std::string Match;       // single | two | tournament | penalty | remote
    std::string AccountName; // --account NAME:PASSWORD: signs in without the pop-up
    std::string AccountPassword;
    std::string Home;
    std::string Away;
    std::string HomeFormation = "1-2-2";
    std::string AwayFormation = "1-2-2";
    int Minutes = 3;
    bool MinutesGiven = false;      // --minutes was given: an online match otherwise keeps its mode's length
    std::string Pitch;              // Regular | Mud | Sand | Neon (empty: random)
    bool Autoplay = false;          // the computer also plays the user's side
    std::string Difficulty;         // easy | normal | hard: the computer opponent (empty: the settings')
    std::string AutoplayDifficulty; // the level the computer plays the user's side at under --autoplay
    bool ExitAtEnd = false;         // print the result line and quit when the match ends
    double CutAt = -1;              // online: the relay connection goes down this many seconds into the match
    double CutFor = 0;              // ... and stays down this long
    bool CreateCode = false;        // online: a private room for a friend, its code printed
    std::string JoinCode;           // online: the friend's private room under this code
    bool Rematch = false;           // online: after the match, offer a rematch and play it
    bool NoAdverts = false;         // never show the house adverts
    bool Hints = false;             // offer the first match's hints in a scripted or headless run too
    std::string Replay;             // a saved replay to play
    // Developer aids, marked on the ready state of start-up.
    bool DebugPanel = false;
    bool Fps = false;
    bool Memory = false;
    // Straight to a screen.
    std::string Screen;   // menu | config | setting
    std::string GameType; // of the configuration: Single | TwoPlayers | Tournament | Remote | Penalty

    /// Parses argv. Returns an exit code when the program should stop at once: 0 after the help,
    /// 2 after one line on stderr that names a bad flag, its value and what it takes.
    std::optional<int> Parse(int argc, char** argv);

    /// The flags as typed, before they are checked.
    struct Given {
        std::string Frames, FixedDt, Seed, Minutes, DataDir, Screenshot, Match, Home, Away, HomeFormation,
            AwayFormation, Pitch, Account, CutAt, CutFor, Replay, Difficulty, AutoplayDifficulty, JoinCode;
        /// The flags that were on the command line, by name ("--minutes").
        std::vector<std::string> Present;
        bool Has(const std::string& flag) const;
    };
    /// Checks the typed flags and takes them over; the complaint when one is bad.
    std::optional<std::string> Take(const Given& given);
};

/// A game type the configuration screen can be opened for, by name ("TwoPlayers"), or nothing.
std::optional<Enums::GameType> ParseScreenGameType(const std::string& name);
/// Goes to the screen the command line names once start-up reaches the menu.
void StartScreenFromCommandLine(const CommandLine& cli);
/// Marks the ready state of start-up with the developer aids the command line asks for.
void DeclareDiagnostics(const CommandLine& cli);
/// Signs in with the command line's account instead of the sign-in pop-up.
void UseAccountFromCommandLine(const CommandLine& cli);
/// Plays the command line's replay once the menu is reached: its result line goes to `finished`,
/// a replay that cannot be played to `failed` as one line.
void StartReplayFromCommandLine(const CommandLine& cli, std::function<void(const std::string&)> finished,
                                std::function<void(const std::string&)> failed);
/// Seeds the one generator of the match's random choices.
void SeedGame(unsigned seed);
/// Goes into the match the command line names once the menu is reached; `finished` gets the
/// result line.
/// A cup's matches each print their line through `matchLine`; `finished` then gets the cup's line.
void StartMatchFromCommandLine(const CommandLine& cli, std::function<void(const std::string&)> finished,
                               std::function<void(const std::string&)> matchLine = nullptr);

} // namespace Zolt
