#pragma once

#include "core/StateCommand.h"

namespace Zolt::Net::Commands {

/// Adds a finished match's goal difference and wins difference to the user's totals, reports the
/// new totals to the game service's leaderboards and the backend, and stores them in the user
/// model. Argument: one `InitArgs`; any other argument list fails and changes nothing.
class UpdateLeaderBoardsCommand : public Quarnix::Core::StateCommand {
public:
    struct InitArgs {
        InitArgs() = default;
        InitArgs(int goalsDifference, int winsDifference)
            : GoalsDifference(goalsDifference), WinsDifference(winsDifference) {}
        int GoalsDifference = 0;
        int WinsDifference = 0;
    };

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::Net::Commands
