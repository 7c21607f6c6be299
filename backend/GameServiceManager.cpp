/*
 * Keeps the callbacks installed by the screens in one set of slots shared by the whole process,
 * and turns each request to the service into a command handed to `MonoCommand::Execute`. Signing
 * in and checking arguments are left to the commands, so a caller follows the outcome through the
 * command it gets back.
 */
#include "backend/GameServiceManager.h"

#include "backend/GameServiceCommands.h"

namespace Quarnix::Social::GameService {

namespace {

struct Installed {
    GameServiceManager::SignInPrompt Prompt;
    GameServiceManager::LeaderboardScreen Leaderboard;
    GameServiceManager::AchievementsScreen Achievements;
};

// Built on first use, so a screen may install its callback during static initialisation, whatever
// the order of the source files.
Installed& Slots() {
    static Installed installed;
    return installed;
}

} // namespace

void GameServiceManager::SetSignInPrompt(SignInPrompt prompt) {
    Slots().Prompt = std::move(prompt);
}
// Refers to the slot itself: a later `SetSignInPrompt` changes what a kept reference sees. Until
// one is installed the function is empty, and calling it would throw.
const GameServiceManager::SignInPrompt& GameServiceManager::GetSignInPrompt() {
    return Slots().Prompt;
}
void GameServiceManager::SetLeaderboardScreen(LeaderboardScreen screen) {
    Slots().Leaderboard = std::move(screen);
}
const GameServiceManager::LeaderboardScreen& GameServiceManager::GetLeaderboardScreen() {
    return Slots().Leaderboard;
}
void GameServiceManager::SetAchievementsScreen(AchievementsScreen screen) {
    Slots().Achievements = std::move(screen);
}
const GameServiceManager::AchievementsScreen& GameServiceManager::GetAchievementsScreen() {
    return Slots().Achievements;
}

Core::StateCommand* GameServiceManager::ReportScore(const std::string& leaderboardId, int score) {
    return Core::MonoCommand::Execute<GameServicePostScoreCommand>({leaderboardId, score});
}

Core::StateCommand* GameServiceManager::ReportProgress(const std::string& achievementId, float progress) {
    return Core::MonoCommand::Execute<GameServiceReportProgressCommand>({achievementId, progress});
}

Core::StateCommand* GameServiceManager::LoadAchievements() {
    return Core::MonoCommand::Execute<GameServiceLoadAchievementsCommand>();
}

// The id is passed on even when empty, so the command gets one argument in either case.
Core::StateCommand* GameServiceManager::ShowLeaderboard(const std::string& leaderboardId) {
    return Core::MonoCommand::Execute<GameServiceShowLeaderboardCommand>({leaderboardId});
}

Core::StateCommand* GameServiceManager::ShowAchievements() {
    return Core::MonoCommand::Execute<GameServiceShowAchievementsCommand>();
}

} // namespace Quarnix::Social::GameService
