#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace Quarnix::Data {

/// Whole-file reads and writes. A write never leaves a half-written file: the bytes go to a
/// temporary file beside the target, which is flushed to the disk and then renamed over the
/// target, so a crash or a full disk keeps the previous file whole.
class AtomicFile {
public:
    /// Raises `std::filesystem::filesystem_error` (the previous file untouched, the temporary removed).
    static void WriteAllText(const std::filesystem::path& path, const std::string& bytes);
    /// Raises `std::filesystem::filesystem_error`, `no_such_file_or_directory` for a missing file.
    static std::string ReadAllText(const std::filesystem::path& path);
    /// Removes the temporary files that interrupted writes left in `folder`: names of the form
    /// ".NAME.json.XXXXXX" or ".NAME.xml.XXXXXX" not written to for `age`, so that a save still
    /// under way is left alone. Returns how many were removed; never raises.
    static size_t RemoveStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds age);
};

} // namespace Quarnix::Data
