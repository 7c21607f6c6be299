#pragma once

#include <string>

namespace Quarnix::Social {

/// The one entry point to the platform's game service (leaderboards, achievements). The desktop
/// game has no such service yet: a request is counted and nothing is shown.
class SocialManager {
public:
    /// Opens the leaderboard screen: of `leaderboardId`, or of all leaderboards when it is empty.
    static void ShowLeaderboard(const std::string& leaderboardId = {});
    /// How many times the leaderboard screen was asked for in this run.
    static int LeaderboardRequests();
};

} // namespace Quarnix::Social
