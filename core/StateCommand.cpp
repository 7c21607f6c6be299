/*
 * Starts a one-shot timer from the first argument and throws when there is none.
 */
#include "core/StateCommand.h"

namespace Quarnix::UI::Commands {

void TimeCommand::OnStart(const Core::Args& args) {
    if (args.empty()) throw std::invalid_argument("TimeCommand needs a number of seconds");
    ScheduleUpdate(Core::ToFloat(args[0]), false);
}

} // namespace Quarnix::UI::Commands
