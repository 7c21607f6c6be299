#pragma once

#include "replay/ReplayRecord.h"

#include <filesystem>
#include <span>
#include <string>

namespace Zolt {

/// What playing a replay again gave.
struct ReplayOutcome {
    /// The result line the replay's match printed again (empty when it could not be played).
    std::string Line;
    /// Why it could not be played, in one line.
    std::string Error;
    /// The line is the one the match printed when it was recorded, fingerprint included.
    bool SameAsRecorded = false;
};

/// Plays `record` again in a fresh world with no window, as fast as it goes, with `dataDir` as the
/// data folder (nothing is saved there but what start-up writes). For a checker that links the game:
/// the line is the one `zolt --replay FILE --headless --exit-at-end` prints.
/// With `countable`, a replay that could not count as a match against the computer
/// (`ReplaySystem::Uncountable`) is not played: its line is the error.
ReplayOutcome PlayReplayHeadless(const Replay::ReplayRecord& record, const std::filesystem::path& dataDir,
                                 bool countable = false);
/// The same for the bytes of a replay file; damaged bytes give the decoder's line.
ReplayOutcome PlayReplayHeadless(std::span<const std::uint8_t> bytes, const std::filesystem::path& dataDir,
                                 bool countable = false);

} // namespace Zolt
