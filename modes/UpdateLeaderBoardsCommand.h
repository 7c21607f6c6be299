#pragma once

#include "core/StateCommand.h"

#include <functional>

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

    /// Reads the signed-in player's totals back from the server into the user model (after a match
    /// the server recorded); `done` hears whether they were read.
    static void ReadTotalsBack(std::function<void(bool read)> done = {});

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
};

} // namespace Zolt::Net::Commands
