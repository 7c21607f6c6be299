#pragma once

#include "core/StateCommand.h"

#include <string>

namespace Quarnix::Social {

/// The one entry point to the game service (leaderboards, achievements). Every request runs as
/// one command of `GameService::GameServiceManager` for the signed-in player; the returned
/// commands' tokens answer whether the service took the request.
class SocialManager {
public:
    static Core::StateCommand* ReportScore(const std::string& leaderboardId, int score);
    static Core::StateCommand* LoadAchievements();
    /// Opens the leaderboard screen: of `leaderboardId`, or of all leaderboards when it is empty.
    /// A signed-out player is asked to sign in first.
    static void ShowLeaderboard(const std::string& leaderboardId = {});
    static void ShowAchievements();
    static void ReportProgress(const std::string& achievementId, float progress);
    /// How many times the leaderboard screen was asked for in this run.
    static int LeaderboardRequests();
};

} // namespace Quarnix::Social
