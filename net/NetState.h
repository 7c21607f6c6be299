#pragma once

#include "core/StateCommand.h"
#include "net/NetController.h"

#include "engine/GameObject.h"

namespace Zolt::Net::States {

/// Base of the net states and commands: they live on the net controller's object (and a command
/// executed elsewhere uses the application's net controller).
class NetState : public Quarnix::Core::StateCommand {
public:
    NetController* Controller() {
        if (auto* own = GetGameObject().GetComponent<NetController>()) return own;
        return NetController::Instance();
    }
};

} // namespace Zolt::Net::States
