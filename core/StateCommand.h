#pragma once

#include "core/MonoCommand.h"

namespace Quarnix::Core {

/// A command that is a state of a state machine, or a side command of one.
class StateCommand : public TypedMonoCommand<StateCommand> {
protected:
    void OnStart(const Args&) override {}
};

} // namespace Quarnix::Core

namespace Quarnix::UI::Commands {

/// Finishes with success once the given number of seconds of game time has passed.
class TimeCommand : public Core::StateCommand {
protected:
    void OnStart(const Core::Args& args) override;
    void OnScheduledUpdate() override { FinishCommand(true); }
};

} // namespace Quarnix::UI::Commands
