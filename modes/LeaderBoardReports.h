#pragma once

#include <map>
#include <memory>
#include <string>

namespace Zolt::Net::Commands {

/// The platform's game-service leaderboards: posts one score to the leaderboard of that id.
class IScoreReporter {
public:
    virtual ~IScoreReporter() = default;
    virtual void ReportScore(const std::string& leaderboardId, int score) = 0;
};

/// The backend's user data of the signed-in user.
class IUserDataStore {
public:
    virtual ~IUserDataStore() = default;
    virtual bool IsSignedIn() const = 0;
    /// Sends the text-to-text table; the answer only reaches the log.
    virtual void UpdateUserData(const std::map<std::string, std::string>& data) = 0;
};

/// Where the totals are reported. Both do nothing until the online services fill them in.
class LeaderBoardReports {
public:
    static IScoreReporter& Scores();
    static IUserDataStore& UserData();
    /// Replaces a service; empty puts back the one that does nothing.
    static void Install(std::shared_ptr<IScoreReporter> scores);
    static void Install(std::shared_ptr<IUserDataStore> userData);
};

} // namespace Zolt::Net::Commands
