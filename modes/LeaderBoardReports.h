#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace Zolt::Net::Commands {

/// A player's totals as the server keeps them.
struct Totals {
    int GoalsDifference = 0;
    int WinsDifference = 0;
};

/// Where the signed-in player's totals live: the server writes them from the matches it recorded,
/// the game only reads them back.
class ITotalsSource {
public:
    virtual ~ITotalsSource() = default;
    virtual bool IsSignedIn() const = 0;
    /// Reads the totals; `done` gets none when the server did not answer them.
    virtual void ReadTotals(std::function<void(std::optional<Totals>)> done) = 0;
};

/// The totals' source: by default the backend session of the signed-in player; tests put their
/// own in.
class LeaderBoardReports {
public:
    static ITotalsSource& Source();
    /// Replaces the source; empty puts back the default.
    static void Install(std::shared_ptr<ITotalsSource> source);
};

} // namespace Zolt::Net::Commands
