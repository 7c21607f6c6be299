/*
 * Hands out downloaded files, sharing one object per cache path. Init prepares the folder and the
 * state machine, so it must run before Download. Download picks the command registered for the
 * file's class, runs it as a side command and reports the outcome through the static Complete and
 * Fault events.
 */
#include "core/download/DownloadManager.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

#include "engine/Application.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Quarnix::Core {

namespace fs = std::filesystem;

Event<DynamicFile&>& DownloadManager::Complete() {
    static Event<DynamicFile&> complete;
    return complete;
}

Event<DynamicFile&>& DownloadManager::Fault() {
    static Event<DynamicFile&> fault;
    return fault;
}

void DownloadManager::Init() {
    fs::path folder = Engine::Application::PersistentDataPath() / FOLDER;
    std::error_code error;
    fs::create_directories(folder, error);
    // A failure is only logged; the machine still starts.
    if (error)
        MonoLog::LogWarning(MonoLogChannel::Core,
                            "Unable to create the folder " + folder.string() + ": " + error.message());
    _folderPath = folder.string();
    _stateMachine = std::make_unique<StateMachine>(*this);
    _stateMachine->ApplyState<DownloadManagerWorkState>();
}

// Clears the flag first, so a download that ends during or after the release leaves the queue
// alone but still raises its event.
void DownloadManager::OnReleaseResources() {
    *_alive = false;
    MonoSingleton<DownloadManager>::OnReleaseResources();
}

std::string DownloadManager::CacheFileName(const std::string& fileName) {
    auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.';
    };
    // Refusing a leading dot also rules out "." and "..".
    bool safe = !fileName.empty() && fileName.size() <= 200 && fileName.front() != '.' &&
                std::all_of(fileName.begin(), fileName.end(), plain);
    if (safe) return fileName;
    std::string name;
    // For example, "a/b.png" becomes "a_b.png" followed by "-" and 16 hex digits; the result has
    // at most 160 + 17 = 177 characters.
    for (char c : fileName.substr(0, 160))
        name += plain(c) ? c : '_';
    while (!name.empty() && name.front() == '.')
        name.front() = '_';
    // FNV-1a over the requested name keeps names that differ only in replaced characters apart.
    std::uint64_t hash = 1469598103934665603ull;
    // Hashes the full name rather than the 160 characters kept, so long names with the same
    // beginning can still differ.
    for (unsigned char c : fileName) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(hash));
    return name + suffix;
}

std::shared_ptr<DynamicFile> DownloadManager::Download(std::shared_ptr<DynamicFile> file) {
    if (!file) return nullptr;
    file->Path = (fs::path(_folderPath) / CacheFileName(file->FileName)).string();
    // A repeated request gets the kept object and raises no event.
    if (auto kept = _cache.find(file->Path); kept != _cache.end()) return kept->second;

    // The lookup uses the object's runtime class, so a class derived from a registered one needs
    // its own registration.
    auto command = _fileToCommand.find(std::type_index(typeid(*file)));
    if (command == _fileToCommand.end()) {
        MonoLog::LogWarning(MonoLogChannel::Core, "No download command is registered for " +
                                                      Engine::FullTypeName(typeid(*file)) + " (" +
                                                      file->FileName + ")");
        file->SetIsLoaded(false);
        // Raised before the caller gets the file back. The file is not cached, so a later request
        // tries again.
        Fault().Invoke(*file);
        return file;
    }

    const std::string path = file->Path;
    // Queue and cache are filled before the command starts, so a request for the same path made
    // meanwhile finds this entry.
    _downloadQueue.push_back(path);
    _cache[path] = file;
    // The order of the arguments matters: DownloadManagerCommand reads the file at 0 and the
    // timeout at 1.
    auto* started = _stateMachine->Execute(command->second, {file, DownloadTimeout});
    std::weak_ptr<bool> alive = _alive;
    auto finished = [this, alive, path, file](bool success) {
        if (auto a = alive.lock(); a && *a) {
            auto queued = std::find(_downloadQueue.begin(), _downloadQueue.end(), path);
            if (queued != _downloadQueue.end()) _downloadQueue.erase(queued);
        }
        (success ? Complete() : Fault()).Invoke(*file);
    };
    started->AsyncToken.AddResponder(Responder<StateCommand>([finished](StateCommand*) { finished(true); },
                                                             [finished](StateCommand*) { finished(false); }));
    return file;
}

} // namespace Quarnix::Core
