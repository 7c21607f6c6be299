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

/// Where the totals are reported: by default the game service (`SocialManager`) and the user data
/// of the player signed in at the backend; tests put their own in.
class LeaderBoardReports {
public:
    static IScoreReporter& Scores();
    static IUserDataStore& UserData();
    /// Replaces a service; empty puts back the default.
    static void Install(std::shared_ptr<IScoreReporter> scores);
    static void Install(std::shared_ptr<IUserDataStore> userData);
};

} // namespace Zolt::Net::Commands
