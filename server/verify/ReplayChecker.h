#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Zolt::Server::Verify {

/// What a re-play said of one replay.
struct CheckVerdict {
    /// The re-play gave the result line the replay names, fingerprint included.
    bool Same = false;
    /// The result line of the re-play (empty when it could not play to the end).
    std::string Line;
    /// Why not the same, in one line.
    std::string Error;
    /// The checker itself failed (would not start, crashed, ran past its time, answered nonsense):
    /// the replay was not judged.
    bool CheckerFailed = false;
};

/// Plays replays again in the game's checker program (`zolt-replay-check`), one child process per
/// replay: the game keeps its state in singletons of its process, so re-plays cannot share one.
/// The child is started with a fixed argument list (the program, "--data-dir" and the checker's
/// own folder; nothing from the replay), a small fixed environment and no shell, reads the replay
/// on its standard input and answers one JSON line; past the time limit it is killed.
class ReplayChecker {
public:
    ReplayChecker(std::filesystem::path program, std::filesystem::path workDir, double timeLimitSeconds);

    CheckVerdict Check(const std::vector<std::uint8_t>& replay) const;

    /// The checker program of an installation or a build: beside `serverProgram` (a build), else
    /// in lib/zolt-server/ of the prefix `serverProgram` is installed under. Empty when neither
    /// holds one.
    static std::filesystem::path FindProgram(const std::filesystem::path& serverProgram);
    static constexpr const char* ProgramName = "zolt-replay-check";

private:
    std::filesystem::path _program;
    std::filesystem::path _workDir;
    double _timeLimit;
};

} // namespace Zolt::Server::Verify
