#pragma once

#include "net/NetState.h"

namespace Zolt::Net::States {

/// The idle net state after connecting or after a search ended.
class OnlineState : public NetState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::Net::States
