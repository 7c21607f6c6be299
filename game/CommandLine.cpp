#include "game/CommandLine.h"

#include "match/GameRandom.h"
#include "scripted/ScriptedMatch.h"

#include <CLI/CLI.hpp>

namespace Zolt {

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    CLI::App app{"Zolt: table football played by flicking discs.", "zolt"};
    app.add_flag("--headless", Headless, "Run without a window or sound device, drawing offscreen");
    app.add_option("--frames", Frames, "Quit after N frames")->check(CLI::PositiveNumber);
    app.add_option("--fixed-dt", FixedDt, "Fixed frame duration in seconds (repeatable runs)")
        ->check(CLI::PositiveNumber);
    app.add_option("--data-dir", DataDir, "Folder for the user's files (default $XDG_DATA_HOME/zolt)");
    app.add_option("--settings", SettingsFile, "Deployment settings file (default assets/settings.json)");
    app.add_option("--seed", Seed, "Seed for repeatable randomness");
    app.add_option("--screenshot", Screenshot, "Write the last frame as a PNG file on exit");
    app.add_option("--match", Match, "Go straight into a match")->check(CLI::IsMember({"single", "penalty"}));
    app.add_option("--home", Home, "The user's team");
    app.add_option("--away", Away, "The other team");
    app.add_option("--home-formation", HomeFormation, "The user's formation");
    app.add_option("--away-formation", AwayFormation, "The other team's formation");
    app.add_option("--minutes", Minutes, "Match length in minutes")->check(CLI::PositiveNumber);
    app.add_option("--pitch", Pitch, "Pitch style")->check(CLI::IsMember({"Regular", "Mud", "Sand", "Neon"}));
    app.add_flag("--autoplay", Autoplay, "The computer also plays the user's side");
    app.add_flag("--exit-at-end", ExitAtEnd, "Print one JSON result line and quit when the match ends");
    app.add_flag("--no-adverts", NoAdverts, "Never show adverts");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}

void SeedGame(unsigned seed) {
    UI::Game::GameRandom::Seed(seed);
}

void StartMatchFromCommandLine(const CommandLine& cli, std::function<void(const std::string&)> finished) {
    UI::Game::ScriptedMatchOptions options;
    options.Mode = cli.Match == "penalty" ? Enums::GameType::Penalty : Enums::GameType::Single;
    options.Home = cli.Home;
    options.Away = cli.Away;
    options.HomeFormation = cli.HomeFormation;
    options.AwayFormation = cli.AwayFormation;
    options.Minutes = cli.Minutes;
    if (cli.Pitch == "Regular") options.Pitch = Enums::PhysicsType::Regular;
    if (cli.Pitch == "Mud") options.Pitch = Enums::PhysicsType::Mud;
    if (cli.Pitch == "Sand") options.Pitch = Enums::PhysicsType::Sand;
    if (cli.Pitch == "Neon") options.Pitch = Enums::PhysicsType::Neon;
    options.Autoplay = cli.Autoplay;
    UI::Game::StartScriptedMatch(options, std::move(finished));
}

} // namespace Zolt
