/*
 * Runs the social and game-service commands against a real server process and checks what reaches
 * the leaderboards, the stored achievements and the screen hooks. A test signs up a player,
 * usually installs that player's client in BackendSession as the signed-in session, then hands a
 * command to Finish, which steps frames and waits for answers until the command responds. The
 * sign-in prompt and the screen openers are replaced by lambdas that only record or install a
 * session, so a test can tell what the player would have seen. The server outlives the single
 * tests, so player names must differ between them.
 */
#include "backend/BackendSession.h"
#include "backend/GameServiceCommands.h"
#include "backend/GameServiceManager.h"
#include "backend/SocialManager.h"

#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/TestWorld.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace ZoltTest {

using namespace Quarnix::Social;
using namespace Quarnix::Social::GameService;
using Zolt::Online::BackendClient;
using Zolt::Online::LeaderboardEntry;

/// One real server for the whole suite: each test signs up players of its own.
class GameServiceTest : public TestWorld {
protected:
    static void SetUpTestSuite() { server = std::make_unique<ServerProcess>(); }
    static void TearDownTestSuite() { server.reset(); }

    // The hooks are set through static functions and capture this fixture, so TearDown has to
    // clear them before the fixture object goes away.
    void SetUp() override {
        TestWorld::SetUp();
        // The session is installed before done runs, so a command that resumes from done already
        // finds the player signed in. With signInOnPrompt empty the prompt acts like one the
        // player dismissed.
        GameServiceManager::SetSignInPrompt([this](std::function<void(bool)> done) {
            ++prompts;
            if (signInOnPrompt) BackendSession::Install(signInOnPrompt);
            done(true); // what the player did does not matter: the session says it
        });
        GameServiceManager::SetLeaderboardScreen([this](const std::string& id) { shown.push_back(id); });
        GameServiceManager::SetAchievementsScreen([this] { ++achievementScreens; });
    }
    void TearDown() override {
        GameServiceManager::SetSignInPrompt(nullptr);
        GameServiceManager::SetLeaderboardScreen(nullptr);
        GameServiceManager::SetAchievementsScreen(nullptr);
        TestWorld::TearDown();
    }

    std::shared_ptr<OnlinePlayer> SignedUp(const std::string& name) {
        auto player = std::make_shared<OnlinePlayer>(server->Settings());
        player->SignUp(name);
        return player;
    }
    /// The player's backend client, shared with the session (the player keeps it alive).
    static std::shared_ptr<BackendClient> ClientOf(const std::shared_ptr<OnlinePlayer>& p) {
        // The aliasing constructor points at Backend but shares ownership of the whole
        // OnlinePlayer, so no second owner ever tries to delete a member.
        return std::shared_ptr<BackendClient>(p, &p->Backend);
    }

    /// Steps frames until the command has finished, waiting for the server in between.
    bool Finish(Quarnix::Core::StateCommand* command) {
        if (!command) return false;
        // This reference keeps the command alive across the frames, whatever other holders release
        // it when it finishes.
        Engine::Ref<Quarnix::Core::StateCommand> ref(command);
        bool finished = false, success = false;
        // Both responders end the loop, but only the first marks success, so a failed command
        // returns false without counting as unfinished.
        command->AsyncToken.AddResponder(Quarnix::Core::Responder<Quarnix::Core::StateCommand>(
            [&](Quarnix::Core::StateCommand*) { finished = success = true; },
            [&](Quarnix::Core::StateCommand*) { finished = true; }));
        // At most 300 rounds, each waiting up to 50 ms, which bounds the waiting for the server to
        // about 15 seconds. The client is fetched anew each round because a prompt may install a
        // session while the command runs. With nothing pending, frames follow each other without a
        // wait.
        for (int i = 0; i < 300 && !finished; ++i) {
            if (auto client = BackendSession::Client(); client && client->Pending() > 0)
                client->WaitForAnswer(std::chrono::milliseconds(50));
            Step();
        }
        EXPECT_TRUE(finished) << "the command did not finish";
        return success;
    }
    // Asks through the player's own client and not through the session, so it also works for a
    // player who is signed out. An empty result means the answer held no entry with this PlayerId.
    std::optional<long long> ValueOn(const std::string& board, const std::shared_ptr<OnlinePlayer>& p) {
        std::optional<long long> value;
        bool done = false;
        p->Backend.GetLeaderboard(board, 0, 50,
                                  [&](const Zolt::Online::Result<std::vector<LeaderboardEntry>>& r) {
                                      done = true;
                                      for (const auto& e : r.Value)
                                          if (e.PlayerId == p->PlayerId) value = e.StatValue;
                                  });
        Pump({}, {&p->Backend}).Until([&] { return done; });
        return value;
    }

    static inline std::unique_ptr<ServerProcess> server;
    int prompts = 0;
    int achievementScreens = 0;
    // Ids in the order the screens were opened. An empty id is recorded too, which tells a screen
    // opened without an id from one never opened.
    std::vector<std::string> shown;
    std::shared_ptr<BackendClient> signInOnPrompt;
};

TEST_F(GameServiceTest, AScoreASignedInPlayerPostsIsRefusedByTheServerWithoutASignInRequest) {
    auto ada = SignedUp("AdaScore");
    BackendSession::Install(ClientOf(ada));
    EXPECT_FALSE(Finish(SocialManager::ReportScore("zolt.goals_difference", 4)))
        << "the server writes the leaderboards from recorded matches only";
    // Reading the board back proves that nothing was stored, which the failed command alone would
    // not show.
    EXPECT_EQ(ValueOn("zolt.goals_difference", ada), std::nullopt);
    EXPECT_EQ(prompts, 0);
}

TEST_F(GameServiceTest, SignedOutReportsAreDroppedQuietlyAndScreensAskToSignIn) {
    // Bob exists on the server but is not installed, so the session stays signed out while ValueOn
    // can still query for him.
    auto bob = SignedUp("BobSignedOut");
    EXPECT_FALSE(Finish(SocialManager::ReportScore("zolt.goals_difference", 2)));
    EXPECT_EQ(prompts, 0) << "a report made after a match opens nothing";
    EXPECT_EQ(ValueOn("zolt.goals_difference", bob), std::nullopt);

    EXPECT_FALSE(Finish(GameServiceManager::ShowLeaderboard("")));
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(shown.empty()) << "a player who did not sign in sees no leaderboard";

    signInOnPrompt = ClientOf(bob); // this time the player signs in at the prompt
    EXPECT_TRUE(Finish(GameServiceManager::ShowLeaderboard("")));
    // The first attempt left the session signed out, so the second call prompts again and the
    // count goes from 1 to 2.
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(shown, std::vector<std::string>{""});
}

TEST_F(GameServiceTest, TheLeaderboardScreenOpensOnTheLeaderboardAskedFor) {
    auto cid = SignedUp("CidScreens");
    BackendSession::Install(ClientOf(cid));
    SocialManager::ShowLeaderboard();
    SocialManager::ShowLeaderboard("zolt.wins_difference");
    SocialManager::ShowAchievements();
    // These calls are not passed to Finish, so a few frames are stepped to let them run before the
    // records are read.
    Step(3);
    EXPECT_EQ(shown, (std::vector<std::string>{"", "zolt.wins_difference"}));
    EXPECT_EQ(achievementScreens, 1);
    EXPECT_EQ(prompts, 0);
}

TEST_F(GameServiceTest, ProgressIsStoredAndLoadedBack) {
    auto dee = SignedUp("DeeAchiever");
    BackendSession::Install(ClientOf(dee));
    EXPECT_TRUE(Finish(GameServiceManager::ReportProgress("first-goal", 50)));
    EXPECT_TRUE(Finish(GameServiceManager::ReportProgress("hat-trick", 100)));
    auto* load = dynamic_cast<GameServiceLoadAchievementsCommand*>(SocialManager::LoadAchievements());
    ASSERT_NE(load, nullptr);
    // Finish drops its own reference on return, so this one keeps the command and its Achievements
    // readable afterwards.
    Engine::Ref<GameServiceLoadAchievementsCommand> ref(load);
    ASSERT_TRUE(Finish(load));
    ASSERT_TRUE(ref);
    ASSERT_EQ(ref->Achievements.size(), 2u);
    EXPECT_EQ(ref->Achievements[0].Id, "first-goal");
    EXPECT_FLOAT_EQ(ref->Achievements[0].Progress, 50);
    EXPECT_EQ(ref->Achievements[1].Id, "hat-trick");
    EXPECT_FLOAT_EQ(ref->Achievements[1].Progress, 100);
}

TEST_F(GameServiceTest, RefusedOrMalformedRequestsFail) {
    auto eve = SignedUp("EveRefused");
    BackendSession::Install(ClientOf(eve));
    EXPECT_FALSE(Finish(SocialManager::ReportScore("no spaces allowed", 1))) << "the server refuses the name";
    using Quarnix::Core::Args;
    // In turn: no arguments, a missing score, a number where the name belongs, an empty name, and
    // a fractional score.
    for (const Args& args : {Args{}, Args{std::string("zolt.goals_difference")}, Args{1, 2},
                             Args{std::string(""), 3}, Args{std::string("zolt.goals_difference"), 2.5}})
        EXPECT_FALSE(Finish(Quarnix::Core::MonoCommand::Execute<GameServicePostScoreCommand>(args)))
            << args.size() << " arguments";
    EXPECT_EQ(ValueOn("zolt.goals_difference", eve), std::nullopt);
}

TEST_F(GameServiceTest, ALoggedOutClientCountsAsSignedOut) {
    auto fay = SignedUp("FayLoggedOut");
    BackendSession::Install(ClientOf(fay));
    // The session holds this same client object through ClientOf, so forgetting the login here
    // signs the session out without another Install.
    fay->Backend.Forget();
    EXPECT_FALSE(BackendSession::IsSignedIn());
    EXPECT_FALSE(Finish(SocialManager::ReportScore("zolt.goals_difference", 1)));
}

} // namespace ZoltTest
