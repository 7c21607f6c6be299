/*
 * Opens the relay connection, or moves the controller straight on to the online state when the
 * client is already connected and ready. The address starts from the configured host and port and
 * is replaced by the relay named by the online services if that one parses. The command's result
 * tells whether an attempt could be made or was already under way, not that the client is ready.
 */
#include "net/ConnectState.h"

#include "app/AppConfig.h"
#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"
#include "net/OnlineServices.h"
#include "net/OnlineState.h"

#include <cstdlib>

namespace Zolt::Net::States {

using Quarnix::Core::MonoLog;

namespace {
const char* CauseName(Online::DisconnectCause cause) {
    switch (cause) {
    case Online::DisconnectCause::None:
        return "None";
    case Online::DisconnectCause::ConnectFailed:
        return "ConnectFailed";
    case Online::DisconnectCause::AuthenticationFailed:
        return "AuthenticationFailed";
    case Online::DisconnectCause::AuthenticationTimeout:
        return "AuthenticationTimeout";
    case Online::DisconnectCause::NotAuthenticated:
        return "NotAuthenticated";
    case Online::DisconnectCause::ServerFull:
        return "ServerFull";
    case Online::DisconnectCause::ServerStopping:
        return "ServerStopping";
    case Online::DisconnectCause::Timeout:
        return "Timeout";
    // `Other` leaves the switch and shares the final return with any value that has no case.
    case Online::DisconnectCause::Other:
        break;
    }
    return "Other";
}
} // namespace

void ConnectState::OnStart(const Quarnix::Core::Args& args) {
    NetState::OnStart(args);
    NetController* controller = Controller();
    if (!controller) {
        FinishCommand(false);
        return;
    }
    // Listeners of `Updated` are told before the state changes, and no new connection is
    // attempted.
    if (controller->Client().IsConnectedAndReady()) {
        controller->Updated.Invoke(*controller);
        controller->StateMachine.ApplyState<OnlineState>();
        return;
    }
    FinishCommand(Connect(*controller));
}

bool ConnectState::Connect(NetController& controller) {
    OnlineServices* services = OnlineServices::Instance();
    if (!services) return false;
    // A client in any state but disconnected is left alone and counts as success, so a repeated
    // call does not start a second attempt.
    if (controller.Client().State() != Online::ClientState::Disconnected) return true;
    Online::RelaySettings settings;
    settings.Host = services->Settings().Host == "localhost" ? "127.0.0.1" : services->Settings().Host;
    settings.Port = services->Settings().RelayPort;
    // In a cluster the backend named the relay to use with the token.
    const std::string& relay = services->RealtimeRelay();
    // Host and port are replaced together or not at all. "relay3:5055" gives host "relay3" and
    // port 5055, while "relay3", ":5055" and "relay3:70000" keep the configured address. Text that
    // is not a number parses as 0 and is refused too.
    if (auto colon = relay.rfind(':'); colon != std::string::npos && colon > 0) {
        int port = std::atoi(relay.c_str() + colon + 1);
        if (port > 0 && port < 65536) {
            settings.Host = relay.substr(0, colon);
            settings.Port = static_cast<std::uint16_t>(port);
        }
    }
    settings.UserId = services->RealtimeUserId();
    settings.Token = services->RealtimeToken();
    settings.AppVersion = AppConfig::ClienVersion();
    return controller.Client().Connect(settings);
}

void ConnectState::LogCause(const NetController& controller) {
    MonoLog::Log(MonoLogChannel::Error, std::string("Cause: ") + CauseName(controller.LastDisconnectCause));
}

} // namespace Zolt::Net::States
