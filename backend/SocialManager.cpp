#include "backend/SocialManager.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

namespace Quarnix::Social {

namespace {
int& Requests() {
    static int requests = 0;
    return requests;
}
} // namespace

void SocialManager::ShowLeaderboard(const std::string& leaderboardId) {
    ++Requests();
    Core::MonoLog::Log(Core::MonoLogChannel::UI,
                       "Leaderboard requested" + (leaderboardId.empty() ? "" : ": " + leaderboardId));
}

int SocialManager::LeaderboardRequests() {
    return Requests();
}

} // namespace Quarnix::Social
