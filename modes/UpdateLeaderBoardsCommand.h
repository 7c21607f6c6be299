#pragma once

#include "core/StateCommand.h"

namespace Zolt::Net::Commands {

/// A finished match's goal difference and wins difference for the user's totals. Signed out, they
/// are added to the totals of the user model. Signed in, the server keeps the totals from the
/// matches it recorded itself: the command reads them back into the user model once the server
/// has had time to record this one (`ReadBackDelay` seconds of game time). Argument: one
/// `InitArgs`; any other argument list fails and changes nothing.
class UpdateLeaderBoardsCommand : public Quarnix::Core::StateCommand {
public:
    static constexpr float ReadBackDelay = 2.0f;

    struct InitArgs {
        InitArgs() = default;
        InitArgs(int goalsDifference, int winsDifference)
            : GoalsDifference(goalsDifference), WinsDifference(winsDifference) {}
        int GoalsDifference = 0;
        int WinsDifference = 0;
    };

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
};

} // namespace Zolt::Net::Commands
