#pragma once

#include "server/common/Log.h"
#include "server/results/MatchRecord.h"
#include "server/store/Store.h"

#include <string>

namespace Zolt::Server::Results {

/// The leaderboards that only the server writes, by what they count.
struct Boards {
    std::string GoalsDifference = "zolt.goals_difference";
    std::string WinsDifference = "zolt.wins_difference";

    bool Names(const std::string& statistic) const {
        return statistic == GoalsDifference || statistic == WinsDifference;
    }
};

/// Writes decided matches: one `matches` row each, and for an agreed match or a forfeit the two
/// players' goal and win differences added to the boards, in the same transaction.
class ResultsRecorder {
public:
    ResultsRecorder(Store& store, Log& log, Boards boards);

    void Record(const MatchRecord& match, const Outcome& outcome, std::int64_t endedAt);
    const Boards& BoardNames() const { return _boards; }

private:
    Store& _store;
    Log& _log;
    Boards _boards;
};

} // namespace Zolt::Server::Results
