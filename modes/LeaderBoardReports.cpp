/*
 * Holds two replaceable services, one that posts scores and one that sends user data, in static
 * slots that start out with the default implementations. Install swaps the object in a slot, and
 * Scores and UserData return a reference to whatever the slot holds at that moment. Passing an
 * empty pointer creates a new default, so the accessors can dereference without a check.
 */
#include "modes/LeaderBoardReports.h"

#include "app/MonoLogChannel.h"
#include "backend/BackendSession.h"
#include "backend/SocialManager.h"
#include "core/MonoLog.h"

namespace Zolt::Net::Commands {

namespace {

using Quarnix::Core::MonoLog;
using Zolt::MonoLogChannel;

/// The game service's leaderboards (nothing is posted while signed out).
class SocialScoreReporter : public IScoreReporter {
public:
    void ReportScore(const std::string& leaderboardId, int score) override {
        Quarnix::Social::SocialManager::ReportScore(leaderboardId, score);
    }
};

/// The user data of the player signed in at the backend.
class SessionUserDataStore : public IUserDataStore {
public:
    bool IsSignedIn() const override { return Quarnix::Social::BackendSession::IsSignedIn(); }
    void UpdateUserData(const std::map<std::string, std::string>& data) override {
        auto client = Quarnix::Social::BackendSession::Client();
        // Without a client the update is dropped and nothing is logged.
        if (!client) return;
        // The client takes optional values, so the table is copied into that form; each entry here
        // has a value.
        std::map<std::string, std::optional<std::string>> values(data.begin(), data.end());
        // The callback captures nothing, so it does not depend on this store still being installed
        // when the answer arrives.
        client->UpdateUserData(values, [](const Zolt::Online::Result<Zolt::Online::Done>& r) {
            if (r.Ok) {
                MonoLog::Log(MonoLogChannel::Debug, "Successfully updated user data");
                return;
            }
            MonoLog::Log(MonoLogChannel::Debug, "Got error setting user data Ancestor to Didizi");
            MonoLog::Log(MonoLogChannel::Debug, r.Error.Code + ": " + r.Error.Message);
        });
    }
};

// A local static is built on first use, so the slot is ready even when it is needed during static
// initialisation elsewhere.
std::shared_ptr<IScoreReporter>& ScoresSlot() {
    static std::shared_ptr<IScoreReporter> slot = std::make_shared<SocialScoreReporter>();
    return slot;
}

std::shared_ptr<IUserDataStore>& UserDataSlot() {
    static std::shared_ptr<IUserDataStore> slot = std::make_shared<SessionUserDataStore>();
    return slot;
}

} // namespace

// Fetch the reference for each use: after an Install the slot no longer keeps the old object
// alive.
IScoreReporter& LeaderBoardReports::Scores() {
    return *ScoresSlot();
}

IUserDataStore& LeaderBoardReports::UserData() {
    return *UserDataSlot();
}

void LeaderBoardReports::Install(std::shared_ptr<IScoreReporter> scores) {
    ScoresSlot() = scores ? std::move(scores) : std::make_shared<SocialScoreReporter>();
}

void LeaderBoardReports::Install(std::shared_ptr<IUserDataStore> userData) {
    UserDataSlot() = userData ? std::move(userData) : std::make_shared<SessionUserDataStore>();
}

} // namespace Zolt::Net::Commands
