/*
 * Fills in the message and the confirm caption when the pop-up opens, skipping a reference that is
 * unset; unusable arguments close it before either text is written.
 */
#include "look/NotificationPopupController.h"

#include "app/AppConfig.h"

#include "engine/GameObject.h"

namespace Zolt::UI::PopUps {

void NotificationPopupController::OnStart(const Quarnix::Core::Args& args) {
    UIPopUpController::OnStart(args);
    // The pointer form of any_cast gives null for another type, so a wrong count and a wrong type
    // share one exit.
    const auto* open = args.size() == 1 ? std::any_cast<OpenArgs>(&args[0]) : nullptr;
    if (!open) {
        Close();
        return;
    }
    if (_notificationText) _notificationText->SetText(open->Message);
    if (_confirmBtn)
        if (auto* label = _confirmBtn->GetGameObject().GetComponentInChildren<Engine::Text>(true))
            label->SetText(AppConfig::Texts()->LiveTournamentPopup.Confirm);
}

} // namespace Zolt::UI::PopUps
