#pragma once

#include "match/scene/GameState.h"
#include "modes/SingleGameCommands.h"

/// Commands of the modes that are built later. Until then the offline ones behave as their
/// single-player counterparts and the online ones finish at once.
namespace Zolt::UI::Game::Strategy::Commands {

namespace Remote {
/// Finishes with success at once.
class FinishAtOnceCommand : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override {
        GameState::OnStart(args);
        FinishCommand(true);
    }
};
class RemoteGameInitCommand : public FinishAtOnceCommand {};
class RemoteGameRedirectCommand : public FinishAtOnceCommand {};
class RemoteGameTurnCommand : public FinishAtOnceCommand {};
class RemoteGamePlayCommand : public FinishAtOnceCommand {};
class RemoteGameWaitCommand : public FinishAtOnceCommand {};
class RemoteGameSpectateCommand : public FinishAtOnceCommand {};
class RemoteGameResultCommand : public FinishAtOnceCommand {};
class RemoteAIInitCommand : public Single::SingleGameInitCommand {};
} // namespace Remote

} // namespace Zolt::UI::Game::Strategy::Commands
