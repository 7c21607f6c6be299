#pragma once

#include "core/StateCommand.h"

#include <string>
#include <vector>

/// The commands of the game service over our own server: each makes sure the player is signed in
/// and then makes one request for the signed-in player.
namespace Quarnix::Social::GameService {

/// Finishes with whether the player is signed in. Signed out, it asks the player to sign in when
/// a sign-in prompt is installed (`GameServiceManager::SetSignInPrompt`), unless its one argument
/// is `false` (a request made in the background, which must not open anything).
class GameServiceAuthenticateCommand : public Core::StateCommand {
protected:
    void OnStart(const Core::Args& args) override;
};

/// Keeps its arguments, signs in, then makes its request; finishes with failure when the sign-in fails.
class GameServiceRequestCommand : public Core::StateCommand {
protected:
    void OnStart(const Core::Args& args) override;
    /// Takes the arguments; false when they are not what the command expects (it then fails).
    virtual bool KeepArguments(const Core::Args& args) = 0;
    /// Whether a signed-out player is asked to sign in (screens) or the request is dropped (reports).
    virtual bool AsksToSignIn() const { return false; }
    virtual void OnSignedIn() = 0;
};

/// Posts a score (argument: leaderboard id, score) to that leaderboard.
class GameServicePostScoreCommand : public GameServiceRequestCommand {
public:
    std::string _leaderboardId;
    int _score = 0;

protected:
    bool KeepArguments(const Core::Args& args) override;
    void OnSignedIn() override;
};

/// Records an achievement's progress (argument: achievement id, progress 0–100).
class GameServiceReportProgressCommand : public GameServiceRequestCommand {
public:
    static constexpr const char* kKeyPrefix = "Achievement.";
    std::string _achievementId;
    float _progress = 0;

protected:
    bool KeepArguments(const Core::Args& args) override;
    void OnSignedIn() override;
};

struct Achievement {
    std::string Id;
    float Progress = 0;
};

/// Loads the player's achievements into `Achievements`.
class GameServiceLoadAchievementsCommand : public GameServiceRequestCommand {
public:
    std::vector<Achievement> Achievements;

protected:
    bool KeepArguments(const Core::Args& args) override { return args.empty(); }
    void OnSignedIn() override;
};

/// Opens the leaderboard screen: of the leaderboard named by its optional argument, else of all.
class GameServiceShowLeaderboardCommand : public GameServiceRequestCommand {
public:
    std::string _leaderboardId;

protected:
    bool KeepArguments(const Core::Args& args) override;
    bool AsksToSignIn() const override { return true; }
    void OnSignedIn() override;
};

/// Opens the achievements screen.
class GameServiceShowAchievementsCommand : public GameServiceRequestCommand {
protected:
    bool KeepArguments(const Core::Args& args) override { return args.empty(); }
    bool AsksToSignIn() const override { return true; }
    void OnSignedIn() override;
};

} // namespace Quarnix::Social::GameService
