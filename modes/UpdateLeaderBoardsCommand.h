#pragma once

#include "core/StateCommand.h"

namespace Zolt::Net::Commands {

/// Records a finished match's goal difference and wins difference in the user's totals.
/// Arguments: [int goalsDifference, int winsDifference]. Until the leaderboards exist it records
/// nothing and finishes at once.
class UpdateLeaderBoardsCommand : public Quarnix::Core::StateCommand {
protected:
    void OnStart(const Quarnix::Core::Args&) override { FinishCommand(true); }
};

} // namespace Zolt::Net::Commands
