/*
 * Checks the id, asks the backend for the account and finishes the command from the backend's
 * callback.
 */
#include "net/GetPlayerProfileCommand.h"

#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"
#include "net/OnlineServices.h"

namespace Zolt::Net::Commands {

void GetPlayerProfileCommand::OnStart(const Quarnix::Core::Args& args) {
    NetState::OnStart(args);
    std::string id;
    // The pointer form of any_cast gives null for another type, so a `const char*` argument leaves
    // the id empty and the command fails.
    if (!args.empty())
        if (const auto* text = std::any_cast<std::string>(&args[0])) id = *text;
    OnlineServices* services = OnlineServices::Instance();
    if (id.empty() || !services) {
        FinishCommand(false);
        return;
    }
    Engine::Ref<GetPlayerProfileCommand> self(this);
    services->Backend().GetAccountInfo(id, [self](const Online::Result<Online::AccountInfo>& r) {
        GetPlayerProfileCommand* me = self.Get();
        // An answer for a command that is gone or has already ended is dropped.
        if (!me || !me->IsRunning()) return;
        if (!r.Ok) {
            Quarnix::Core::MonoLog::Log(MonoLogChannel::Error, r.Error.Message);
            me->FinishCommand(false);
            return;
        }
        // Stored before finishing, because responders read Result when the command succeeds.
        me->Result = r.Value;
        me->FinishCommand(true);
    });
}

} // namespace Zolt::Net::Commands
