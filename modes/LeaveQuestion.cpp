/*
 * Puts the leave question to the user and passes the answer to one of two callbacks. Both answers,
 * `Close` and the destructor go through `Release`, which takes off both listeners and empties the
 * reference, so one question runs at most one callback.
 */
#include "modes/LeaveQuestion.h"

#include "ui/UIManager.h"

namespace Zolt::UI::PopUps {

void LeaveQuestion::Ask(std::function<void()> onCancel, std::function<void()> onConfirm) {
    if (_popUp.Get()) return;
    _popUp = Quarnix::UI::UIManager::OpenPopUp<LiveTournamentPopupController>();
    LiveTournamentPopupController* popUp = _popUp.Get();
    if (!popUp) return;
    // The event calls a copy of its listeners, so a listener may release the question.
    _cancelHandler = popUp->OnCancelClicked.Add([this, onCancel = std::move(onCancel)] {
        // Released before the callback runs, so that the callback can ask again: `Ask` returns
        // early while `_popUp` is set.
        Release();
        if (onCancel) onCancel();
    });
    _confirmHandler = popUp->OnConfirmClicked.Add([this, onConfirm = std::move(onConfirm)] {
        Release();
        if (onConfirm) onConfirm();
    });
}

void LeaveQuestion::Close() {
    // Fetched first, because `Release` empties `_popUp`.
    LiveTournamentPopupController* popUp = _popUp.Get();
    Release();
    if (popUp) popUp->Close();
}

void LeaveQuestion::Release() {
    if (auto* popUp = _popUp.Get()) {
        popUp->OnCancelClicked.Remove(_cancelHandler);
        popUp->OnConfirmClicked.Remove(_confirmHandler);
    }
    _cancelHandler = _confirmHandler = 0;
    _popUp = nullptr;
}

} // namespace Zolt::UI::PopUps
