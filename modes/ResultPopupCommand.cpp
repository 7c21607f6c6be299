/*
 * Opens the result pop-up and connects its buttons to the scene controller: back shows the menu,
 * start plays the match again. The pop-up has to be opened before `LeaveForMenuOnBack`, which does
 * nothing without one. Either click takes off both handlers and zeroes their ids, so release
 * removes only what is still subscribed. Neither click finishes the command itself.
 */
#include "modes/ResultPopupCommand.h"

#include "app/AppConfig.h"
#include "app/TextsConfig.h"
#include "match/scene/TopPanelPopupController.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Game::Strategy::Commands {

using Result = PopUps::ResultPopupController;

void ResultPopupCommand::OpenResultPopup(ResultType type, const std::string& message) {
    _resultPopup = Quarnix::UI::UIManager::OpenPopUp<Result>({Result::OpenArgs(type, message)});
}

void ResultPopupCommand::OpenWinOrLosePopup(bool win) {
    const auto& texts = AppConfig::Texts()->GameScene;
    OpenResultPopup(win ? ResultType::Win : ResultType::Lose, win ? texts.Win : texts.Lose);
}

void ResultPopupCommand::LeaveForMenuOnBack(const std::string& scoreText, bool playAgain) {
    Result* popup = _resultPopup.Get();
    if (!popup) return;
    popup->SetScoreText(scoreText);
    popup->SetActiveStartButton(playAgain);
    if (playAgain) {
        popup->SetStartCaption(AppConfig::Texts()->GameScene.PlayAgain);
        _startHandler = popup->OnStartClick.Add([this] {
            // Both handlers go before the replay starts, so a second click, or a click on back,
            // cannot act on a match that is already restarting.
            if (auto* p = _resultPopup.Get()) {
                p->OnStartClick.Remove(_startHandler);
                p->OnBackClick.Remove(_backHandler);
            }
            _startHandler = _backHandler = 0;
            if (GameSceneController* gc = Controller()) gc->PlayAgain();
        });
    }
    _backHandler = popup->OnBackClick.Add([this] {
        if (auto* p = _resultPopup.Get()) {
            p->OnBackClick.Remove(_backHandler);
            // Zero when no replay was offered, and then there is nothing to remove.
            if (_startHandler) p->OnStartClick.Remove(_startHandler);
        }
        _backHandler = _startHandler = 0;
        if (GameSceneController* gc = Controller()) gc->ShowMenuScene();
    });
}

std::string ResultPopupCommand::MatchScoreLine(const GameSceneController& c) {
    const PopUps::TopPanelPopupController* panel = c.TopPanel.Get();
    // Without a top panel the line is made from the model's score alone, as for a match with no
    // shoot-out and no separate full-time score.
    return Result::ScoreLine(c.Model->Score, panel && panel->IsPenaltyShot(),
                             panel ? panel->FullTimeScore() : std::nullopt);
}

void ResultPopupCommand::OnReleaseResources() {
    if (auto* p = _resultPopup.Get(); p && _backHandler) p->OnBackClick.Remove(_backHandler);
    if (auto* p = _resultPopup.Get(); p && _startHandler) p->OnStartClick.Remove(_startHandler);
    GameState::OnReleaseResources();
}

} // namespace Zolt::UI::Game::Strategy::Commands
