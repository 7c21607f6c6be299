#pragma once

#include "core/Event.h"
#include "engine/Ref.h"
#include "modes/LiveTournamentPopupController.h"

#include <functional>

namespace Zolt::UI::PopUps {

/// The question before leaving a cup: opens the leave pop-up (once while it is open) and hands the
/// answer on. Either answer forgets the pop-up, and so does release.
class LeaveQuestion {
public:
    LeaveQuestion() = default;
    LeaveQuestion(const LeaveQuestion&) = delete;
    LeaveQuestion& operator=(const LeaveQuestion&) = delete;
    ~LeaveQuestion() { Release(); }

    /// Opens the pop-up unless it is already open.
    void Ask(std::function<void()> onCancel, std::function<void()> onConfirm);
    LiveTournamentPopupController* PopUp() const { return _popUp.Get(); }
    /// Stops listening to the pop-up and forgets it.
    void Release();
    /// Closes the pop-up if it is still open, unanswered, and forgets it.
    void Close();

private:
    Engine::Ref<LiveTournamentPopupController> _popUp;
    Quarnix::Core::HandlerId _cancelHandler = 0;
    Quarnix::Core::HandlerId _confirmHandler = 0;
};

} // namespace Zolt::UI::PopUps
