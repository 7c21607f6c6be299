#pragma once

#include "core/Event.h"
#include "engine/Ref.h"
#include "match/scene/GameState.h"
#include "match/scene/ResultPopupController.h"

#include <string>

namespace Zolt::UI::Game::Strategy::Commands {

/// Base of the result commands: the result pop-up they open and its back button. The back handler
/// is removed once clicked and on release.
class ResultPopupCommand : public GameState {
public:
    using ResultType = PopUps::ResultPopupController::ResultType;

    PopUps::ResultPopupController* ResultPopup() const { return _resultPopup.Get(); }

protected:
    void OnReleaseResources() override;

    void OpenResultPopup(ResultType type, const std::string& message);
    /// "YOU WIN" when the local team won, else "LOSE".
    void OpenWinOrLosePopup(bool win);
    /// Puts `scoreText` under the message and leaves for the menu on back. The start button is
    /// hidden, or, with `playAgain`, offers PLAY AGAIN: the same match again from the kick-off.
    void LeaveForMenuOnBack(const std::string& scoreText, bool playAgain = false);

    /// The score line that tells a shoot-out and the full-time score apart.
    static std::string MatchScoreLine(const GameSceneController& c);

    Engine::Ref<PopUps::ResultPopupController> _resultPopup;
    Quarnix::Core::HandlerId _backHandler = 0;
    Quarnix::Core::HandlerId _startHandler = 0;
};

} // namespace Zolt::UI::Game::Strategy::Commands
