#pragma once

#include <optional>
#include <string>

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

    /// Parses argv. Returns an exit code when the program should stop at once (help, bad flags).
    std::optional<int> Parse(int argc, char** argv);
};

} // namespace Zolt
