#pragma once

#include "net/OnlineServices.h"
#include "ui/UIPopUpController.h"

#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/InputField.h"
#include "engine/render/Text.h"

#include <string>

namespace Zolt::UI::PopUps {

/// The sign-in at the game's own sign-in provider: a display name and a password, SIGN IN for an
/// account that exists and CREATE ACCOUNT for a new one. The provider's errors are shown in the
/// pop-up; it closes once signed in, or cancelled by the back key (Escape). `Answer` holds the
/// outcome.
class SignInPopupController : public Quarnix::UI::UIPopUpController {
public:
    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::InputField> _nameField;
    Engine::Ref<Engine::InputField> _passwordField;
    Engine::Ref<Engine::Button> _signInBtn;
    Engine::Ref<Engine::Button> _createBtn;
    Engine::Ref<Engine::Text> _errorText;

    const Net::SignInAnswer& Answer() const { return _answer; }
    bool IsBusy() const { return _busy; }
    /// Signs in with what the fields hold, as the two buttons do.
    void Submit(Net::OnlineServices::AccountMode mode);
    /// Gives up, as the back key does.
    void Cancel();
    /// What the pop-up shows for a refused sign-in: the error in the user's language when the
    /// provider named a known one, else the provider's own message.
    static std::string ErrorText(const Net::SignInAnswer& answer);
    /// A name the provider takes: 3 to 32 characters (letters, not bytes), no blank at either end.
    static bool IsValidName(const std::string& name);

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void Update() override;
    void OnReleaseResources() override;

private:
    void SetBusy(bool busy);
    void ShowError(const std::string& message);

    Net::SignInAnswer _answer;
    bool _busy = false;
    bool _done = false;
    int _signInHandler = 0;
    int _createHandler = 0;
    int _nameSubmitHandler = 0;
    int _passwordSubmitHandler = 0;
};

} // namespace Zolt::UI::PopUps
