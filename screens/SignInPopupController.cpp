/*
 * Runs one sign-in request at a time from the pop-up's fields and keeps the outcome for whoever
 * opened it. A button click leads to Submit, which checks the input, locks the widgets and sends
 * the request; the answer either shows an error and unlocks them, or is stored and closes the
 * pop-up. `_busy` bars a second request while one is open, and `_done` makes the first ending
 * final.
 */
#include "screens/SignInPopupController.h"

#include "screens/ClickSound.h"
#include "ui/EngineSeams.h"

#include "engine/GameObject.h"
#include "engine/render/EventSystem.h"

namespace Zolt::UI::PopUps {

using Net::OnlineServices;

void SignInPopupController::OnStart(const Quarnix::Core::Args& args) {
    UIPopUpController::OnStart(args);
    if (_signInBtn)
        _signInHandler = _signInBtn->OnClick.AddListener([this] {
            PlayClick();
            Submit(OnlineServices::AccountMode::Existing);
        });
    if (_createBtn)
        _createHandler = _createBtn->OnClick.AddListener([this] {
            PlayClick();
            Submit(OnlineServices::AccountMode::Create);
        });
    if (_nameField) Engine::EventSystem::SetSelected(&_nameField->GetGameObject());
    ShowError("");
}

// Rejected input returns before SetBusy, so the fields stay usable. The name is checked first:
// with both fields empty, only the name message appears.
void SignInPopupController::Submit(OnlineServices::AccountMode mode) {
    if (_busy || _done) return;
    std::string name = _nameField ? _nameField->GetText() : std::string();
    std::string password = _passwordField ? _passwordField->GetText() : std::string();
    if (name.empty()) {
        ShowError("Enter your display name");
        return;
    }
    if (password.empty()) {
        ShowError("Enter your password");
        return;
    }
    SetBusy(true);
    // The error line doubles as the progress line, so this also replaces an earlier error.
    ShowError(mode == OnlineServices::AccountMode::Create ? "Creating the account..." : "Signing in...");
    // The answer may come after the pop-up is gone, so the callback holds a Ref and tests it
    // instead of using `this`.
    Engine::Ref<SignInPopupController> self(this);
    OnlineServices::Instance()->SignIn(name, password, mode, [self](const Net::SignInAnswer& answer) {
        SignInPopupController* me = self.Get();
        if (!me || me->_done) return;
        me->SetBusy(false);
        if (!answer.IsLoggedIn()) {
            me->ShowError(answer.Error.empty() ? "The sign-in failed" : answer.Error);
            return;
        }
        me->_answer = answer;
        me->_done = true;
        me->Close();
    });
}

// Works during an open request too: the answer that comes later finds `_done` set and is dropped.
void SignInPopupController::Cancel() {
    if (_done) return;
    _done = true;
    _answer = {};
    _answer.Cancelled = true;
    Close();
}

void SignInPopupController::Update() {
    UIPopUpController::Update();
    if (Quarnix::UI::EngineSeams::BackKeyDown()) Cancel();
}

void SignInPopupController::SetBusy(bool busy) {
    _busy = busy;
    for (Engine::Selectable* s : {static_cast<Engine::Selectable*>(_signInBtn.Get()),
                                  static_cast<Engine::Selectable*>(_createBtn.Get()),
                                  static_cast<Engine::Selectable*>(_nameField.Get()),
                                  static_cast<Engine::Selectable*>(_passwordField.Get())})
        if (s) s->SetInteractable(!busy);
}

void SignInPopupController::ShowError(const std::string& message) {
    if (_errorText) _errorText->SetText(message);
}

void SignInPopupController::OnReleaseResources() {
    if (_signInBtn && _signInHandler) _signInBtn->OnClick.RemoveListener(_signInHandler);
    if (_createBtn && _createHandler) _createBtn->OnClick.RemoveListener(_createHandler);
    // Zero means no listener, so a repeated release skips the removal.
    _signInHandler = _createHandler = 0;
    UIPopUpController::OnReleaseResources();
}

} // namespace Zolt::UI::PopUps
