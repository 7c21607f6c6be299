#include "game/CommandLine.h"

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
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}

} // namespace Zolt
