#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace Zolt {

/// Saves of the user's files (the model, the settings, the language choice, the default texts).
/// A save that the data folder refuses (read-only, full, missing and not creatable, a folder where
/// the file belongs) does not stop the game: the change stays in memory, and the user is told
/// once per run that the files cannot be saved, and where.
class UserFiles {
public:
    /// Runs `save`; false when the data folder refused it.
    template <class F> static bool Save(F&& save) {
        try {
            std::forward<F>(save)();
            return true;
        } catch (const std::filesystem::filesystem_error& e) {
            Refused(e);
            return false;
        }
    }
    /// A new run: the next refusal is reported again.
    static void NewRun();

private:
    static void Refused(const std::filesystem::filesystem_error& e);
};

} // namespace Zolt
