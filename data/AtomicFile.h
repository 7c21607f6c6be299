#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace Quarnix::Data {

/// Whole-file reads and writes. A write never leaves a half-written file: the bytes go to a
/// temporary file beside the target, which is flushed to the disk (unless it need not be) and
/// then renamed over the target, so a crash or a full disk keeps the previous file whole.
class AtomicFile {
public:
    /// How far a write goes before it returns.
    enum class Durability {
        /// Flushed to the disk, the rename too: the new file outlives a crash or a power cut.
        Durable,
        /// Written and renamed, not flushed, for a file that holds nothing a later start would not
        /// make again (the defaults of a first start). A crash may leave the previous file, none,
        /// or an empty one; never a half-written one.
        Recreatable
    };
    /// Raises `std::filesystem::filesystem_error` (the previous file untouched, the temporary removed).
    static void WriteAllText(const std::filesystem::path& path, const std::string& bytes,
                             Durability durability = Durability::Durable);
    /// Raises `std::filesystem::filesystem_error`, `no_such_file_or_directory` for a missing file.
    static std::string ReadAllText(const std::filesystem::path& path);
    /// Removes the temporary files that interrupted writes left in `folder`: names of the form
    /// ".NAME.json.XXXXXX" or ".NAME.xml.XXXXXX" not written to for `age`, so that a save still
    /// under way is left alone. Returns how many were removed; never raises.
    static size_t RemoveStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds age);
};

} // namespace Quarnix::Data
