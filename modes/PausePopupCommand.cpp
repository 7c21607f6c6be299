#include "modes/PausePopupCommand.h"

#include "match/scene/GameNotificationPopupController.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Game::Strategy::Commands {

void PausePopupCommand::OpenPausePopup() {
    _pausePanel = Quarnix::UI::UIManager::OpenPopUp<PopUps::GamePausePopupController>();
    auto* panel = _pausePanel.Get();
    if (!panel) return;
    _backHandler = panel->OnBackClick.Add([this] {
        if (auto* p = _pausePanel.Get()) p->OnBackClick.Remove(_backHandler);
        _backHandler = 0;
        BackClicked();
    });
    _continueHandler = panel->OnContinueClick.Add([this] {
        if (auto* p = _pausePanel.Get()) p->OnContinueClick.Remove(_continueHandler);
        _continueHandler = 0;
        if (GameSceneController* c = Controller()) c->OnUnPause();
    });
}

void PausePopupCommand::OnReleaseResources() {
    if (auto* p = _pausePanel.Get()) {
        if (_backHandler) p->OnBackClick.Remove(_backHandler);
        if (_continueHandler) p->OnContinueClick.Remove(_continueHandler);
    }
    GameState::OnReleaseResources();
}

} // namespace Zolt::UI::Game::Strategy::Commands
