/*
 * Updates the user's stored totals after a match by one of two paths. Signed out, the work is done
 * inside the start call; signed in, it is spread over a scheduled update and the server's answer,
 * which finishes the command.
 */
#include "modes/UpdateLeaderBoardsCommand.h"

#include "app/AppModel.h"
#include "engine/Ref.h"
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
    if (!LeaderBoardReports::Source().IsSignedIn()) {
        model->AddToTotalScore(init->GoalsDifference, init->WinsDifference); // saves the model
        FinishCommand(true);
        return;
    }
    ScheduleUpdate(ReadBackDelay, false);
}

void UpdateLeaderBoardsCommand::OnScheduledUpdate() {
    // The answer may come after this command is gone; the Ref then yields null and there is
    // nothing to finish.
    Engine::Ref<UpdateLeaderBoardsCommand> self(this);
    ReadTotalsBack([self](bool read) {
        if (UpdateLeaderBoardsCommand* me = self.Get()) me->FinishCommand(read);
    });
}

void UpdateLeaderBoardsCommand::ReadTotalsBack(std::function<void(bool read)> done) {
    LeaderBoardReports::Source().ReadTotals([done](std::optional<Totals> totals) {
        // Without totals the model keeps its old values, and done still hears false.
        if (auto model = AppModel::Instance(); model && totals)
            model->SetTotalScore(totals->GoalsDifference, totals->WinsDifference); // saves the model
        if (done) done(totals.has_value());
    });
}

} // namespace Zolt::Net::Commands
