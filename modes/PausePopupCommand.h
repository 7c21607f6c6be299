#pragma once

#include "core/Event.h"
#include "engine/Ref.h"
#include "match/scene/GameState.h"

namespace Zolt::UI::Game::PopUps {
class GamePausePopupController;
}

namespace Zolt::UI::Game::Strategy::Commands {

/// Base of the pause commands: the pause pop-up, whose continue button resumes the match. The
/// command lasts as long as the pause: it finishes when the match resumes, and when it is ended
/// early (the final whistle) it closes what it still shows. Each button's handler is removed once
/// clicked and on release.
class PausePopupCommand : public GameState {
public:
    PopUps::GamePausePopupController* PausePanel() const { return _pausePanel.Get(); }

protected:
    void OnReleaseResources() override;

    void OpenPausePopup();
    /// The pop-up's back button.
    virtual void BackClicked() = 0;
    /// The match resumes: the pause is over.
    void Resume();

private:
    void Forget();

    Engine::Ref<PopUps::GamePausePopupController> _pausePanel;
    Quarnix::Core::HandlerId _backHandler = 0;
    Quarnix::Core::HandlerId _continueHandler = 0;
};

} // namespace Zolt::UI::Game::Strategy::Commands
