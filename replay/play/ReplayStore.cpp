/*
 * Keeps encoded match records as files in one folder under the application's persistent data path.
 * Save encodes a record, writes it under a temporary name, renames it into place, then asks List
 * for the files in order and deletes those past the limit. Load goes the other way and hands its
 * failures back as text. No state is held between calls: the folder itself is the store.
 */
#include "replay/play/ReplayStore.h"

#include "engine/Application.h"
#include "engine/LogStream.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Zolt::Replay {

namespace fs = std::filesystem;

fs::path ReplayStore::Folder() {
    return Engine::Application::PersistentDataPath() / FolderName;
}

std::vector<fs::path> ReplayStore::List() {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code forms end the loop instead of throwing, so a folder that does not exist yet
    // gives an empty list.
    for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == Extension) files.push_back(it->path());
    // Names begin with the time they were saved: the newest sorts last.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        // Compares the other way round: of two files of the same second, `-001` comes before
        // `-000`.
        return a.filename().string() > b.filename().string();
    });
    return files;
}

std::optional<fs::path> ReplayStore::Save(const ReplayRecord& record) {
    auto bytes = EncodeReplay(record);
    if (!bytes) {
        Engine::LogStream::Warning("The match was not saved as a replay: it is beyond a replay's limits");
        return std::nullopt;
    }
    std::error_code ec;
    fs::create_directories(Folder(), ec);
    std::time_t t = static_cast<std::time_t>(record.RecordedAt);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    fs::path file;
    // The counter tells apart records of the same second; three digits keep their names in order
    // as text.
    for (int n = 0; n < 1000; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "replay-%s-%03d%s", stamp, n, Extension);
        file = Folder() / name;
        if (!fs::exists(file, ec)) break;
    }
    // The extension is now `.part`, so `List` does not pick up a file that is only half written.
    fs::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        if (!out) {
            Engine::LogStream::Warning("The replay could not be written to " + part.string());
            fs::remove(part, ec);
            return std::nullopt;
        }
    }
    fs::rename(part, file, ec);
    if (ec) {
        Engine::LogStream::Warning("The replay could not be saved as " + file.string() + ": " + ec.message());
        fs::remove(part, ec);
        return std::nullopt;
    }
    auto files = List();
    // `files` is newest first: with 52 files, those at 50 and 51 go.
    for (std::size_t i = Kept; i < files.size(); ++i)
        fs::remove(files[i], ec);
    return file;
}

ReplayStore::Loaded ReplayStore::Load(const fs::path& file) {
    Loaded loaded;
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || !fs::is_regular_file(file, ec)) {
        loaded.Error = "There is no replay at " + file.string() + ".";
        return loaded;
    }
    if (size > MaxFileBytes) {
        loaded.Error = "This replay is damaged: it is too large.";
        return loaded;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        loaded.Error = "The replay at " + file.string() + " cannot be read.";
        return loaded;
    }
    DecodeError error;
    loaded.Record = DecodeReplay(bytes, &error);
    if (!loaded.Record) loaded.Error = error.Message;
    return loaded;
}

} // namespace Zolt::Replay
