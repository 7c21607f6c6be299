/*
 * Worker threads take queued replays from the store and turn each into a verified match or a
 * refusal. A replay goes through Base64 decoding, record decoding, a comparison with the row it
 * was claimed from and a re-play in the checker, and the first step that fails refuses it. The
 * score that counts is read from the re-play's result line. Workers sleep on a condition variable
 * between rounds, and `_mutex` guards the stop flag and the announcement counter they wake for.
 * The totals are atomics, so they can be read without that lock.
 */
#include "server/verify/ReplayVerifier.h"

#include "replay/ReplayRecord.h"
#include "server/common/Crypto.h"
#include "server/common/Http.h"

#include <nlohmann/json.hpp>

namespace Zolt::Server::Verify {

namespace {

/// The score of a result line: [home, away], the regular-time score and whether a shoot-out
/// decided it; none when the line does not say.
struct LineScore {
    int Home = 0, Away = 0, RegularHome = 0, RegularAway = 0;
    bool ShootOut = false;
};

std::optional<LineScore> ScoreOf(const std::string& line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    // Succeeds only for an array of exactly two integers, both from 0 to 999. It may already have
    // written `a` and `b` when it fails on the range.
    auto pair = [&j](const char* key, int& a, int& b) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
            !(*it)[1].is_number_integer())
            return false;
        a = (*it)[0].get<int>();
        b = (*it)[1].get<int>();
        return a >= 0 && b >= 0 && a < 1000 && b < 1000;
    };
    LineScore s;
    if (!j.is_object() || !pair("score", s.Home, s.Away)) return std::nullopt;
    // Without a usable "regular" pair the final score stands for it. Both numbers are overwritten,
    // because a pair out of range has already been stored in them.
    if (!pair("regular", s.RegularHome, s.RegularAway)) {
        s.RegularHome = s.Home;
        s.RegularAway = s.Away;
    }
    auto shootout = j.find("shootout");
    s.ShootOut = shootout != j.end() && shootout->is_boolean() && shootout->get<bool>();
    // A match against the computer always has a winner.
    if (s.Home == s.Away) return std::nullopt;
    return s;
}

} // namespace

ReplayVerifier::ReplayVerifier(Store& store, Log& log, Results::Boards boards, VerifierSettings settings)
    : _store(store), _log(log), _boards(std::move(boards)), _settings(std::move(settings)) {}

ReplayVerifier::~ReplayVerifier() {
    Stop();
}

void ReplayVerifier::Start() {
    // A second call while the workers exist starts nothing.
    if (!_workers.empty()) return;
    if (_settings.Program.empty())
        _log.Failure("verify",
                     "no replay checker program: replays of matches against the computer stay queued");
    for (int i = 0; i < _settings.Workers; ++i)
        _workers.emplace_back([this, i] { Work(i); });
}

void ReplayVerifier::Stop() {
    {
        // The flag changes under the mutex, so a worker cannot test it, miss the change and then
        // sleep through the wake-up.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& t : _workers)
        if (t.joinable()) t.join();
    // With the list empty, the destructor's own call of Stop finds no thread to join.
    _workers.clear();
}

void ReplayVerifier::Notify() {
    {
        std::lock_guard lock(_mutex);
        ++_announced;
    }
    _wake.notify_one();
}

ReplayVerifier::Counters ReplayVerifier::Count() const {
    return {_verified.load(), _refused.load(), _checkerFailures.load()};
}

void ReplayVerifier::Work(int index) {
    // Without a program the thread ends before it claims anything, so the queue is left untouched.
    if (_settings.Program.empty()) return;
    ReplayChecker checker(_settings.Program, _settings.WorkDir / ("worker-" + std::to_string(index)),
                          _settings.TimeLimitSeconds);
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::lock_guard lock(_mutex);
            if (_stopping) return;
            // Remembered before the store is asked. If `seen` is 4 and Notify makes the counter 5
            // while the store is being searched, the wait below returns at once instead of
            // sleeping through the poll time.
            seen = _announced;
        }
        bool worked = false;
        try {
            worked = VerifyOne(checker);
        } catch (const std::exception& e) {
            // The store went away for a while: the replay stays queued (or is taken again later).
            _log.Failure("verify", std::string("cannot take or decide a replay: ") + e.what());
        }
        // After a decided replay the store is asked again without waiting, so a backlog drains at
        // full speed.
        if (worked) continue;
        std::unique_lock lock(_mutex);
        _wake.wait_for(lock, std::chrono::milliseconds(static_cast<long>(_settings.PollSeconds * 1000)),
                       [&] { return _stopping || _announced != seen; });
    }
}

bool ReplayVerifier::VerifyOne(const ReplayChecker& checker) {
    std::int64_t now = Http::UnixNow();
    // The second argument is the cut-off for abandoned claims: with 600 seconds and a clock of
    // 10000, it is 9400.
    std::optional<ReplayRow> taken = _store.ClaimReplay(now, now - _settings.StaleAfterSeconds);
    if (!taken) return false;
    ReplayRow decided = *taken;
    // Only the copy that is written back loses its text; `taken` keeps it for the decoding below.
    decided.Replay.clear();
    decided.DecidedAt = Http::UnixNow();
    std::string who = "replay of player " + taken->Player + " (seed " + std::to_string(taken->Seed) + ")";

    auto refuse = [&](const std::string& why, bool checkerFailed) {
        decided.State = "refused";
        decided.Reason = why;
        // No match and no board changes go with a refusal. The counters and the log move only when
        // the store reports that this decision was made.
        if (_store.DecideReplay(decided, std::nullopt, {})) {
            ++_refused;
            if (checkerFailed) ++_checkerFailures;
            _log.Failure("verify", who + " refused: " + why + "; no board changed");
        }
        return true;
    };

    auto bytes = Crypto::FromBase64(taken->Replay);
    std::optional<Replay::ReplayRecord> record;
    Replay::DecodeError error;
    if (bytes) record = Replay::DecodeReplay(*bytes, &error);
    if (!record) return refuse(bytes ? error.Message : "it is not Base64", false);
    // Compared before the checker runs, so a replay sent under another name costs no child
    // process.
    if (record->Player != taken->Player || record->Seed != static_cast<std::uint32_t>(taken->Seed))
        return refuse("it names another player or seed than it was sent with", false);

    CheckVerdict verdict = checker.Check(*bytes);
    if (verdict.CheckerFailed) return refuse("the checker could not judge it: " + verdict.Error, true);
    if (!verdict.Same)
        return refuse(verdict.Error.empty() ? "its re-play gives another result" : verdict.Error, false);
    // The re-play's own line names the score: what the server counts.
    std::optional<LineScore> score = ScoreOf(verdict.Line);
    if (!score) return refuse("its re-play's result line names no winner", false);

    double played = 0;
    for (float f : record->Frames)
        played += f;
    // The fraction is dropped: frames adding up to 93.7 seconds put the start 93 seconds before
    // RecordedAt.
    auto seconds = static_cast<std::int64_t>(played);
    MatchRow match{std::string("replay:") + std::to_string(taken->Seed),
                   taken->Player,
                   ComputerPlayer,
                   score->Home,
                   score->Away,
                   score->RegularHome,
                   score->RegularAway,
                   score->ShootOut,
                   "verified",
                   record->RecordedAt - seconds,
                   record->RecordedAt};
    int goals = score->Home - score->Away;
    // A draw cannot get here, since ScoreOf gives none for it. A 3:1 moves the boards by +2 and
    // +1, a 0:2 by -2 and -1.
    int wins = goals > 0 ? 1 : -1;
    std::vector<StatisticChange> changes{{_boards.GoalsDifference, taken->Player, goals},
                                         {_boards.WinsDifference, taken->Player, wins}};
    decided.State = "verified";
    if (_store.DecideReplay(decided, match, changes)) {
        ++_verified;
        _log.Info("verify", who + " verified: " + std::to_string(score->Home) + ":" +
                                std::to_string(score->Away) + " against the computer");
    }
    return true;
}

} // namespace Zolt::Server::Verify
