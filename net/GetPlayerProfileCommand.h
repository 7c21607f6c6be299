#pragma once

#include "net/NetState.h"
#include "net/client/BackendClient.h"

namespace Zolt::Net::Commands {

/// Reads another player's account at the backend. Argument: the backend player id (text).
/// Succeeds with `Result`; fails after logging the backend's message.
class GetPlayerProfileCommand : public States::NetState {
public:
    Online::AccountInfo Result;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::Net::Commands
