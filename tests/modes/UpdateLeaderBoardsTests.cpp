/*
 * Checks how a match's goals and wins reach the player's saved totals, with an in-memory source in
 * place of the server. Every test starts from 5 goals and 2 wins and executes the command through
 * Run. Signed out, the numbers are added and saved within Run's two frames. Signed in, the command
 * waits for ReadBackDelay and then takes over the source's totals, so such a test steps through
 * the delay itself.
 */
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include "app/AppConfig.h"
#include "app/AppController.h"
#include "app/AppModel.h"
#include "app/AppRegistration.h"
#include "app/GameConfig.h"
#include "data/EncryptedJSonSerializationPolicy.h"
#include "engine/Application.h"
#include "modes/LeaderBoardReports.h"
#include "modes/UpdateLeaderBoardsCommand.h"
#include "ui/UIProjectController.h"

#include <filesystem>

namespace {

using namespace ZoltTest;
using Zolt::AppModel;
using namespace Zolt::Net::Commands;

/// The server's side as the command sees it: signed in or not, and the totals it answers.
struct Reports : ITotalsSource {
    bool signedIn = false;
    // Empty stands for a server that gives no answer.
    std::optional<Totals> server;
    int reads = 0;
    bool IsSignedIn() const override { return signedIn; }
    // Answers within the call, so no reply is left open afterwards. A read counts even when the
    // answer is empty.
    void ReadTotals(std::function<void(std::optional<Totals>)> done) override {
        ++reads;
        done(server);
    }
};

class UpdateLeaderBoardsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Engine::Application::SetPersistentDataPath(folder.Path());
        // Installed before the application registers, so the fake source is in place from the
        // first frame.
        LeaderBoardReports::Install(reports);
        Zolt::RegisterApplication();
        for (int i = 0; i < 10 && !Zolt::AppController::Instance()->IsReady(); ++i)
            Step();
        ASSERT_TRUE(Zolt::AppController::Instance()->IsReady());
        AppModel::Instance()->SetTotalScore(5, 2);
    }
    void TearDown() override {
        LeaderBoardReports::Install(nullptr);
        Zolt::UI::UIProjectController::InitializeHook = nullptr;
        TestWorld::TearDown();
        Engine::Application::SetPersistentDataPath({});
    }
    // Two frames let a signed-out or a refused command finish but fall short of the read-back
    // delay. The returned command can still be asked how it ended.
    UpdateLeaderBoardsCommand* Run(Quarnix::Core::Args args) {
        auto* command = Quarnix::Core::MonoCommand::Execute<UpdateLeaderBoardsCommand>(std::move(args));
        Step(2);
        return command;
    }

    TempFolder folder;
    // Shared with the installed source, so a test can change the sign-in or the answer after SetUp
    // and the command sees it.
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
};

TEST_F(UpdateLeaderBoardsTest, SignedOutALostMatchIsAddedToTheTotalsAndSaved) {
    auto* command = Run({UpdateLeaderBoardsCommand::InitArgs(-1, -1)});
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->FinishedWithSuccess());
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 4);
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 1);
    EXPECT_EQ(reports->reads, 0);
    // Saved: a model read back from the user's folder has the new totals.
    ASSERT_TRUE(std::filesystem::exists(folder / "model.json"));
    // Loaded from disk as a second model, because the running instance would show the new totals
    // even if nothing had been saved.
    auto stored = AppModel::Load(Quarnix::Data::StorageType::Documents, AppModel::FILE_NAME);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->TotalGoalsDifference(), 4);
    EXPECT_EQ(stored->TotalWinsDifference(), 1);
}

TEST_F(UpdateLeaderBoardsTest, SignedInTheTotalsAreReadBackFromTheServerAfterTheDelay) {
    reports->signedIn = true;
    // Adding the match locally would give 5 + 9 = 14 goals, so -7 can only have come from the
    // source.
    reports->server = Totals{-7, 3};
    auto* command = Run({UpdateLeaderBoardsCommand::InitArgs(9, 1)});
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(reports->reads, 0) << "read before the server had time to record the match";
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 5) << "the device adds nothing of its own";
    // Run has already used two frames. The two added here make up for the fraction lost in the
    // cast.
    Step(static_cast<int>(UpdateLeaderBoardsCommand::ReadBackDelay / FrameDt) + 2);
    EXPECT_EQ(reports->reads, 1);
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), -7);
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 3);
    auto stored = AppModel::Load(Quarnix::Data::StorageType::Documents, AppModel::FILE_NAME);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->TotalGoalsDifference(), -7);

    reports->server.reset(); // the server does not answer: the local copy stays
    Run({UpdateLeaderBoardsCommand::InitArgs(1, 1)});
    Step(static_cast<int>(UpdateLeaderBoardsCommand::ReadBackDelay / FrameDt) + 2);
    // The second read proves that the source was asked. The total stays at -7, where adding the
    // match would have made it -6.
    EXPECT_EQ(reports->reads, 2);
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), -7);
}

TEST_F(UpdateLeaderBoardsTest, AMatchAfterLogOutCountsFromZeroInsteadOfOverflowingTheUnknownMarker) {
    // Logging out replaces the total with a marker, which must not be used as a number. The match
    // counts from zero instead: 0 - 3 = -3.
    AppModel::Instance()->LogOut();
    ASSERT_EQ(AppModel::Instance()->TotalGoalsDifference(), AppModel::UnknownTotal);
    Run({UpdateLeaderBoardsCommand::InitArgs(-3, -1)});
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), -3);
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), -1);
    EXPECT_TRUE(AppModel::Instance()->IsUserLogOut()) << "the server's totals still win at the next sign-in";
}

TEST_F(UpdateLeaderBoardsTest, AWrongArgumentListFailsAndChangesNothing) {
    // A valid list holds exactly one InitArgs record. The cases are no argument, bare numbers in
    // place of a record, and one record too many.
    struct Case {
        const char* name;
        Quarnix::Core::Args args;
    } cases[] = {
        {"none", {}},
        {"two numbers", {-1, -1}},
        {"two records",
         {UpdateLeaderBoardsCommand::InitArgs(1, 1), UpdateLeaderBoardsCommand::InitArgs(1, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* command = Run(c.args);
        ASSERT_NE(command, nullptr);
        // A refused command still exists and reports failure, and the totals stay at 5 and 2.
        EXPECT_FALSE(command->FinishedWithSuccess());
        EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 5);
        EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 2);
    }
    EXPECT_EQ(reports->reads, 0);
}

} // namespace
