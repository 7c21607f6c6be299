#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "match/scene/GameState.h"

namespace Zolt::UI::PopUps {
class LoadingPopupController;
}

namespace Zolt::UI::Game::Strategy::Commands::Remote {

/// The match against the computer dressed as an online one: a random other team in a random
/// formation, the user's match model (the user owns it and plays first), the online top panel with
/// the computer's taunts in the opponent's bubble, and the ordinary match clock, 2 s after the
/// scene began as an online start would come.
class RemoteAIInitCommand : public GameState {
public:
    static constexpr float StartDelay = 2.0f;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;

private:
    Engine::Routine StartLater();

    Engine::Ref<UI::PopUps::LoadingPopupController> _loadingPopup;
};

} // namespace Zolt::UI::Game::Strategy::Commands::Remote
