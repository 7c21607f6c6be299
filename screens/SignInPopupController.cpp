/*
 * Checks the typed name and password, sends them to OnlineServices and turns the answer into
 * either a message or a closed pop-up. Both buttons and Enter in the password field lead to
 * Submit. _busy marks a request under way and _done a settled outcome; between them they keep a
 * second request from starting and a late answer from replacing the outcome. _answer is filled in
 * before Close is called, so code that runs on closing can already read the result.
 */
#include "screens/SignInPopupController.h"

#include "app/AppConfig.h"
#include "look/ClickSound.h"
#include "ui/EngineSeams.h"

#include "engine/GameObject.h"
#include "engine/render/EventSystem.h"

namespace Zolt::UI::PopUps {

using Net::OnlineServices;

std::string SignInPopupController::ErrorText(const Net::SignInAnswer& answer) {
    const auto& texts = AppConfig::Texts()->SignInPopup;
    const std::pair<const char*, const std::string*> known[] = {
        {"invalid_name", &texts.InvalidName},
        {"invalid_password", &texts.InvalidPassword},
        {"name_taken", &texts.NameTaken},
        {"unknown_user", &texts.UnknownUser},
        {"wrong_password", &texts.WrongPassword},
        {"too_many_attempts", &texts.TooManyAttempts},
        {"busy", &texts.Busy},
        {"no_answer", &texts.NoAnswer},
    };
    // A known code whose text is empty falls through to the provider's own message, and to
    // texts.Failed when that is empty too.
    for (const auto& [code, text] : known)
        if (answer.ErrorCode == code && !text->empty()) return *text;
    return answer.Error.empty() ? texts.Failed : answer.Error;
}

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): a Hebrew name of four letters
// takes eight bytes and counts as 4.
bool SignInPopupController::IsValidName(const std::string& name) {
    std::size_t letters = 0;
    for (char c : name)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++letters;
    // The length test has to come first: it rules out the empty name, for which front() and back()
    // are undefined.
    return letters >= 3 && letters <= 32 && name.front() != ' ' && name.back() != ' ';
}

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
    // Enter in the name goes on to the password; Enter there signs in, as SIGN IN does.
    if (_nameField)
        _nameSubmitHandler = _nameField->OnSubmit.AddListener([this](const std::string&) {
            if (_passwordField) Engine::EventSystem::SetSelected(&_passwordField->GetGameObject());
        });
    if (_passwordField)
        _passwordSubmitHandler = _passwordField->OnSubmit.AddListener(
            [this](const std::string&) { Submit(OnlineServices::AccountMode::Existing); });
    if (_nameField) Engine::EventSystem::SetSelected(&_nameField->GetGameObject());
    ShowError("");
}

void SignInPopupController::Submit(OnlineServices::AccountMode mode) {
    if (_busy || _done) return;
    std::string name = _nameField ? _nameField->GetText() : std::string();
    std::string password = _passwordField ? _passwordField->GetText() : std::string();
    const auto& texts = AppConfig::Texts()->SignInPopup;
    if (name.empty()) {
        ShowError(texts.EnterName);
        return;
    }
    if (!IsValidName(name)) {
        ShowError(texts.InvalidName);
        return;
    }
    if (password.empty()) {
        ShowError(texts.EnterPassword);
        return;
    }
    // Set before the request goes out, so that an answer delivered straight away is not
    // overwritten by the busy state or the progress text.
    SetBusy(true);
    ShowError(mode == OnlineServices::AccountMode::Create ? texts.Creating : texts.SigningIn);
    // The callback holds a Ref instead of `this` and looks it up again, because the pop-up may be
    // gone or cancelled when the answer comes; in both cases the answer is dropped.
    Engine::Ref<SignInPopupController> self(this);
    OnlineServices::Instance()->SignIn(name, password, mode, [self](const Net::SignInAnswer& answer) {
        SignInPopupController* me = self.Get();
        if (!me || me->_done) return;
        me->SetBusy(false);
        if (!answer.IsLoggedIn()) {
            me->ShowError(ErrorText(answer));
            return;
        }
        me->_answer = answer;
        me->_done = true;
        me->Close();
    });
}

// Works during a request too: _busy is not tested, and _done makes the callback ignore the answer
// still to come. The answer is reset first, so nothing from before stays beside Cancelled.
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

// The listeners capture `this`, so they are taken off here. An id of 0 means not subscribed;
// zeroing the ids makes a repeated call remove nothing.
void SignInPopupController::OnReleaseResources() {
    if (_signInBtn && _signInHandler) _signInBtn->OnClick.RemoveListener(_signInHandler);
    if (_createBtn && _createHandler) _createBtn->OnClick.RemoveListener(_createHandler);
    if (_nameField && _nameSubmitHandler) _nameField->OnSubmit.RemoveListener(_nameSubmitHandler);
    if (_passwordField && _passwordSubmitHandler)
        _passwordField->OnSubmit.RemoveListener(_passwordSubmitHandler);
    _signInHandler = _createHandler = _nameSubmitHandler = _passwordSubmitHandler = 0;
    UIPopUpController::OnReleaseResources();
}

} // namespace Zolt::UI::PopUps
