/*
 * Turns a judged match into one stored row plus the leaderboard changes it earns, hands both to
 * the store in a single call and logs how it went. A disputed match is stored too, but with an
 * empty list of changes.
 */
#include "server/results/ResultsRecorder.h"

namespace Zolt::Server::Results {

ResultsRecorder::ResultsRecorder(Store& store, Log& log, Boards boards)
    : _store(store), _log(log), _boards(std::move(boards)) {}

void ResultsRecorder::Record(const MatchRecord& match, const Outcome& outcome, std::int64_t endedAt) {
    MatchRow row{match.Room(),
                 match.First(),
                 match.Second(),
                 outcome.FirstGoals,
                 outcome.SecondGoals,
                 outcome.FirstAtFullTime,
                 outcome.SecondAtFullTime,
                 outcome.ShootOut,
                 NameOf(outcome.Verdict),
                 match.StartedAt(),
                 endedAt};
    std::vector<StatisticChange> changes;
    if (outcome.Verdict != Decision::Disputed) {
        int goals = outcome.FirstGoals - outcome.SecondGoals;
        // Outcomes that reach this point from MatchRecord are never level: Decide rejects a draw,
        // and a forfeit is 3:0 or 0:3. For 2:4, `goals` is -2, so the first player gets -2 and -1
        // and the second 2 and 1.
        int wins = goals > 0 ? 1 : -1;
        changes = {{_boards.GoalsDifference, match.First(), goals},
                   {_boards.GoalsDifference, match.Second(), -goals},
                   {_boards.WinsDifference, match.First(), wins},
                   {_boards.WinsDifference, match.Second(), -wins}};
    }
    try {
        _store.RecordMatch(row, changes);
    } catch (const std::exception& e) {
        // A store failure ends here: it is logged, and the caller gets no sign of it.
        _log.Failure("results", "match of room " + match.Room() + " not recorded: " + e.what());
        return;
    }
    std::string line = "match of room " + match.Room() + " " + row.Decision + ": " + match.First() + " " +
                       std::to_string(row.FirstGoals) + ":" + std::to_string(row.SecondGoals) + " " +
                       match.Second();
    if (outcome.Verdict == Decision::Disputed)
        _log.Failure("results", line + " (" + outcome.Why + "); no board changed");
    else
        _log.Info("results", line);
}

} // namespace Zolt::Server::Results
