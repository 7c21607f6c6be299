/*
 * Reads a player's goal and win totals back from the backend, through one replaceable source. The
 * source sits in a function-local slot that starts out with the backend session and that `Install`
 * can swap. A read asks the session's client for two keys and answers through the callback: with
 * totals, or with none when there is no client, the request fails or a value does not parse.
 */
#include "modes/LeaderBoardReports.h"

#include "app/AppModel.h"
#include "app/MonoLogChannel.h"
#include "backend/BackendSession.h"
#include "core/MonoLog.h"
#include "data/FormatError.h"

namespace Zolt::Net::Commands {

namespace {

using Quarnix::Core::MonoLog;
using Zolt::MonoLogChannel;

constexpr const char* GoalsKey = "GoalsDifference";
constexpr const char* WinsKey = "WinsDifference";

/// The totals the backend answers for the player signed in there (absent: no recorded match yet).
class SessionTotals : public ITotalsSource {
public:
    bool IsSignedIn() const override { return Quarnix::Social::BackendSession::IsSignedIn(); }
    void ReadTotals(std::function<void(std::optional<Totals>)> done) override {
        auto client = Quarnix::Social::BackendSession::Client();
        if (!client) {
            done(std::nullopt);
            return;
        }
        client->GetUserData(
            {GoalsKey, WinsKey}, [done](const Zolt::Online::Result<std::map<std::string, std::string>>& r) {
                if (!r.Ok) {
                    MonoLog::Log(MonoLogChannel::Debug,
                                 "Totals not read back: " + r.Error.Code + ": " + r.Error.Message);
                    done(std::nullopt);
                    return;
                }
                // A key missing from the answer counts as 0: with only "WinsDifference" = "3" the
                // totals are {0, 3}.
                auto value = [&r](const char* key) {
                    auto it = r.Value.find(key);
                    return it == r.Value.end() ? 0 : AppModel::ParseInt(it->second);
                };
                std::optional<Totals> totals;
                try {
                    totals = Totals{value(GoalsKey), value(WinsKey)};
                } catch (const Quarnix::Utils::FormatError&) {
                }
                // Called outside the try, so a FormatError thrown by the callback itself is not
                // swallowed here.
                done(totals);
            });
    }
};

std::shared_ptr<ITotalsSource>& SourceSlot() {
    static std::shared_ptr<ITotalsSource> slot = std::make_shared<SessionTotals>();
    return slot;
}

} // namespace

// The slot keeps the ownership: do not hold the reference across an `Install`, which replaces the
// object.
ITotalsSource& LeaderBoardReports::Source() {
    return *SourceSlot();
}

void LeaderBoardReports::Install(std::shared_ptr<ITotalsSource> source) {
    SourceSlot() = source ? std::move(source) : std::make_shared<SessionTotals>();
}

} // namespace Zolt::Net::Commands
