/*
 * Drives a pop-up with two answers: OnStart takes its texts from the configuration and connects
 * each button to Clicked, which raises the matching event and then closes the pop-up.
 * OnReleaseResources disconnects the buttons by the ids kept from OnStart.
 */
#include "modes/LiveTournamentPopupController.h"

#include "app/AppConfig.h"
#include "app/TextsConfig.h"
#include "engine/GameObject.h"

namespace Zolt::UI::PopUps {

namespace {

// The caption sits on a child object named Text; if the button, the child or its text component is
// absent, nothing changes.
void SetCaption(Engine::Button* button, const std::string& caption) {
    if (!button) return;
    if (auto* child = button->GetGameObject().FindChild("Text"))
        if (auto* text = child->GetComponent<Engine::Text>()) text->SetText(caption);
}

} // namespace

void LiveTournamentPopupController::OnStart(const Quarnix::Core::Args& args) {
    UIPopUpController::OnStart(args);
    const auto& texts = AppConfig::Texts()->LiveTournamentPopup;
    if (auto* b = _confirmBtn.Get())
        _confirmHandler = b->OnClick.AddListener([this] { Clicked(OnConfirmClicked); });
    if (auto* b = _cancelBtn.Get())
        _cancelHandler = b->OnClick.AddListener([this] { Clicked(OnCancelClicked); });
    if (auto* t = _notificationText.Get()) t->SetText(texts.Notification);
    SetCaption(_confirmBtn.Get(), texts.Confirm);
    SetCaption(_cancelBtn.Get(), texts.Cancel);
}

// Listeners run before Close, so they are called while the pop-up has not yet been told to close.
// Close follows even when nobody listens.
void LiveTournamentPopupController::Clicked(Quarnix::Core::Event<>& raised) {
    // The button itself clicks (every button of the screens does).
    if (!raised.Empty()) raised.Invoke();
    Close();
}

void LiveTournamentPopupController::SetActiveConfirmButton(bool value) {
    if (auto* b = _confirmBtn.Get()) b->GetGameObject().SetActive(value);
}

void LiveTournamentPopupController::SetActiveCancelButton(bool value) {
    if (auto* b = _cancelBtn.Get()) b->GetGameObject().SetActive(value);
}

void LiveTournamentPopupController::OnReleaseResources() {
    // Both listeners capture this, so they are removed before the base release runs.
    if (auto* b = _confirmBtn.Get()) b->OnClick.RemoveListener(_confirmHandler);
    if (auto* b = _cancelBtn.Get()) b->OnClick.RemoveListener(_cancelHandler);
    UIPopUpController::OnReleaseResources();
}

} // namespace Zolt::UI::PopUps
