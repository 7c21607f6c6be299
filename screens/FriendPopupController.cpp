/*
 * Turns a button press, Enter or the back key into one stored choice and closes the pop-up.
 * CreateCode and Join end in Choose, the back key in Cancel; both share `_done`, so the first
 * outcome wins and later ones are ignored.
 */
#include "screens/FriendPopupController.h"

#include "app/AppConfig.h"
#include "look/ClickSound.h"
#include "net/wire/RoomCode.h"
#include "ui/EngineSeams.h"

#include "engine/GameObject.h"
#include "engine/render/EventSystem.h"

namespace Zolt::UI::PopUps {

void FriendPopupController::OnStart(const Quarnix::Core::Args& args) {
    UIPopUpController::OnStart(args);
    if (_createBtn)
        _createHandler = _createBtn->OnClick.AddListener([this] {
            PlayClick();
            CreateCode();
        });
    if (_joinBtn)
        _joinHandler = _joinBtn->OnClick.AddListener([this] {
            PlayClick();
            Join();
        });
    if (_codeField) {
        // The submitted text is ignored because Join reads the field itself, so Enter and the
        // button check the same text.
        _submitHandler = _codeField->OnSubmit.AddListener([this](const std::string&) { Join(); });
        Engine::EventSystem::SetSelected(&_codeField->GetGameObject());
    }
    if (_errorText) _errorText->SetText("");
}

void FriendPopupController::CreateCode() {
    Choose(Net::FriendMatch::Create());
}

void FriendPopupController::Join() {
    if (_done) return;
    std::string typed = _codeField ? _codeField->GetText() : std::string();
    auto code = Wire::NormaliseRoomCode(typed);
    // Returning before Choose leaves `_done` false, so the player can correct the text and try
    // again.
    if (!code) {
        if (_errorText) _errorText->SetText(AppConfig::Texts()->Friend.WrongCode);
        return;
    }
    Choose(Net::FriendMatch::Join(*code));
}

void FriendPopupController::Choose(Net::FriendMatch choice) {
    if (_done) return;
    // Set before Close, so a further press while the pop-up is closing cannot replace the choice.
    _done = true;
    _choice = std::move(choice);
    Close();
}

void FriendPopupController::Cancel() {
    if (_done) return;
    _done = true;
    _choice.reset();
    Close();
}

void FriendPopupController::Update() {
    UIPopUpController::Update();
    if (Quarnix::UI::EngineSeams::BackKeyDown()) Cancel();
}

void FriendPopupController::OnReleaseResources() {
    if (_createBtn && _createHandler) _createBtn->OnClick.RemoveListener(_createHandler);
    if (_joinBtn && _joinHandler) _joinBtn->OnClick.RemoveListener(_joinHandler);
    if (_codeField && _submitHandler) _codeField->OnSubmit.RemoveListener(_submitHandler);
    // Zeroed handles make a second call here remove nothing.
    _createHandler = _joinHandler = _submitHandler = 0;
    UIPopUpController::OnReleaseResources();
}

} // namespace Zolt::UI::PopUps
