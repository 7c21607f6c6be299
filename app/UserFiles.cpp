/*
 * Logs one warning for a run's first refused save; a flag silences later ones until NewRun clears
 * it.
 */
#include "app/UserFiles.h"

#include "engine/LogStream.h"

namespace Zolt {

namespace {
bool g_reported = false;
} // namespace

void UserFiles::NewRun() {
    g_reported = false;
}

void UserFiles::Refused(const std::filesystem::filesystem_error& e) {
    if (g_reported) return;
    g_reported = true;
    // A bare file name has no parent folder, so the path itself is shown.
    std::filesystem::path folder = e.path1().has_parent_path() ? e.path1().parent_path() : e.path1();
    Engine::LogStream::Warning("Zolt cannot save your files in " + folder.string() + " (" +
                               e.code().message() + "); the game goes on, but what changes is not kept.");
}

} // namespace Zolt
