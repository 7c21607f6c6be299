// The checks of the command line's values: each bad value gets one line that names the flag, the
// value and what the flag takes.
#include "game/CommandLine.h"

#include "app/AppConfig.h"
#include "app/TeamNames.h"
#include "match/scene/ComputerLevel.h"
#include "modes/GameModes.h"
#include "net/wire/RoomCode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <tuple>

namespace Zolt {

namespace {

// Keeps an empty value visible in a complaint: --minutes "": expected a whole number, and so on.
std::string Shown(const std::string& value) {
    return value.empty() ? "\"\"" : value;
}

// Reads the whole text as one number between min and max, both included. With 1 and 90, "45" gives
// 45, while "0", "91", "45m" and the empty text give nothing.
template <class T> std::optional<T> WholeNumber(const std::string& text, T min, T max) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no spaces and takes no plus sign, so " 45" and "+45" fail with an error. It
    // stops quietly at the first foreign character, which is why `end` must be the end of the
    // text. A number too large for T comes back as an error, not as a wrapped value.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

/// A finite decimal number written out in full (no "nan", no "inf", nothing after it).
std::optional<double> Number(const std::string& text) {
    // strtod would skip leading spaces, so they are refused before it is called.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // "2.5s" leaves `end` before the "s" and is refused. "1e999" overflows to infinity and falls
    // to isfinite, as do "inf" and "nan".
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Joins the names from the game config, the same table Take looks the formation up in, so the
// complaint lists exactly what would be accepted.
std::string Formations() {
    std::string list;
    for (const auto& name : AppConfig::Game()->TeamFormations.Keys())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

} // namespace

// Compares the full name with its dashes. Take skips a value whose flag is not in Present, so
// whoever fills a Given must fill that list too.
bool CommandLine::Given::Has(const std::string& flag) const {
    return std::find(Present.begin(), Present.end(), flag) != Present.end();
}

// Stops at the first complaint, so the order of the blocks decides which one the user sees. Single
// values come first, then what a replay rules out, then the match flags, and last the rules
// between flags. Fields stored before a complaint keep their new values.
std::optional<std::string> CommandLine::Take(const Given& given) {
    if (given.Has("--frames")) {
        auto n = WholeNumber<long>(given.Frames, 1, std::numeric_limits<long>::max());
        if (!n) return "--frames " + Shown(given.Frames) + ": expected a whole number of frames, at least 1";
        Frames = *n;
    }
    if (given.Has("--fixed-dt")) {
        auto dt = Number(given.FixedDt);
        // The empty result is tested first, since reading *dt without a value is not allowed. 0 is
        // refused and 1 is still accepted.
        if (!dt || *dt <= 0 || *dt > 1)
            return "--fixed-dt " + Shown(given.FixedDt) +
                   ": expected a frame duration in seconds, more than 0 and at most 1";
        FixedDt = *dt;
    }
    if (given.Has("--seed")) {
        // Read into a wider type than Seed and limited to the range of unsigned, so 4294967296 is
        // refused by the limit and the cast below loses nothing.
        auto seed = WholeNumber<unsigned long long>(given.Seed, 0, std::numeric_limits<unsigned>::max());
        if (!seed) return "--seed " + Shown(given.Seed) + ": expected a whole number from 0 to 4294967295";
        Seed = static_cast<unsigned>(*seed);
    }
    if (given.Has("--data-dir")) {
        if (given.DataDir.empty()) return "--data-dir \"\": the folder name is empty";
        DataDir = given.DataDir;
    }
    if (given.Has("--screenshot")) {
        namespace fs = std::filesystem;
        if (given.Screenshot.empty()) return "--screenshot \"\": the file name is empty";
        fs::path file(given.Screenshot);
        // "shot.png" has no parent path, so the current folder is checked for it; "out/shot.png"
        // checks "out".
        fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        std::error_code ec;
        // With the error code the calls do not throw: a path that cannot be looked up simply
        // counts as no folder. "out/" has no file name and is refused here whether or not "out"
        // exists.
        if (fs::is_directory(file, ec) || !file.has_filename())
            return "--screenshot " + given.Screenshot + ": that is a folder, not a file name";
        // The picture is written on exit, so a missing folder is reported now and not after the
        // whole run. The file itself need not exist.
        if (!fs::is_directory(folder, ec))
            return "--screenshot " + given.Screenshot + ": there is no folder " + folder.string();
        Screenshot = given.Screenshot;
    }

    if (given.Has("--account")) {
        // The first colon splits the text, so "ann:a:b" is the name "ann" with the password "a:b".
        // A password may hold colons and a name may not. Either part being empty is refused.
        auto colon = given.Account.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == given.Account.size())
            return "--account: expected NAME:PASSWORD";
        AccountName = given.Account.substr(0, colon);
        AccountPassword = given.Account.substr(colon + 1);
    }

    // One pass for each flag: its name, the typed text and the member that receives it.
    for (auto [flag, value, into] :
         {std::tuple{"--difficulty", &given.Difficulty, &Difficulty},
          std::tuple{"--autoplay-difficulty", &given.AutoplayDifficulty, &AutoplayDifficulty}}) {
        if (!given.Has(flag)) continue;
        // The parsed level is used only as a test. The word is what gets stored, and
        // StartMatchFromCommandLine parses it again.
        if (!UI::Game::ParseComputerLevel(*value))
            return std::string(flag) + " " + Shown(*value) + ": expected easy, normal or hard";
        *into = *value;
    }
    if (given.Has("--autoplay-difficulty") && !given.Has("--autoplay"))
        return "--autoplay-difficulty goes with --autoplay";

    // A replay is a match of its own: what goes into a match comes from it.
    if (given.Has("--replay")) {
        if (given.Replay.empty()) return "--replay needs the file of a replay";
        for (const char* flag : {"--match", "--screen", "--home", "--away", "--home-formation",
                                 "--away-formation", "--minutes", "--pitch", "--autoplay", "--cut-at",
                                 "--cut-for", "--account", "--difficulty", "--autoplay-difficulty"})
            if (given.Has(flag))
                return std::string(flag) + " cannot be used with --replay (the replay names its match)";
        Replay = given.Replay;
        // Leaves before the match checks, with Match still empty. That is why --exit-at-end is
        // accepted with --replay, although further down it needs --match.
        return std::nullopt;
    }

    // The values of the match's flags are checked first, so that a bad one is named even when
    // --match is missing too.
    if (given.Has("--match")) {
        using UI::Game::Strategy::GameMode;
        // Both an unknown word and a mode that does not start from the command line are refused,
        // and the list in the message is built with the same condition.
        const GameMode* mode = UI::Game::Strategy::ModeOfMatchWord(given.Match);
        if (!mode || !mode->StartsFromCommandLine)
            return "--match " + Shown(given.Match) + ": expected " +
                   UI::Game::Strategy::ModeList(&GameMode::MatchWord,
                                                [](const GameMode& m) { return m.StartsFromCommandLine; });
        Match = given.Match;
    }
    // Ties a flag to its typed text and to the member it fills. Both are references, so assigning
    // to `into` writes the CommandLine itself.
    struct TeamFlag {
        const char* flag;
        const std::string& value;
        std::string& into;
    };
    for (const TeamFlag& t : {TeamFlag{"--home", given.Home, Home}, TeamFlag{"--away", given.Away, Away}}) {
        if (!given.Has(t.flag)) continue;
        if (!Services::TeamNames::Find(t.value))
            return std::string(t.flag) + " " + Shown(t.value) + ": no such team; the teams are " +
                   Services::TeamNames::PlainList();
        t.into = t.value;
    }
    for (const TeamFlag& f : {TeamFlag{"--home-formation", given.HomeFormation, HomeFormation},
                              TeamFlag{"--away-formation", given.AwayFormation, AwayFormation}}) {
        if (!given.Has(f.flag)) continue;
        // Checked against the loaded game config, so the accepted names follow that table and not
        // a list in the code.
        if (!AppConfig::Game()->TeamFormations.Find(f.value))
            return std::string(f.flag) + " " + Shown(f.value) + ": no such formation; the formations are " +
                   Formations();
        f.into = f.value;
    }
    if (given.Has("--minutes")) {
        // Both limits are allowed. The flag below is set even for "--minutes 3", which equals the
        // default, because an online match takes the length only when it was asked for.
        auto m = WholeNumber<int>(given.Minutes, 1, 90);
        if (!m)
            return "--minutes " + Shown(given.Minutes) + ": expected a whole number of minutes from 1 to 90";
        Minutes = *m;
        MinutesGiven = true;
    }
    if (given.Has("--pitch")) {
        // Upper and lower case count: "mud" is refused. StartMatchFromCommandLine compares with
        // the same four words, so a new pitch must be added in both places.
        if (given.Pitch != "Regular" && given.Pitch != "Mud" && given.Pitch != "Sand" &&
            given.Pitch != "Neon")
            return "--pitch " + Shown(given.Pitch) + ": expected Regular, Mud, Sand or Neon";
        Pitch = given.Pitch;
    }
    // What goes into a match needs the match.
    if (Match.empty()) {
        for (const char* flag : {"--home", "--away", "--home-formation", "--away-formation", "--minutes",
                                 "--pitch", "--autoplay", "--exit-at-end", "--cut-at", "--cut-for",
                                 "--create-code", "--join-code", "--rematch"})
            if (given.Has(flag))
                return std::string(flag) + " needs --match (single, two, tournament or penalty)";
        return std::nullopt;
    }
    // Either flag alone enters this block, so that half a pair gets a complaint. A cut at 0
    // seconds is accepted, a cut that lasts 0 seconds is not.
    if (given.Has("--cut-at") || given.Has("--cut-for")) {
        if (Match != "remote") return "--cut-at and --cut-for need --match remote";
        if (!given.Has("--cut-at") || !given.Has("--cut-for")) return "--cut-at and --cut-for go together";
        auto at = Number(given.CutAt);
        auto length = Number(given.CutFor);
        if (!at || *at < 0) return "--cut-at " + Shown(given.CutAt) + ": expected seconds, 0 or more";
        if (!length || *length <= 0)
            return "--cut-for " + Shown(given.CutFor) + ": expected seconds, more than 0";
        CutAt = *at;
        CutFor = *length;
    }
    for (const char* flag : {"--create-code", "--join-code", "--rematch"})
        if (given.Has(flag) && Match != "remote") return std::string(flag) + " needs --match remote";
    if (given.Has("--create-code") && given.Has("--join-code"))
        return "--create-code and --join-code cannot go together: one player makes the code, the other joins";
    if (given.Has("--join-code")) {
        // The code is stored in the form this call returns, not as typed; the complaint shows the
        // typed text.
        auto code = Wire::NormaliseRoomCode(given.JoinCode);
        if (!code)
            return "--join-code " + Shown(given.JoinCode) +
                   ": expected the six letters of a code (no I, L or O)";
        JoinCode = *code;
    }
    // Online, the configuration screen keeps the user's own formation unless one is asked for.
    if (Match == "remote" && !given.Has("--home-formation")) HomeFormation.clear();
    return std::nullopt;
}

} // namespace Zolt
