#pragma once

#include "core/StateCommand.h"

#include <functional>
#include <string>

namespace Quarnix::Social::GameService {

/// The game service over our own server's leaderboards: one command per request (see
/// GameServiceCommands.h), run for the player signed in at `BackendSession`. The screens install
/// what the service shows: the leaderboard screen, the achievements screen, and the sign-in prompt.
class GameServiceManager {
public:
    /// Asks the player to sign in and calls `done` with whether they are signed in afterwards.
    using SignInPrompt = std::function<void(std::function<void(bool)> done)>;
    /// Opens the leaderboard screen of that id (all leaderboards when empty).
    using LeaderboardScreen = std::function<void(const std::string& leaderboardId)>;
    using AchievementsScreen = std::function<void()>;

    static void SetSignInPrompt(SignInPrompt prompt);
    static const SignInPrompt& GetSignInPrompt();
    static void SetLeaderboardScreen(LeaderboardScreen screen);
    static const LeaderboardScreen& GetLeaderboardScreen();
    static void SetAchievementsScreen(AchievementsScreen screen);
    static const AchievementsScreen& GetAchievementsScreen();

    static Core::StateCommand* ReportScore(const std::string& leaderboardId, int score);
    static Core::StateCommand* ReportProgress(const std::string& achievementId, float progress);
    static Core::StateCommand* LoadAchievements();
    static Core::StateCommand* ShowLeaderboard(const std::string& leaderboardId);
    static Core::StateCommand* ShowAchievements();
};

} // namespace Quarnix::Social::GameService
