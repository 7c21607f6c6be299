#pragma once

#include "net/NetState.h"

namespace Zolt::Net::States {

/// Connects to the relay with the signed-in player's values. Already connected, it reports the
/// controller's `Updated` and goes online; otherwise it finishes as soon as an attempt has
/// started (with failure when none could start). The controller's `IsOnline` and `Updated`
/// carry the outcome; `LogCause` names why the last attempt ended.
class ConnectState : public NetState {
public:
    /// Starts one connection attempt; false when it could not even start.
    static bool Connect(NetController& controller);
    static void LogCause(const NetController& controller);

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::Net::States
