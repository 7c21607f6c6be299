#include "modes/UpdateLeaderBoardsCommand.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/GameConfig.h"
#include "modes/LeaderBoardReports.h"

#include <any>

namespace Zolt::Net::Commands {

void UpdateLeaderBoardsCommand::OnStart(const Quarnix::Core::Args& args) {
    StateCommand::OnStart(args);
    const auto* init = args.size() == 1 ? std::any_cast<InitArgs>(&args[0]) : nullptr;
    auto model = AppModel::Instance();
    if (!init || !model) {
        FinishCommand(false);
        return;
    }
    model->AddToTotalScore(init->GoalsDifference, init->WinsDifference); // saves the model
    int goals = model->TotalGoalsDifference();
    int wins = model->TotalWinsDifference();
    const auto& game = *AppConfig::Game();
    LeaderBoardReports::Scores().ReportScore(game.GoalsDifferenceLeaderBoardID, goals);
    LeaderBoardReports::Scores().ReportScore(game.WinsDifferenceLeaderBoardID, wins);
    if (LeaderBoardReports::UserData().IsSignedIn())
        LeaderBoardReports::UserData().UpdateUserData(
            {{"GoalsDifference", std::to_string(goals)}, {"WinsDifference", std::to_string(wins)}});
    FinishCommand(true);
}

} // namespace Zolt::Net::Commands
