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

struct Reports : IScoreReporter, IUserDataStore {
    std::vector<std::pair<std::string, int>> scores;
    std::vector<std::map<std::string, std::string>> data;
    bool signedIn = true;
    void ReportScore(const std::string& id, int score) override { scores.emplace_back(id, score); }
    bool IsSignedIn() const override { return signedIn; }
    void UpdateUserData(const std::map<std::string, std::string>& d) override { data.push_back(d); }
};

class UpdateLeaderBoardsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Engine::Application::SetPersistentDataPath(folder.Path());
        LeaderBoardReports::Install(std::static_pointer_cast<IScoreReporter>(reports));
        LeaderBoardReports::Install(std::static_pointer_cast<IUserDataStore>(reports));
        Zolt::RegisterApplication();
        for (int i = 0; i < 10 && !Zolt::AppController::Instance()->IsReady(); ++i)
            Step();
        ASSERT_TRUE(Zolt::AppController::Instance()->IsReady());
        AppModel::Instance()->SetTotalScore(5, 2);
    }
    void TearDown() override {
        LeaderBoardReports::Install(std::shared_ptr<IScoreReporter>());
        LeaderBoardReports::Install(std::shared_ptr<IUserDataStore>());
        Zolt::UI::UIProjectController::InitializeHook = nullptr;
        TestWorld::TearDown();
        Engine::Application::SetPersistentDataPath({});
    }
    UpdateLeaderBoardsCommand* Run(Quarnix::Core::Args args) {
        auto* command = Quarnix::Core::MonoCommand::Execute<UpdateLeaderBoardsCommand>(std::move(args));
        Step(2);
        return command;
    }

    TempFolder folder;
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
};

TEST_F(UpdateLeaderBoardsTest, ALostMatchIsAddedToTheTotalsReportedAndSaved) {
    auto* command = Run({UpdateLeaderBoardsCommand::InitArgs(-1, -1)});
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->FinishedWithSuccess());
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 4);
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 1);
    const auto& game = *Zolt::AppConfig::Game();
    std::vector<std::pair<std::string, int>> scores{{game.GoalsDifferenceLeaderBoardID, 4},
                                                    {game.WinsDifferenceLeaderBoardID, 1}};
    EXPECT_EQ(reports->scores, scores);
    ASSERT_EQ(reports->data.size(), 1u);
    EXPECT_EQ(reports->data[0].at("GoalsDifference"), "4");
    EXPECT_EQ(reports->data[0].at("WinsDifference"), "1");
    // Saved: a model read back from the user's folder has the new totals.
    ASSERT_TRUE(std::filesystem::exists(folder / "model.json"));
    auto stored = AppModel::Load(Quarnix::Data::StorageType::Documents, AppModel::FILE_NAME);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->TotalGoalsDifference(), 4);
    EXPECT_EQ(stored->TotalWinsDifference(), 1);
}

TEST_F(UpdateLeaderBoardsTest, SignedOutTheBackendHearsNothingButTheTotalsStillChange) {
    reports->signedIn = false;
    Run({UpdateLeaderBoardsCommand::InitArgs(3, 1)});
    EXPECT_TRUE(reports->data.empty());
    EXPECT_EQ(reports->scores.size(), 2u);
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 8);
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 3);
}

TEST_F(UpdateLeaderBoardsTest, AMatchAfterLogOutCountsFromZeroInsteadOfOverflowingTheUnknownMarker) {
    AppModel::Instance()->LogOut();
    ASSERT_EQ(AppModel::Instance()->TotalGoalsDifference(), AppModel::UnknownTotal);
    Run({UpdateLeaderBoardsCommand::InitArgs(-3, -1)});
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), -3);
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), -1);
    EXPECT_TRUE(AppModel::Instance()->IsUserLogOut()) << "the server's totals still win at the next sign-in";
}

TEST_F(UpdateLeaderBoardsTest, AWrongArgumentListFailsAndChangesNothing) {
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
        EXPECT_FALSE(command->FinishedWithSuccess());
        EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 5);
        EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 2);
    }
    EXPECT_TRUE(reports->scores.empty());
    EXPECT_TRUE(reports->data.empty());
}

} // namespace
