#pragma once

#include "screens/MenuState.h"

#include "engine/Ref.h"
#include "net/OnlineServices.h"

#include <functional>
#include <string>

namespace Zolt::UI::PopUps {
class LoadingPopupController;
class SignInPopupController;
} // namespace Zolt::UI::PopUps

namespace Zolt::UI::Menu::States {

/// Signs the user in before online play: at the sign-in provider (with the stored token while it
/// is valid, else through the sign-in pop-up), then at the backend, which also hands out the
/// relay's token. Opens the configuration scene for an online match, or shows why it failed
/// (`MenuFaultNetState`); the whole chain must complete within `TimeOut` seconds. Signed in at the
/// backend, the player's client serves the leaderboards (`BackendSession`).
///
/// Started with a `SignedInDone` as its argument, the chain is the game service's sign-in: it ends
/// once the backend has signed the player in, goes back to the idle menu and calls it with whether
/// the player is signed in (also when the state is left before the end).
class MenuLoadNetState : public MenuState {
public:
    static constexpr float TimeOut = 30;
    using SignInDone = std::function<void(const Net::SignInAnswer&)>;
    using SignedInDone = std::function<void(bool)>;
    /// The game service's sign-in prompt: a player with a stored session is signed in again from
    /// the idle menu for `done`; otherwise a notice says where to sign in and `done` hears false.
    static void PromptSignIn(SignedInDone done);
    /// When set, the provider's sign-in runs through it instead of the pop-up (the command line's
    /// account), and a stored token is not used.
    static inline std::function<void(SignInDone)> AccountSignIn;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    void OnProviderReady();
    void LogInWithReadPermissions();
    void OnLogin(const Net::SignInAnswer& answer);
    void BackendLogin(const std::string& accessToken);
    void OnRealtimeToken(const std::string& token, const std::string& relay);
    void Fail(const std::string& message);
    /// Back to the idle menu without a word (the player backed out).
    void Leave();
    void FinishServiceSignIn(bool signedIn);
    bool Alive() const { return IsRunning(); }

    Engine::Ref<PopUps::LoadingPopupController> _loadingPopup;
    Engine::Ref<PopUps::SignInPopupController> _signInPopup;
    Quarnix::Core::HandlerId _signInClosed = 0;
    SignedInDone _serviceDone;
};

} // namespace Zolt::UI::Menu::States
