/*
 * Shows the pause pop-up and reacts to its two buttons. Continue un-pauses the controller and
 * finishes the command, while back is left to the derived class. Both handlers call `Forget`
 * first, so on release a panel that is still referenced is one nobody has answered.
 */
#include "modes/PausePopupCommand.h"

#include "match/scene/GameNotificationPopupController.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Game::Strategy::Commands {

void PausePopupCommand::OpenPausePopup() {
    _pausePanel = Quarnix::UI::UIManager::OpenPopUp<PopUps::GamePausePopupController>();
    auto* panel = _pausePanel.Get();
    if (!panel) return;
    // Each button closes the pop-up itself once its listeners have run.
    _backHandler = panel->OnBackClick.Add([this] {
        Forget();
        BackClicked();
    });
    _continueHandler = panel->OnContinueClick.Add([this] {
        Forget();
        Resume();
    });
}

void PausePopupCommand::Resume() {
    if (GameSceneController* c = Controller()) c->OnUnPause();
    FinishCommand(true);
}

void PausePopupCommand::Forget() {
    if (auto* p = _pausePanel.Get()) {
        if (_backHandler) p->OnBackClick.Remove(_backHandler);
        if (_continueHandler) p->OnContinueClick.Remove(_continueHandler);
    }
    // Zero stands for "not subscribed", which the checks above rely on.
    _backHandler = _continueHandler = 0;
    _pausePanel = nullptr;
}

void PausePopupCommand::OnReleaseResources() {
    // Still open: the pause was ended under it.
    if (auto* p = _pausePanel.Get()) {
        // `Forget` empties `_pausePanel`, so the pop-up is closed through the local pointer.
        Forget();
        p->Close();
    }
    GameState::OnReleaseResources();
}

} // namespace Zolt::UI::Game::Strategy::Commands
