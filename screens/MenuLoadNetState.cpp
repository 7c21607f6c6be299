/*
 * Carries a sign-in through its asynchronous steps: OnStart readies the provider, OnProviderReady
 * reuses the stored token or asks for a login, OnLogin saves the new token, BackendLogin loads the
 * player, and OnRealtimeToken opens the online match. A matching token lets OnStart jump straight
 * to BackendLogin, and a waiting _serviceDone ends the chain before the realtime token. Leave
 * handles a cancelled login and Fail an error; both close the pop-ups and stop the time-out.
 * Answers that arrive after the state has stopped running are dropped.
 */
#include "screens/MenuLoadNetState.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/GameType.h"
#include "app/MonoLogChannel.h"
#include "backend/BackendSession.h"
#include "core/MonoLog.h"
#include "look/LoadingPopupController.h"
#include "look/NotificationPopupController.h"
#include "match/scene/GameSceneController.h"
#include "modes/remote/RemoteMatchResume.h"
#include "net/NetController.h"
#include "net/SynchronizeFacebookDataCommand.h"
#include "screens/ConfigurationSceneController.h"
#include "screens/MenuFaultNetState.h"
#include "screens/MenuInitState.h"
#include "screens/MenuSceneController.h"
#include "screens/SignInPopupController.h"
#include "ui/UIManager.h"

#include <algorithm>

namespace Zolt::UI::Menu::States {

using Net::OnlineServices;
using Quarnix::Core::MonoLog;
using Quarnix::UI::UIManager;

namespace {
// An empty result means that a login is needed. It is also empty while AccountSignIn is set, which
// keeps a saved session from taking the place of the given account.
std::string StoredToken() {
    auto model = AppModel::Instance();
    if (!model || MenuLoadNetState::AccountSignIn) return {};
    return model->FacebookAccessToken;
}
bool NoticeOpen() {
    const auto& popUps = UIManager::Instance().PopUps();
    return std::any_of(popUps.begin(), popUps.end(), [](const auto& popUp) {
        return dynamic_cast<PopUps::NotificationPopupController*>(popUp.Get()) != nullptr;
    });
}
} // namespace

void MenuLoadNetState::PromptSignIn(SignedInDone done) {
    // A player who signed in on an earlier run (and did not log out) is signed in again from the
    // idle menu; anybody else is shown where to sign in.
    auto model = AppModel::Instance();
    // Both casts give null when another scene or another menu state is current, for instance a
    // sign-in already running; the request then ends in the notice branch.
    auto* menu = dynamic_cast<MenuSceneController*>(UIManager::CurrentSceneController());
    auto* idle = menu ? dynamic_cast<MenuInitState*>(menu->StateMachine.State()) : nullptr;
    if (!model || model->FacebookAccessToken.empty() || !idle || !idle->IsRunning()) {
        // A quick second tap comes before the first notice is up: one notice is enough.
        if (!NoticeOpen())
            UIManager::OpenPopUp<PopUps::NotificationPopupController>(
                {PopUps::NotificationPopupController::OpenArgs(AppConfig::Texts()->Leaderboard.SignInFirst)});
        // The caller hears false before this function returns, without waiting for the notice to
        // be closed.
        if (done) done(false);
        return;
    }
    // The argument must be stored as SignedInDone itself, because OnStart looks for exactly that
    // type and would take anything else for an ordinary online start.
    menu->StateMachine.ApplyState<MenuLoadNetState>({std::move(done)});
}

void MenuLoadNetState::OnStart(const Quarnix::Core::Args& args) {
    MenuState::OnStart(args);
    // Cleared first, so that a start without an argument cannot answer a caller left from an
    // earlier one.
    _serviceDone = nullptr;
    if (!args.empty())
        if (const auto* done = std::any_cast<SignedInDone>(&args[0])) _serviceDone = *done;
    _loadingPopup = UIManager::OpenPopUp<PopUps::LoadingPopupController>();
    ScheduleUpdate(TimeOut, false);
    OnlineServices* services = OnlineServices::Instance();
    if (services->IsInitialized()) {
        // The short way needs all three: a logged-in provider, a stored token, and the same token
        // on both sides. Anything else goes through OnProviderReady, which sorts out the token.
        if (services->IsLoggedIn() && !StoredToken().empty() && services->AccessToken() == StoredToken()) {
            BackendLogin(StoredToken());
            return;
        }
        MonoLog::Log(MonoLogChannel::Debug, "FB not IsLoggedIn");
        OnProviderReady();
        return;
    }
    MonoLog::Log(MonoLogChannel::Debug, "FB not IsInitialized");
    // The answer may come after the state is gone or left, so the callback holds a Ref and tests
    // it, then Alive, before using a member. The later requests do the same.
    Engine::Ref<MenuLoadNetState> self(this);
    services->InitializeProvider(StoredToken(), [self] {
        if (MenuLoadNetState* me = self.Get(); me && me->Alive()) me->OnProviderReady();
    });
}

void MenuLoadNetState::OnProviderReady() {
    OnlineServices* services = OnlineServices::Instance();
    // Reached from the initialisation callback as well as directly, so success is not taken for
    // granted.
    if (!services->IsInitialized()) {
        MonoLog::Log(MonoLogChannel::Error, "FB Initialized error");
        Fail("FB Initialized error");
        return;
    }
    MonoLog::Log(MonoLogChannel::Debug, "FB Initialized");
    auto model = AppModel::Instance();
    std::string stored = StoredToken();
    // With "abc" stored and a provider that reports an empty token, the two differ: "abc" is wiped
    // from the model and saved, the local copy is emptied too, and the next test therefore asks
    // for a login.
    if (!stored.empty() && services->AccessToken() != stored) {
        // The provider refused the stored token (it ran out or was ended elsewhere): it is dropped
        // and the user signs in again.
        MonoLog::Log(MonoLogChannel::Debug, "FB stored token no longer valid");
        model->FacebookAccessToken.clear();
        model->Save();
        stored.clear();
    }
    if (stored.empty()) {
        MonoLog::Log(MonoLogChannel::Debug, "FB read profile");
        LogInWithReadPermissions();
        return;
    }
    BackendLogin(stored);
}

void MenuLoadNetState::LogInWithReadPermissions() {
    Engine::Ref<MenuLoadNetState> self(this);
    SignInDone done = [self](const Net::SignInAnswer& answer) {
        if (MenuLoadNetState* me = self.Get(); me && me->Alive()) me->OnLogin(answer);
    };
    // This path leaves the time-out running, as nobody is typing.
    if (AccountSignIn) {
        AccountSignIn(done);
        return;
    }
    // The loading pop-up stays beneath the sign-in pop-up. The time-out is for the services: it
    // stands still while the user types, and starts again when the pop-up closes.
    UnscheduleUpdate();
    auto* popUp = UIManager::OpenPopUp<PopUps::SignInPopupController>();
    if (!popUp) {
        // A pop-up that could not be opened is treated as a cancelled login, so the menu turns
        // idle instead of waiting for an answer that cannot come.
        Net::SignInAnswer cancelled;
        cancelled.Cancelled = true;
        OnLogin(cancelled);
        return;
    }
    _signInPopup = popUp;
    // The time-out restarts before the answer is passed on, since OnLogin may end in Leave or
    // Fail, which stop it again. The restart gives the full TimeOut: after five minutes of typing,
    // the services still have 30 seconds.
    _signInClosed = popUp->Closed().Add([self, done](Quarnix::UI::UIPopUpController& p) {
        if (MenuLoadNetState* me = self.Get()) {
            p.Closed().Remove(me->_signInClosed);
            me->_signInClosed = 0;
            me->_signInPopup.Reset();
            if (me->Alive()) me->ScheduleUpdate(TimeOut, false);
        }
        done(static_cast<PopUps::SignInPopupController&>(p).Answer());
    });
}

void MenuLoadNetState::OnLogin(const Net::SignInAnswer& answer) {
    MonoLog::Log(MonoLogChannel::Debug,
                 std::string("FB Login result: ") + (answer.Cancelled      ? "cancelled"
                                                     : answer.IsLoggedIn() ? "logged in"
                                                                           : "not logged in"));
    if (!answer.Error.empty()) MonoLog::Log(MonoLogChannel::Error, "FB Login result.error: " + answer.Error);
    // Tested before IsLoggedIn, because a cancelled answer would otherwise count as a failure and
    // bring up the error pop-up.
    if (answer.Cancelled) {
        // Backing out of the sign-in is no error: the menu is simply idle again.
        Leave();
        return;
    }
    if (!answer.IsLoggedIn()) {
        MonoLog::Log(MonoLogChannel::Error, "FB login error");
        // The player reads why, in their language, as the sign-in pop-up would say it.
        Fail(PopUps::SignInPopupController::ErrorText(answer));
        return;
    }
    if (auto* net = Net::NetController::Instance()) net->FacebookUserId = answer.UserId;
    auto model = AppModel::Instance();
    // Saved before the backend is asked: if that request fails, the next attempt can still start
    // from this token without a new login.
    model->FacebookAccessToken = answer.AccessToken;
    model->Save();
    BackendLogin(answer.AccessToken);
}

void MenuLoadNetState::BackendLogin(const std::string& accessToken) {
    MonoLog::Log(MonoLogChannel::Debug, "PlayFab authenticating using Custom ID...");
    Online::LoginRequest request;
    request.AccessToken = accessToken;
    // A player the backend does not know yet gets an account; NewlyCreated in the answer then
    // selects the first branch below.
    request.CreateAccount = true;
    request.GetPlayerProfile = request.ShowDisplayName = request.ShowAvatarUrl = true;
    request.GetUserData = true;
    request.UserDataKeys = {"GoalsDifference", "WinsDifference"};
    Engine::Ref<MenuLoadNetState> self(this);
    OnlineServices::Instance()->Backend().Login(
        request, [self](const Online::Result<Online::LoginResult>& r) {
            MenuLoadNetState* me = self.Get();
            if (!me || !me->Alive()) return;
            if (!r.Ok) {
                me->Fail(r.Error.Message);
                return;
            }
            auto model = AppModel::Instance();
            const Online::LoginResult& login = r.Value;
            if (login.NewlyCreated) {
                // A new account has no totals on the server, so the local ones are kept, except
                // after a log-out, when they are set to 0 and 0.
                model->Player = std::make_shared<Domain::PlayerInfo>(login.PlayerId);
                model->Save();
                if (auto* net = Net::NetController::Instance())
                    net->StateMachine.Execute<Net::Commands::SynchronizeFacebookDataCommand>();
                if (model->IsUserLogOut()) {
                    model->SetTotalScore(0, 0);
                    model->LogIn();
                }
            } else {
                // Without a profile in the answer, the player still gets the id, with an empty
                // name and avatar address.
                Online::PlayerProfile profile =
                    login.Profile.value_or(Online::PlayerProfile{login.PlayerId, "", ""});
                model->Player = std::make_shared<Domain::PlayerInfo>(login.PlayerId, profile.DisplayName,
                                                                     profile.AvatarUrl);
                model->Save();
                // Tells a missing key from a stored value, which decides below whether a local
                // total is kept.
                auto value = [&login](const char* key) -> std::optional<std::string> {
                    auto it = login.UserData.find(key);
                    return it == login.UserData.end() ? std::nullopt : std::optional(it->second);
                };
                auto goals = value("GoalsDifference");
                auto wins = value("WinsDifference");
                if (model->IsUserLogOut()) {
                    // The stored totals hold the logged-out marker: the server's totals stand, and an
                    // account that finished no online match yet starts from 0.
                    model->SetTotalScore(goals.value_or("0"), wins.value_or("0"));
                    model->LogIn();
                } else if (goals || wins) {
                    // A total missing on the server keeps its local value: with goals "12" sent,
                    // no wins sent and 3 wins stored here, the result is 12 and 3. If neither was
                    // sent, nothing is written.
                    model->SetTotalScore(goals.value_or(std::to_string(model->TotalGoalsDifference())),
                                         wins.value_or(std::to_string(model->TotalWinsDifference())));
                }
            }
            // Installed before the waiting service is told, so that it finds the signed-in client
            // when its callback runs.
            Quarnix::Social::BackendSession::Install(OnlineServices::Instance()->SharedBackend());
            if (me->_serviceDone) {
                me->FinishServiceSignIn(true);
                return;
            }
            MonoLog::Log(MonoLogChannel::Debug, "PlayFab authenticated. Requesting photon token...");
            OnlineServices::Instance()->Backend().GetRealtimeToken(
                [self](const Online::Result<Online::RealtimeToken>& t) {
                    MenuLoadNetState* state = self.Get();
                    if (!state || !state->Alive()) return;
                    if (!t.Ok) {
                        state->Fail(t.Error.Message);
                        return;
                    }
                    state->OnRealtimeToken(t.Value.Token, t.Value.RelayAddress);
                });
        });
}

// Needs the Player that BackendLogin has put into the model, since its id goes into the realtime
// authentication.
void MenuLoadNetState::OnRealtimeToken(const std::string& token, const std::string& relay) {
    MonoLog::Log(MonoLogChannel::Debug, "Photon token acquired, authentication complete");
    auto model = AppModel::Instance();
    OnlineServices::Instance()->SetRealtimeAuthentication(model->Player->Id, token, relay);
    if (auto* popUp = _loadingPopup.Get()) popUp->ClosePopUp();
    _loadingPopup.Reset();
    // The chain is complete; a time-out firing while the next scene loads would otherwise call
    // Fail.
    UnscheduleUpdate();
    // An online match of this player under way (the game was started again): back into it.
    if (auto record = Game::Strategy::Commands::Remote::RemoteMatchResume::Load()) {
        // A record of another player is no use to this one: it is removed, and the configuration
        // scene opens as for a new match.
        if (record->PlayerId == model->Player->Id) {
            MonoLog::Log(MonoLogChannel::Debug, "Going back into the online match of room " + record->Room);
            record->LoadMatch();
            return;
        }
        Game::Strategy::Commands::Remote::RemoteMatchResume::Remove();
    }
    UIManager::Load<Configuration::ConfigurationSceneController>(
        {Configuration::ConfigurationSceneController::InitArgs(Enums::GameType::Remote)});
}

// Ends a service's sign-in. With true it also returns to the idle menu; with false the state stays
// current, and Leave or Fail chooses the next one.
void MenuLoadNetState::FinishServiceSignIn(bool signedIn) {
    // Taken out of the member before the state changes, so that OnReleaseResources finds nothing
    // and the caller is not answered twice. The explicit nullptr is needed because a moved-from
    // std::function has no specified content.
    SignedInDone done = std::move(_serviceDone);
    _serviceDone = nullptr;
    if (auto* popUp = _loadingPopup.Get()) popUp->ClosePopUp();
    _loadingPopup.Reset();
    UnscheduleUpdate();
    // The menu is idle again before the service goes on (it may open its screen).
    if (signedIn)
        if (auto* controller = Controller()) controller->StateMachine.ApplyState<MenuInitState>();
    if (done) done(signedIn);
}

// Runs when TimeOut passes without an end to the chain, and takes the same way out as a failed
// request.
void MenuLoadNetState::OnScheduledUpdate() {
    Fail("Internet Error");
}

void MenuLoadNetState::Leave() {
    if (!Alive()) return;
    if (_serviceDone) FinishServiceSignIn(false);
    // A kept online match is not tried again after a sign-in the player backed out of.
    Game::Strategy::Commands::Remote::RemoteMatchResume::Remove();
    // After FinishServiceSignIn the reference is already empty, so this closes the loading pop-up
    // just for an ordinary online start.
    if (auto* popUp = _loadingPopup.Get()) popUp->ClosePopUp();
    _loadingPopup.Reset();
    UnscheduleUpdate();
    if (auto* controller = Controller()) controller->StateMachine.ApplyState<MenuInitState>();
}

void MenuLoadNetState::Fail(const std::string& message) {
    if (!Alive()) return;
    MonoLog::Log(MonoLogChannel::Error, message.empty() ? "Sign-in failed" : message);
    // The listener goes before Close; otherwise closing would report an answer to OnLogin in the
    // middle of the failure.
    if (auto* popUp = _signInPopup.Get()) {
        popUp->Closed().Remove(_signInClosed);
        popUp->Close();
    }
    _signInClosed = 0;
    _signInPopup.Reset();
    if (_serviceDone) FinishServiceSignIn(false);
    // Nor after one that failed: the menu would try it again and again.
    Game::Strategy::Commands::Remote::RemoteMatchResume::Remove();
    if (auto* popUp = _loadingPopup.Get()) popUp->ClosePopUp();
    _loadingPopup.Reset();
    UnscheduleUpdate();
    // An empty message is passed on as it is: MenuFaultNetState replaces it with its configured
    // text.
    if (auto* controller = Controller()) controller->StateMachine.ApplyState<MenuFaultNetState>({message});
}

void MenuLoadNetState::OnReleaseResources() {
    // A pop-up that outlives this state must not keep the listener; an id of 0 means that it was
    // removed earlier.
    if (auto* popUp = _signInPopup.Get(); popUp && _signInClosed) popUp->Closed().Remove(_signInClosed);
    _signInClosed = 0;
    // Left before the end: the service hears that nobody signed in.
    if (auto done = std::move(_serviceDone)) {
        _serviceDone = nullptr;
        done(Quarnix::Social::BackendSession::IsSignedIn());
    }
    MenuState::OnReleaseResources();
}

} // namespace Zolt::UI::Menu::States
