#pragma once

#include "replay/ReplayRecord.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Zolt::Replay {

/// The saved replays: files in the data folder's "replays" folder, named by the time they were
/// saved, the newest `Kept` kept.
class ReplayStore {
public:
    static constexpr std::size_t Kept = 50;
    static constexpr const char* FolderName = "replays";
    static constexpr const char* Extension = ".zrp";

    /// The folder of the current data folder.
    static std::filesystem::path Folder();

    /// Saves `record` as a new file and lets the oldest beyond `Kept` go; the file, or none when it
    /// could not be written (logged).
    static std::optional<std::filesystem::path> Save(const ReplayRecord& record);

    /// The record in `file`, or the one line that says why it cannot be played.
    struct Loaded {
        std::optional<ReplayRecord> Record;
        std::string Error;
    };
    static Loaded Load(const std::filesystem::path& file);

    /// The replay files, newest first.
    static std::vector<std::filesystem::path> List();
};

} // namespace Zolt::Replay
