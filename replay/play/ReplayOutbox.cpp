/*
 * Keeps finished matches against the computer as files, submits them one at a time for the
 * signed-in player, and follows each until the server has decided it. `Keep` adds a file, and
 * `OnInput` rebuilds the queue when the player changes and paces the state requests. `SendNext`
 * and `Sent` hand control to each other until the queue is empty or sending fails. The files are
 * the lasting state; the queue is only the plan for the current sign-in, so clearing it loses no
 * match.
 */
#include "replay/play/ReplayOutbox.h"

#include "app/AppModel.h"
#include "backend/BackendSession.h"
#include "data/Base64.h"
#include "modes/UpdateLeaderBoardsCommand.h"
#include "replay/play/ReplayStore.h"

#include "engine/LogStream.h"
#include "engine/World.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Zolt::Replay {

namespace fs = std::filesystem;

namespace {

/// GameType values of the modes whose matches against the computer the totals count.
constexpr int SingleMode = 1;
constexpr int PenaltyMode = 32;

// Empty stands for nobody signed in, also when the session has no client, so one string comparison
// notices a sign-in, a sign-out and a change of player.
std::string SignedInPlayer() {
    if (!Quarnix::Social::BackendSession::IsSignedIn()) return {};
    auto client = Quarnix::Social::BackendSession::Client();
    return client ? client->PlayerId() : std::string();
}

/// The player a kept file is of: its name is "<player>-<seed>.zrp".
std::string PlayerOf(const fs::path& file) {
    // The seed follows the last dash, so "ab12-77.zrp" gives "ab12". A name without a dash gives
    // an empty player, which `OnInput` never matches.
    std::string stem = file.stem().string();
    auto dash = stem.rfind('-');
    return dash == std::string::npos ? std::string() : stem.substr(0, dash);
}

/// A player id as part of a file name: letters and digits only (the server's ids are hex).
bool SafeInName(const std::string& player) {
    // Keeps path separators and dots out of the file name that `Keep` builds, and dashes too, so
    // that `PlayerOf` can split it again. The lambda takes an unsigned char because `isalnum` is
    // undefined for negative values.
    return !player.empty() && player.size() <= 64 &&
           std::all_of(player.begin(), player.end(), [](unsigned char c) { return std::isalnum(c); });
}

std::chrono::steady_clock::duration Seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

} // namespace

// May be called again: a world that already has an outbox returns that one.
ReplayOutbox& ReplayOutbox::Install(Engine::World& world) {
    if (auto* existing = world.GetSystem<ReplayOutbox>()) return *existing;
    return static_cast<ReplayOutbox&>(world.AddSystem(std::make_unique<ReplayOutbox>(world)));
}

// Null when there is no current world or nothing was installed in it.
ReplayOutbox* ReplayOutbox::Find() {
    Engine::World* world = Engine::World::TryCurrent();
    return world ? world->GetSystem<ReplayOutbox>() : nullptr;
}

ReplayOutbox::ReplayOutbox(Engine::World&) {}

fs::path ReplayOutbox::Folder() {
    return ReplayStore::Folder() / FolderName;
}

std::vector<fs::path> ReplayOutbox::Waiting() {
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    std::error_code ec;
    for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ReplayStore::Extension)
            found.emplace_back(it->last_write_time(ec), it->path());
    // Pairs sort by write time first, and by path where two times are equal.
    std::sort(found.begin(), found.end());
    std::vector<fs::path> files;
    for (auto& [at, file] : found)
        files.push_back(std::move(file));
    return files;
}

bool ReplayOutbox::Counts(const ReplayRecord& record) {
    return (record.Mode == SingleMode || record.Mode == PenaltyMode) && SafeInName(record.Player);
}

// Puts the match on disk before anything is sent, so it outlasts a failed send or the end of the
// program. The same player and seed give the same name, and a later record replaces the earlier
// file.
void ReplayOutbox::Keep(const ReplayRecord& record) {
    if (!Counts(record)) return;
    auto bytes = EncodeReplay(record);
    if (!bytes) return;
    std::error_code ec;
    fs::create_directories(Folder(), ec);
    fs::path file = Folder() / (record.Player + "-" + std::to_string(record.Seed) + ReplayStore::Extension);
    fs::path part = file;
    // The replay is written under another extension, which `Waiting` passes over, and gets its
    // real name only when complete. A half-written file is therefore never queued.
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        // Also catches a failed open or write, since either leaves the stream in a failed state.
        if (!out.flush()) {
            Engine::LogStream::Warning("The match against the computer could not be kept to be counted: " +
                                       part.string());
            return;
        }
    }
    fs::rename(part, file, ec);
    if (ec) return;
    // Another player's match stays on disk until that player signs in. The search keeps a replaced
    // file from being queued twice.
    if (record.Player == SignedInPlayer() && std::find(_queue.begin(), _queue.end(), file) == _queue.end())
        _queue.push_back(file);
    SendNext();
}

// `_asking` needs no test of its own, as a seed stays in `_undecided` while its state is asked
// for.
bool ReplayOutbox::Busy() const {
    return _sending || _readingBack || !_queue.empty() || !_undecided.empty();
}

void ReplayOutbox::OnInput() {
    std::string player = SignedInPlayer();
    // `_signedIn` starts empty, so the first call with a signed-in player also picks up files kept
    // by earlier runs.
    if (player != _signedIn) {
        // A sign-in (or another player's): what this player kept waits for this moment.
        _signedIn = player;
        _queue.clear();
        _undecided.clear();
        if (!player.empty())
            for (const fs::path& file : Waiting())
                if (PlayerOf(file) == player) _queue.push_back(file);
        SendNext();
    }
    // One state request at a time, and none before `_askAt`.
    if (!_undecided.empty() && !_asking && std::chrono::steady_clock::now() >= _askAt) AskState();
}

void ReplayOutbox::SendNext() {
    // With a replay already on its way this does nothing; `Sent` calls it again once the answer is
    // in.
    if (_sending || _queue.empty()) return;
    auto client = Quarnix::Social::BackendSession::Client();
    if (!client || _signedIn.empty()) return;
    fs::path file = _queue.front();
    // Taken off the queue before sending, while the file stays until the server has answered for
    // it.
    _queue.erase(_queue.begin());
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened is skipped but left on disk for a later sign-in.
    if (!in.good() && !in.eof()) return SendNext();
    if (bytes.empty() || bytes.size() > MaxSentBytes) {
        // Nothing the backend would take: dropped, not offered at every sign-in.
        std::error_code ec;
        fs::remove(file, ec);
        Engine::LogStream::Warning("The match against the computer in " + file.filename().string() +
                                   " is too large to be counted; it is dropped");
        return SendNext();
    }
    _sending = true;
    // `_alive` goes with the outbox, so the callback can tell that `this` is gone before it uses
    // it.
    std::weak_ptr<bool> alive = _alive;
    client->SubmitReplay(Quarnix::Utils::Base64::Encode(bytes),
                         [this, alive, file](const Online::Result<Online::ReplayState>& r) {
                             if (alive.expired()) return;
                             Sent(file, r.Ok, r.Error.Status, r.Error.Code, r.Error.Message, r.Value.State,
                                  r.Value.Duplicate, r.Value.Seed);
                         });
}

// Settles one submission. Success removes the file, and so does a 4xx status other than 408
// (timeout) and 429 (too many requests), which may pass later. Those two, and any other failure,
// keep it.
void ReplayOutbox::Sent(const fs::path& file, bool ok, int status, const std::string& code,
                        const std::string& message, const std::string& state, bool duplicate,
                        std::uint32_t seed) {
    // Must be cleared before `SendNext` below, which returns at once while it is set.
    _sending = false;
    std::error_code ec;
    if (ok) {
        fs::remove(file, ec);
        Engine::LogStream::Info("The match against the computer was sent to be counted (" +
                                std::string(duplicate ? "sent before, " : "") + state + ")");
        if (state == "verified" || state == "refused")
            ReadTotalsBack();
        else {
            _undecided.push_back(seed);
            auto now = std::chrono::steady_clock::now();
            // Both times are shared by all undecided seeds: a replay taken 30 seconds after
            // another moves the limit for both to 150 seconds after the first.
            _askAt = now + Seconds(StatePollSeconds);
            _askUntil = now + Seconds(StateWaitSeconds);
        }
    } else if (status >= 400 && status < 500 && status != 408 && status != 429) {
        // Refused for what it is: sending it again would be refused again.
        fs::remove(file, ec);
        Engine::LogStream::Warning("The server refused the match against the computer (" + code + ": " +
                                   message + "); it is not counted");
    } else {
        Engine::LogStream::Info("The match against the computer could not be sent now (" +
                                (status ? std::to_string(status) + " " + message : message) +
                                "); it is kept for the next sign-in");
        // Nothing more goes out until the next sign-in: the server does not take replays now.
        _queue.clear();
        return;
    }
    SendNext();
}

// Asks about the oldest undecided seed only; the others wait until it leaves the list. Without a
// signed-in player the list is dropped, as there is nobody to ask for.
void ReplayOutbox::AskState() {
    auto client = Quarnix::Social::BackendSession::Client();
    if (!client || _signedIn.empty()) {
        _undecided.clear();
        return;
    }
    _asking = true;
    std::uint32_t seed = _undecided.front();
    std::weak_ptr<bool> alive = _alive;
    client->GetReplayState(seed, [this, alive, seed](const Online::Result<Online::ReplayState>& r) {
        if (alive.expired()) return;
        _asking = false;
        auto now = std::chrono::steady_clock::now();
        bool decided = r.Ok && r.Value.Decided();
        if (decided && r.Value.State == "refused")
            Engine::LogStream::Warning("The server did not count the match against the computer: " +
                                       r.Value.Reason);
        // A seed leaves the list when it is decided, when the request fails, or when time is up.
        // The totals are read once, after the last one has gone.
        if (decided || !r.Ok || now >= _askUntil) {
            // Removed by value, since `OnInput` may have cleared the list while the request was
            // under way.
            _undecided.erase(std::remove(_undecided.begin(), _undecided.end(), seed), _undecided.end());
            if (_undecided.empty()) ReadTotalsBack();
        }
        _askAt = now + Seconds(StatePollSeconds);
    });
}

// The flag keeps `Busy` true until the answer comes, and is cleared whether or not the read
// succeeded.
void ReplayOutbox::ReadTotalsBack() {
    // The totals as the server keeps them now, read back as after an online match.
    _readingBack = true;
    std::weak_ptr<bool> alive = _alive;
    Net::Commands::UpdateLeaderBoardsCommand::ReadTotalsBack([this, alive](bool) {
        if (!alive.expired()) _readingBack = false;
    });
}

} // namespace Zolt::Replay
