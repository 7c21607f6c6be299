/*
 * Reads the user's name from the identity service, shortens it and writes name and picture address
 * to the backend and to the local player. `OnStart` asks for the name, and its callback passes the
 * answer to `OnName`, which finishes the command. If the services, the controller or the name are
 * missing, it finishes with false and changes nothing.
 */
#include "net/SynchronizeFacebookDataCommand.h"

#include "app/AppModel.h"
#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"
#include "net/OnlineServices.h"

#include <vector>

namespace Zolt::Net::Commands {

using Quarnix::Core::MonoLog;

std::string SynchronizeFacebookDataCommand::ShortName(const std::string& name) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    // Empty parts are kept: "Ada  Lovelace" with two spaces splits into "Ada", "" and "Lovelace",
    // so the second part is empty and the name is returned whole.
    while (true) {
        auto at = name.find(' ', from);
        parts.push_back(name.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    if (parts.size() < 2 || parts[1].empty()) return name;
    // The initial is the second word's first character, whole (it may take several bytes).
    std::size_t length = 1;
    // UTF-8 continuation bytes have the form 10xxxxxx. For "Zoe Émile" the É is the bytes C3 89,
    // so `length` becomes 2.
    while (length < parts[1].size() && (static_cast<unsigned char>(parts[1][length]) & 0xc0) == 0x80)
        ++length;
    return parts[0] + " " + parts[1].substr(0, length);
}

void SynchronizeFacebookDataCommand::OnStart(const Quarnix::Core::Args& args) {
    NetState::OnStart(args);
    OnlineServices* services = OnlineServices::Instance();
    NetController* controller = Controller();
    if (!services || !controller) {
        FinishCommand(false);
        return;
    }
    Engine::Ref<SynchronizeFacebookDataCommand> self(this);
    services->Identity().GetName(controller->FacebookUserId, services->AccessToken(),
                                 [self](const Online::Result<Online::IdentityProfile>& r) {
                                     SynchronizeFacebookDataCommand* me = self.Get();
                                     // The answer comes in a later `Dispatch()`, when the command
                                     // may be gone or already stopped.
                                     if (!me || !me->IsRunning()) return;
                                     if (!r.Ok) {
                                         MonoLog::Log(MonoLogChannel::Error, r.Error.Message);
                                         me->FinishCommand(false);
                                         return;
                                     }
                                     me->OnName(r.Value.Name);
                                 });
}

void SynchronizeFacebookDataCommand::OnName(const std::string& fullName) {
    OnlineServices* services = OnlineServices::Instance();
    std::string name = ShortName(fullName);
    auto logError = [](const Online::Result<Online::Done>& r) {
        if (!r.Ok) MonoLog::Log(MonoLogChannel::Error, r.Error.Message);
    };
    // The two backend updates are not waited for: the command ends with true below, and a later
    // failure is just logged.
    services->Backend().UpdateDisplayName(name, logError);
    std::string url = services->Identity().PictureUrl(Controller()->FacebookUserId, 128);
    if (auto model = AppModel::Instance(); model && model->Player) {
        model->Player->AvatarUrl = url;
        model->Player->Name = name;
        model->Player->SetChanged();
        model->Save();
    }
    services->Backend().UpdateAvatarUrl(url, logError);
    FinishCommand(true);
}

} // namespace Zolt::Net::Commands
