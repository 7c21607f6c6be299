#pragma once

#include "server/relay/Room.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zolt::Server {

/// What the relay keeps of itself so that a restart can bring its matches back: every room (its
/// options, players by actor number, master, custom properties, event cache, view owners and the
/// record of the match under way, so that it is recorded when it ends after the restart) and
/// the reading of the shared clock, with the wall-clock time it was kept at.
struct RelayArchiveState {
    double ClockAt = 0;       ///< the shared clock when kept
    double UnixSecondsAt = 0; ///< the wall clock then
    std::vector<std::unique_ptr<Room>> Rooms;
};

/// The relay's rooms in one file of the data folder, written whole (through a temporary file and a
/// rename) whenever they changed, at most once a tick.
class RoomArchive {
public:
    explicit RoomArchive(std::filesystem::path file) : _file(std::move(file)) {}

    const std::filesystem::path& File() const { return _file; }
    /// The rooms kept; nothing when there is no file. A file that cannot be read is reported in
    /// `error` and also gives nothing.
    std::optional<RelayArchiveState> Load(std::string& error) const;
    /// Keeps `rooms` and the clock's reading; false with `error` when the file cannot be written.
    bool Save(const std::unordered_map<std::string, std::unique_ptr<Room>>& rooms, double clockAt,
              std::string& error) const;

private:
    std::filesystem::path _file;
};

} // namespace Zolt::Server
