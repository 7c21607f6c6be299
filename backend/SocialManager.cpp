/*
 * Forwards requests to `GameServiceManager` and keeps one number of its own, the count of
 * leaderboard openings. `ReportScore` and `LoadAchievements` hand back their command; the other
 * requests drop it, so their callers cannot follow the outcome.
 */
#include "backend/SocialManager.h"

#include "backend/GameServiceManager.h"

namespace Quarnix::Social {

using GameService::GameServiceManager;

namespace {
int& Requests() {
    static int requests = 0;
    return requests;
}
} // namespace

Core::StateCommand* SocialManager::ReportScore(const std::string& leaderboardId, int score) {
    return GameServiceManager::ReportScore(leaderboardId, score);
}

Core::StateCommand* SocialManager::LoadAchievements() {
    return GameServiceManager::LoadAchievements();
}

void SocialManager::ShowLeaderboard(const std::string& leaderboardId) {
    // Counted before the command runs, so a request that fails at sign-in counts too.
    ++Requests();
    GameServiceManager::ShowLeaderboard(leaderboardId);
}

void SocialManager::ShowAchievements() {
    GameServiceManager::ShowAchievements();
}

void SocialManager::ReportProgress(const std::string& achievementId, float progress) {
    GameServiceManager::ReportProgress(achievementId, progress);
}

int SocialManager::LeaderboardRequests() {
    return Requests();
}

} // namespace Quarnix::Social
