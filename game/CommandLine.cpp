/*
 * Turns the arguments of `zolt` into a checked CommandLine, then acts on it once the game is
 * starting up. Parse lets CLI11 split argv, collects the texts that need checking in a Given, has
 * Take check and store them, and lets ScreenProblem look at the screen flags last. The Start
 * functions read the finished fields, so they count on a Parse that returned nothing. The replay
 * and the screen wait in a SceneLoaded handler until the menu is the current scene, while a match
 * is handed to the scripted match code, online or local by its mode.
 */
#include "game/CommandLine.h"

#include "app/SplashSceneController.h"
#include "match/GameRandom.h"
#include "modes/GameModes.h"
#include "replay/play/ReplayStore.h"
#include "replay/play/ReplaySystem.h"
#include "screens/ConfigurationSceneController.h"
#include "screens/MenuSceneController.h"
#include "screens/SettingSceneController.h"
#include "scripted/ScriptedMatch.h"
#include "scripted/ScriptedOnline.h"
#include "ui/UIManager.h"

#include <CLI/CLI.hpp>
#include <ZoltVersion.h>

#include <cstdio>

namespace Zolt {

namespace {

/// What is wrong with the screen flags, in one line, or nothing.
std::optional<std::string> ScreenProblem(const CommandLine& cli) {
    // An empty Screen means that no screen was asked for, so it passes here and only a filled one
    // is compared.
    if (!cli.Screen.empty() && cli.Screen != "menu" && cli.Screen != "config" && cli.Screen != "setting")
        return "--screen must be menu, config or setting, not '" + cli.Screen + "'";
    // The game type needs its screen first: "--game-type Penalty" alone stops at the next line,
    // and only with "--screen config" is the name itself looked up. This also refuses --game-type
    // beside --replay, because Take lets no --screen through with a replay.
    if (!cli.GameType.empty()) {
        if (cli.Screen != "config") return "--game-type goes with --screen config";
        if (!ParseScreenGameType(cli.GameType))
            return "--game-type must be " +
                   UI::Game::Strategy::ModeList(
                       &UI::Game::Strategy::GameMode::Name,
                       [](const UI::Game::Strategy::GameMode& m) { return m.Configurable; }) +
                   ", not '" + cli.GameType + "'";
    }
    // Match is filled by Take, so this test works only when Take has run before.
    if (!cli.Screen.empty() && !cli.Match.empty()) return "--screen and --match cannot be used together";
    return std::nullopt;
}

/// A flag that takes a value and was given more than once, said in one line, or nothing. Which
/// of the values was meant cannot be told, so none is taken. (A switch such as --headless may be
/// repeated: it means the same each time.)
std::optional<std::string> GivenTwice(const CLI::App& app) {
    // Parse calls this only after CLI11 has thrown. The options still hold what was typed, so a
    // repeated flag can be named here in place of the library's own message.
    for (const CLI::Option* option : app.get_options()) {
        // Switches expect no value, so their maximum is 0 and they are passed over. An option is a
        // problem from its second value on.
        if (option->get_expected_max() < 1 || option->count() < 2) continue;
        std::string values;
        // An empty value is written as a pair of quotes, so that it still shows in the list.
        // "--minutes 3 --minutes 5" ends as "--minutes is given twice (3, 5); give it once"; a
        // third value changes "twice" to "3 times".
        for (const std::string& value : option->results())
            values += (values.empty() ? "" : ", ") + (value.empty() ? std::string("\"\"") : value);
        std::string times = option->count() == 2 ? "twice" : std::to_string(option->count()) + " times";
        return option->get_name() + " is given " + times + " (" + values + "); give it once";
    }
    return std::nullopt;
}

} // namespace

// A mode that exists but is not Configurable gives nothing, just like an unknown name.
// ScreenProblem and StartScreenFromCommandLine both ask here, so the check and the later use
// cannot disagree.
std::optional<Enums::GameType> ParseScreenGameType(const std::string& name) {
    const auto* mode = UI::Game::Strategy::ModeNamed(name);
    if (!mode || !mode->Configurable) return std::nullopt;
    return mode->Type;
}

// Fields are written as the checks go along, so after a returned exit code the object may be half
// filled and should not be used. Flags that were not typed leave the defaults of the struct
// standing, such as 3 minutes.
std::optional<int> CommandLine::Parse(int argc, char** argv) {
    CLI::App app{"Zolt: table football played by flicking discs.", "zolt"};
    // Values that need a check are bound to plain strings here, numbers too, so that Take can
    // refuse them in its own words with the typed text. Switches, --settings, --screen and
    // --game-type go straight into the members.
    Given given;
    app.add_flag("--headless", Headless, "Run without a window or sound device, drawing offscreen");
    app.add_option("--frames", given.Frames, "Quit after N frames (N at least 1)");
    app.add_option("--fixed-dt", given.FixedDt, "Fixed frame duration in seconds, more than 0 and at most 1");
    app.add_option("--data-dir", given.DataDir, "Folder for the user's files (default $XDG_DATA_HOME/zolt)");
    app.add_option("--settings", SettingsFile, "Deployment settings file (default assets/settings.json)");
    app.add_option("--seed", given.Seed, "Seed for repeatable randomness (0 to 4294967295)");
    app.add_option("--screenshot", given.Screenshot, "Write the last frame as a PNG file on exit");
    app.add_option(
        "--match", given.Match,
        "Go straight into a match: single, two, tournament, penalty, or remote (sign in and search)");
    app.add_option("--account", given.Account,
                   "Sign in as NAME:PASSWORD without the sign-in pop-up (the account is made when missing)");
    app.add_option("--home", given.Home, "The user's team");
    app.add_option("--away", given.Away, "The other team");
    app.add_option("--home-formation", given.HomeFormation,
                   "The user's formation (default 1-2-2; online the screen's own)");
    app.add_option("--away-formation", given.AwayFormation, "The other team's formation (default 1-2-2)");
    app.add_option("--minutes", given.Minutes, "Match length in minutes, 1 to 90 (default 3)");
    app.add_option("--pitch", given.Pitch, "Pitch style: Regular, Mud, Sand or Neon (default: random)");
    app.add_flag("--autoplay", Autoplay, "The computer also plays the user's side");
    app.add_option("--difficulty", given.Difficulty,
                   "The computer opponent: easy, normal or hard (default: the settings')");
    app.add_option("--autoplay-difficulty", given.AutoplayDifficulty,
                   "With --autoplay: the level the computer plays the user's side at (easy, normal or hard)");
    app.add_flag("--exit-at-end", ExitAtEnd, "Print one JSON result line and quit when the match ends");
    app.add_option("--cut-at", given.CutAt,
                   "Online: cut the connection this many seconds into the match (with --cut-for)");
    app.add_option("--cut-for", given.CutFor, "Online: seconds the cut connection stays down");
    app.add_flag(
        "--create-code", CreateCode,
        "Online: make a private room for a friend, print {\"event\":\"code\",\"code\":...} and play them");
    app.add_option("--join-code", given.JoinCode,
                   "Online: join the friend's private room that waits under CODE");
    app.add_flag("--rematch", Rematch,
                 "Online: after the match, offer a rematch and play it once both accept");
    app.add_flag("--no-adverts", NoAdverts, "Never show adverts");
    app.add_flag("--hints", Hints,
                 "Show the first match's hints (once per user) in a scripted or headless run too");
    app.add_option("--replay", given.Replay,
                   "Play a saved replay (with --headless --exit-at-end: print its result line and quit)");
    app.add_flag("--debug-panel", DebugPanel,
                 "Show the debug panel (its \"...\" button in the bottom-left corner)");
    app.add_flag("--fps", Fps, "Show the frame rate in the right margin");
    app.add_flag("--memory", Memory, "Show the resident memory in MiB in the right margin");
    app.add_option("--screen", Screen, "Go straight to a screen: menu, config or setting");
    app.add_option("--game-type", GameType,
                   "The configuration screen's game type: Single, TwoPlayers, Tournament, Remote or Penalty "
                   "(default Single)");
    app.set_version_flag("--version",
                         std::string("zolt ") + Version::Number + " (commit " + Version::Commit + ")",
                         "Print the version and the commit this program was built from");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --version by an exception with exit code 0 as well. app.exit prints the
        // text that belongs to it and returns that 0, which ends the program without an error.
        if (e.get_exit_code() == 0) return app.exit(e); // --help
        // Asked before the general message, so a repeated flag is named with its values even when
        // CLI11 stopped for another reason.
        if (auto twice = GivenTwice(app)) {
            std::fprintf(stderr, "zolt: %s\n", twice->c_str());
            return 2;
        }
        std::fprintf(stderr, "zolt: %s (see --help)\n", e.what());
        return 2;
    }
    // Take needs to tell a flag with an empty value from a flag that was not typed, and both leave
    // an empty string in Given. The names are gathered here, before Take, since its checks go
    // through Has.
    for (const CLI::Option* option : app.get_options())
        if (option->count() > 0) given.Present.push_back(option->get_name());
    if (auto problem = Take(given)) {
        std::fprintf(stderr, "zolt: %s\n", problem->c_str());
        return 2;
    }
    // Comes after Take, which sets the Match that the screen flags are compared with.
    if (auto problem = ScreenProblem(*this)) {
        std::fprintf(stderr, "zolt: %s\n", problem->c_str());
        return 2;
    }
    return std::nullopt;
}

void SeedGame(unsigned seed) {
    UI::Game::GameRandom::Seed(seed);
}

// The file is loaded at once, so a replay that cannot be read reaches `failed` before this
// function returns and no handler is added. Playing starts later, from the handler.
void StartReplayFromCommandLine(const CommandLine& cli, std::function<void(const std::string&)> finished,
                                std::function<void(const std::string&)> failed) {
    using Quarnix::UI::UIManager;
    UI::Login::SplashSceneController::LanguagePopUp = {};
    Replay::ReplayStore::Loaded loaded = Replay::ReplayStore::Load(cli.Replay);
    if (!loaded.Record) {
        failed(loaded.Error);
        return;
    }
    // The handler can run after this function has returned, so the record is moved out of the
    // local result into shared ownership. The flag is shared too, so copies of the handler see the
    // same value.
    auto record = std::make_shared<Replay::ReplayRecord>(std::move(*loaded.Record));
    auto done = std::make_shared<bool>(false);
    // Other scenes may load before the menu, and the menu may load again later. The handler
    // ignores the first kind by the cast and the second by `done`, which is set before Play so
    // that a scene loaded from there cannot start the replay twice.
    UIManager::SceneLoaded().Add([record, done, finished, failed] {
        if (*done || !dynamic_cast<UI::Menu::MenuSceneController*>(UIManager::CurrentSceneController()))
            return;
        *done = true;
        if (auto* replays = Replay::ReplaySystem::Find())
            replays->Play(*record, {finished, failed});
        else
            failed("This game cannot play replays.");
    });
}

void UseAccountFromCommandLine(const CommandLine& cli) {
    Scripted::UseAccount(cli.AccountName, cli.AccountPassword);
}

// The mode decides between two sets of options. In the online branch one callback alone is used:
// `matchLine` when there is one, otherwise `finished`. The local branch hands over both.
void StartMatchFromCommandLine(const CommandLine& cli, std::function<void(const std::string&)> finished,
                               std::function<void(const std::string&)> matchLine) {
    const auto* mode = UI::Game::Strategy::ModeOfMatchWord(cli.Match);
    if (mode && mode->OnlineTurns) {
        UI::Login::SplashSceneController::LanguagePopUp = {};
        Scripted::RemoteRunOptions remote;
        remote.Autoplay = cli.Autoplay;
        remote.ExitAtEnd = cli.ExitAtEnd;
        // Without --cut-at this passes on -1, a value that cannot be typed because Take refuses
        // negative seconds.
        remote.CutAt = cli.CutAt;
        remote.CutFor = cli.CutFor;
        remote.Home = cli.Home;
        remote.HomeFormation = cli.HomeFormation;
        // Minutes is 3 both by default and after "--minutes 3", so MinutesGiven is what tells a
        // wish from the default.
        if (cli.MinutesGiven) remote.Minutes = cli.Minutes;
        if (cli.CreateCode) remote.Friend = Net::FriendMatch::Create();
        // Would replace a Create set just above, but Take does not let the two flags through
        // together.
        if (!cli.JoinCode.empty()) remote.Friend = Net::FriendMatch::Join(cli.JoinCode);
        remote.Rematch = cli.Rematch;
        Scripted::StartScriptedRemoteMatch(matchLine ? matchLine : finished, remote);
        return;
    }
    UI::Game::ScriptedMatchOptions options;
    // Take has already refused words that name no mode, so Single is the fallback for a
    // CommandLine whose Match was not set by it.
    options.Mode = mode ? mode->Type : Enums::GameType::Single;
    options.Home = cli.Home;
    options.Away = cli.Away;
    options.HomeFormation = cli.HomeFormation;
    options.AwayFormation = cli.AwayFormation;
    options.Minutes = cli.Minutes;
    // Take lets through these four spellings alone. With no --pitch none of the tests matches, and
    // the option keeps its initial value.
    if (cli.Pitch == "Regular") options.Pitch = Enums::PhysicsType::Regular;
    if (cli.Pitch == "Mud") options.Pitch = Enums::PhysicsType::Mud;
    if (cli.Pitch == "Sand") options.Pitch = Enums::PhysicsType::Sand;
    if (cli.Pitch == "Neon") options.Pitch = Enums::PhysicsType::Neon;
    options.Autoplay = cli.Autoplay;
    options.Level = UI::Game::ParseComputerLevel(cli.Difficulty);
    options.AutoplayLevel = UI::Game::ParseComputerLevel(cli.AutoplayDifficulty);
    options.MatchLine = std::move(matchLine);
    // Signed in, a match against the computer is sent to the server to be counted.
    if (!cli.AccountName.empty())
        options.BeforeStart = [name = cli.AccountName,
                               password = cli.AccountPassword](std::function<void()> start) {
            // The start of the match is held until the sign-in calls back. The bool it reports is
            // ignored, so the match starts with either answer. Name and password are captured by
            // value because this can run after `cli` is gone.
            Scripted::SignInThen(name, password, [start](bool) { start(); });
        };
    UI::Game::StartScriptedMatch(options, std::move(finished));
}

} // namespace Zolt

namespace Zolt {

// Call this only when a screen was named: an empty Screen is not "menu" and would end in the
// settings branch below.
void StartScreenFromCommandLine(const CommandLine& cli) {
    using Quarnix::UI::UIManager;
    // Going straight to a screen does not wait for the first start's language choice.
    UI::Login::SplashSceneController::LanguagePopUp = {};
    // Start-up reaches the menu by itself, so clearing the language choice is all that this case
    // needs.
    if (cli.Screen == "menu") return;
    std::string screen = cli.Screen;
    // Parse has refused bad names by now, so Single is used when --game-type was left out.
    Enums::GameType gameType = ParseScreenGameType(cli.GameType).value_or(Enums::GameType::Single);
    auto done = std::make_shared<bool>(false);
    UIManager::SceneLoaded().Add([screen, gameType, done] {
        // Runs on scene loads until the menu has come up once. `done` is set before the next Load,
        // so going back to the menu later leaves the player there.
        if (*done || !dynamic_cast<UI::Menu::MenuSceneController*>(UIManager::CurrentSceneController()))
            return;
        *done = true;
        using UI::Configuration::ConfigurationSceneController;
        // ScreenProblem admits three words and "menu" has returned above, so the else branch
        // stands for "setting".
        if (screen == "config")
            UIManager::Load<ConfigurationSceneController>({ConfigurationSceneController::InitArgs(gameType)});
        else
            UIManager::Load<UI::Setting::SettingSceneController>();
    });
}

} // namespace Zolt
