#pragma once

#include "server/common/Log.h"
#include "server/results/ResultsRecorder.h"
#include "server/store/Store.h"
#include "server/verify/ReplayChecker.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Zolt::Server::Verify {

struct VerifierSettings {
    int Workers = 2;                      ///< re-plays at once, each in a child process of its own
    std::filesystem::path Program;        ///< the checker program (ReplayChecker::FindProgram)
    std::filesystem::path WorkDir;        ///< the workers' folders (worker-N) under it
    double TimeLimitSeconds = 120;        ///< one re-play at most; then it is killed and refused
    double PollSeconds = 2;               ///< how often an idle worker looks for work nobody announced
    std::int64_t StaleAfterSeconds = 600; ///< a replay taken that long ago and never decided is taken again
};

/// The second player of a verified match's row, and its room: "replay:<seed>".
inline constexpr const char* ComputerPlayer = "computer";

/// Verifies the replays that players sent of their matches against the computer: a pool of
/// workers takes the queued replays from the store one at a time, plays each again in the
/// checker, and only when the re-play gives the replay's own result line records the match as
/// "verified" and moves the player's boards, in one transaction with the replay's decision. A
/// replay that plays otherwise (a changed flick, an edited result line), that the checker will not
/// play (another mode, made-up teams, a flick out of turn or harder than a drag) or that it could
/// not judge is refused and logged, and changes no board. The queue is the store's, so the
/// verifiers of a cluster share it; each replay is decided once.
class ReplayVerifier {
public:
    ReplayVerifier(Store& store, Log& log, Results::Boards boards, VerifierSettings settings);
    ~ReplayVerifier();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    void Start();
    /// Lets each worker finish its re-play (or kills it at its time limit) and joins them.
    void Stop();
    /// A replay was queued: an idle worker looks at once.
    void Notify();

    /// Takes one waiting replay and decides it with `checker`; false when none was waiting.
    bool VerifyOne(const ReplayChecker& checker);

    struct Counters {
        std::uint64_t Verified = 0;
        std::uint64_t Refused = 0;
        std::uint64_t CheckerFailures = 0; ///< of the refused, those the checker could not judge
    };
    Counters Count() const;

private:
    void Work(int index);

    Store& _store;
    Log& _log;
    Results::Boards _boards;
    VerifierSettings _settings;
    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::uint64_t _announced = 0;
    std::atomic<std::uint64_t> _verified{0}, _refused{0}, _checkerFailures{0};
};

} // namespace Zolt::Server::Verify
