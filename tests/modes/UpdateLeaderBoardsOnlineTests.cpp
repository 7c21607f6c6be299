/*
 * Runs the totals' update against a server process and checks both ends, the totals in the app's
 * model and what the server holds. The fixture brings up the application, sets known local totals
 * and signs a player up. Run executes the command and steps until no request is pending, after
 * which Value and UserData question the server through the player's own client. The command counts
 * as signed in once a test installs that client as the backend session.
 */
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include "app/AppConfig.h"
#include "app/AppController.h"
#include "app/AppModel.h"
#include "app/AppRegistration.h"
#include "app/GameConfig.h"
#include "backend/BackendSession.h"
#include "engine/Application.h"
#include "modes/UpdateLeaderBoardsCommand.h"
#include "ui/UIProjectController.h"

#include <chrono>
#include <optional>

namespace {

using namespace ZoltTest;
using Zolt::AppModel;
using Zolt::Net::Commands::UpdateLeaderBoardsCommand;
using Zolt::Online::LeaderboardEntry;
using Zolt::Online::Result;

/// The totals' update with the game's own reports: the game service and the backend of the real
/// server, for a player signed in there.
class UpdateLeaderBoardsOnlineTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The path is set before the application registers, so that its saved model lives in the
        // temporary folder and not in a real user's data.
        Engine::Application::SetPersistentDataPath(folder.Path());
        Zolt::RegisterApplication();
        for (int i = 0; i < 10 && !Zolt::AppController::Instance()->IsReady(); ++i)
            Step();
        ASSERT_TRUE(Zolt::AppController::Instance()->IsReady());
        AppModel::Instance()->SetTotalScore(5, 2);
        player.SignUp("Totals");
    }
    void TearDown() override {
        Zolt::UI::UIProjectController::InitializeHook = nullptr;
        TestWorld::TearDown();
        // Reset last, after the world is gone. The folder itself is a member and outlives
        // TearDown.
        Engine::Application::SetPersistentDataPath({});
    }
    /// Runs the command and steps until the server has answered everything it was sent.
    void Run(int goals, int wins) {
        Quarnix::Core::MonoCommand::Execute<UpdateLeaderBoardsCommand>(
            {UpdateLeaderBoardsCommand::InitArgs(goals, wins)});
        // The delay divided by the frame time is the delay in frames. The cast drops any fraction,
        // and the ten extra frames make up for it.
        for (int i = 0; i < static_cast<int>(UpdateLeaderBoardsCommand::ReadBackDelay / FrameDt) + 10; ++i)
            Step();
        // The count is read again after every step, since handling one answer may send another
        // request. With 50 ms to a wait, 300 rounds come to about 15 seconds before the check
        // below fails.
        for (int i = 0; i < 300 && player.Backend.Pending() > 0; ++i) {
            player.Backend.WaitForAnswer(std::chrono::milliseconds(50));
            Step();
        }
        ASSERT_EQ(player.Backend.Pending(), 0u);
    }
    // Returns the player's own entry, picked by id because the answer may list others too. No
    // entry gives an empty optional, which is how the signed-out test sees that nothing was
    // recorded.
    std::optional<long long> Value(const std::string& board) {
        std::optional<long long> value;
        bool done = false;
        player.Backend.GetLeaderboardAroundPlayer(board, "", 1,
                                                  [&](const Result<std::vector<LeaderboardEntry>>& r) {
                                                      // The callback writes to this function's locals, so
                                                      // the pump has to run until `done` before the value
                                                      // is returned.
                                                      done = true;
                                                      for (const auto& e : r.Value)
                                                          if (e.PlayerId == player.PlayerId)
                                                              value = e.StatValue;
                                                  });
        EXPECT_TRUE(Pump({}, {&player.Backend}).Until([&] { return done; }));
        return value;
    }
    std::map<std::string, std::string> UserData() {
        std::map<std::string, std::string> data;
        bool done = false;
        player.Backend.GetUserData({"GoalsDifference", "WinsDifference"},
                                   [&](const Result<std::map<std::string, std::string>>& r) {
                                       done = true;
                                       data = r.Value;
                                   });
        EXPECT_TRUE(Pump({}, {&player.Backend}).Until([&] { return done; }));
        return data;
    }

    TempFolder folder;
    // The server is declared before the player because the player is built from its settings.
    // Members are destroyed in reverse order, so the player goes first.
    ServerProcess server;
    OnlinePlayer player{server.Settings()};
};

TEST_F(UpdateLeaderBoardsOnlineTest, ASignedInPlayerReadsTheServersTotalsBackAndWritesNoBoard) {
    // What the server recorded for this player so far.
    const auto game = *Zolt::AppConfig::Game();
    server.SetStatistic(game.GoalsDifferenceLeaderBoardID, player.PlayerId, 4);
    server.SetStatistic(game.WinsDifferenceLeaderBoardID, player.PlayerId, 1);
    // The client is a member of the fixture's player, so the shared pointer gets a deleter that
    // does nothing. The session must not free it.
    Quarnix::Social::BackendSession::Install(
        std::shared_ptr<Zolt::Online::BackendClient>(&player.Backend, [](auto*) {}));
    // Had the device added this match to the boards, they would stand at 3 and 0 instead of 4 and
    // 1.
    Run(-1, -1);
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 4);
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 1);
    EXPECT_EQ(Value(game.GoalsDifferenceLeaderBoardID), 4) << "the device changed a board";
    EXPECT_EQ(Value(game.WinsDifferenceLeaderBoardID), 1);
    auto data = UserData();
    EXPECT_EQ(data["GoalsDifference"], "4");
    EXPECT_EQ(data["WinsDifference"], "1");
    // The session holds the address of a fixture member, so it is taken out before the fixture is
    // destroyed.
    Quarnix::Social::BackendSession::Install(nullptr);
}

TEST_F(UpdateLeaderBoardsOnlineTest, SignedOutOnlyTheLocalTotalsChange) {
    // No session is installed here, so the match is added locally: 5 + 3 = 8 goals and 2 + 1 = 3
    // wins. The player's client can still ask the server, which must know nothing of it.
    Run(3, 1);
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 8);
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 3);
    const auto& game = *Zolt::AppConfig::Game();
    EXPECT_EQ(Value(game.GoalsDifferenceLeaderBoardID), std::nullopt);
    EXPECT_TRUE(UserData().empty());
}

} // namespace
