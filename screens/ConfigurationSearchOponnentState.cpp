/*
 * Runs the search for an online opponent, from loading the reel's pictures to loading the match or
 * the menu. OnStart shows the panel and starts the reel; OnLoaded then searches at once or
 * connects first, retrying within a time limit. An opponent who joined, or a random player's data
 * fetched by OnSearchFailed, goes through StartMatch and OnStopped into the game scene. Failures
 * show a notice, and closing it leads to OnBackClick. That method sets _leaving, which makes late
 * callbacks do nothing. A handler id of 0 means that nothing is registered.
 */
#include "screens/ConfigurationSearchOponnentState.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/MonoLogChannel.h"
#include "core/Args.h"
#include "core/MonoLog.h"
#include "look/ClickSound.h"
#include "look/NotificationPopupController.h"
#include "net/ConnectState.h"
#include "net/JoinOrCreateGameState.h"
#include "net/NetController.h"
#include "net/OnlineServices.h"
#include "screens/MenuSceneController.h"
#include "ui/UIManager.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Zolt::UI::Configuration::States {

using Net::NetController;
using Quarnix::Core::MonoLog;
using Quarnix::UI::UIManager;

namespace {
// Returns a copy, so the default name filled in for a nameless player never reaches the model.
// Without a player in the model, the copy starts with an empty id and name and gets the same
// default.
std::shared_ptr<Domain::PlayerInfo> LocalPlayer() {
    auto model = AppModel::Instance();
    auto player = std::make_shared<Domain::PlayerInfo>(model && model->Player ? *model->Player
                                                                              : Domain::PlayerInfo("", ""));
    if (player->Name.empty()) player->Name = AppConfig::Texts()->ConfigurationScene.Player + " 1";
    return player;
}
std::string LocalPlayerId() {
    auto model = AppModel::Instance();
    return model && model->Player ? model->Player->Id : std::string();
}
} // namespace

void ConfigurationSearchOponnentState::OnStart(const Quarnix::Core::Args& args) {
    ConfigurationState::OnStart(args);
    // The pointer form of any_cast gives null for a wrong type instead of throwing, so a missing
    // and a mistyped argument both end in the error branch, with _initArgs left at its defaults.
    if (const auto* initArgs =
            args.empty() ? nullptr : std::any_cast<Game::GameSceneController::InitArgs>(&args[0]))
        _initArgs = *initArgs;
    else
        MonoLog::LogError(
            "The opponent search needs the match's argument record; it searches for the first team");
    ConfigurationView* view = View();
    if (!view) return;
    // The casts give the list one element type. What is hidden here belongs to choosing a team,
    // and the second side has to go because the search panel takes its place.
    for (Engine::Component* c : {static_cast<Engine::Component*>(view->Player1.Get()),
                                 static_cast<Engine::Component*>(view->Player2.Get()),
                                 static_cast<Engine::Component*>(view->VSImage.Get()),
                                 static_cast<Engine::Component*>(view->Start.Get()),
                                 static_cast<Engine::Component*>(view->Friend.Get()),
                                 static_cast<Engine::Component*>(view->Duration.Get())})
        if (c) c->GetGameObject().SetActive(false);
    // Leaving is possible in every phase of the search, while pictures load and while connecting.
    if (auto* back = view->Back.Get()) {
        back->GetGameObject().SetActive(true);
        _backHandler = back->OnClick.AddListener([this] { OnBack(); });
    }
    // The back key goes straight to OnBackClick, while the button goes through OnBack, which also
    // plays the click.
    _backClickHandler = Controller()->BackClick.Add([this] { OnBackClick(); });
    auto* search = view->Search.Get();
    if (!search) return;
    search->GetGameObject().SetActive(true);
    // Both handlers are added before the animation starts, so a load that finishes or fails at
    // once is still noticed.
    _loadedHandler = search->OnLoaded.Add([this] { OnLoaded(); });
    _errorHandler = search->OnError.Add([this](const Online::ServiceError&) { ShowConnectionFailed(); });
    search->StartSearchAnimation(LocalPlayer(), SoundSpeed);
}

// Runs once: it removes its own handler before going on, so a repeated load event cannot start a
// second search.
void ConfigurationSearchOponnentState::OnLoaded() {
    // Pictures that come after the user left start no connection.
    if (_leaving) return;
    if (auto* search = View() ? View()->Search.Get() : nullptr) search->OnLoaded.Remove(_loadedHandler);
    _loadedHandler = 0;
    NetController* net = NetController::Instance();
    if (net->IsOnline && net->Client().IsConnectedAndReady()) {
        StartSearch();
        return;
    }
    // The handler, start time and time limit are all set before the connect state is applied, so
    // an answer that comes during ApplyState finds them ready.
    _updatedHandler = net->Updated.Add([this](NetController& c) { OnUpdated(c); });
    _connectStarted = Engine::Time::GetTime();
    ScheduleUpdate(ConnectLimit, false);
    net->StateMachine.ApplyState<Net::States::ConnectState>();
}

void ConfigurationSearchOponnentState::OnUpdated(NetController& controller) {
    if (_leaving) return;
    if (controller.IsOnline) {
        // Unsubscribing comes before StartSearch, since another update while online would start
        // one more search. A start time of -1 marks that no connection attempt is running.
        controller.Updated.Remove(_updatedHandler);
        _updatedHandler = 0;
        _connectStarted = -1;
        UnscheduleUpdate();
        StartSearch();
        return;
    }
    // The attempt ended without a connection: another one follows a second later, until the
    // limit is reached.
    Net::States::ConnectState::LogCause(controller);
    // With a limit of 15 and a retry of 1, a failure 3 seconds in leaves 12, so the next attempt
    // is due at second 4. A failure at 14.5 leaves 0.5; no retry is scheduled and the give-up
    // already due at the limit stands.
    float left = ConnectLimit - (Engine::Time::GetTime() - _connectStarted);
    if (left > ConnectRetry) ScheduleUpdate(ConnectRetry, false);
}

// Serves both the retry and the give-up, told apart by the time since the first attempt. Retries
// keep _connectStarted, so the limit covers all attempts together and not each one.
void ConfigurationSearchOponnentState::OnScheduledUpdate() {
    if (_connectStarted < 0 || _leaving) return;
    // The tolerance absorbs float rounding: a call at 14.9995 seconds counts as the limit, where
    // an exact comparison would take it for one more retry.
    if (Engine::Time::GetTime() - _connectStarted >= ConnectLimit - 0.001f) {
        MonoLog::Log(MonoLogChannel::Error, "The realtime service cannot be reached");
        if (NetController* net = NetController::Instance()) {
            // Removed before Disconnect, so the change of state this causes is not taken for
            // another failed attempt that needs a retry.
            net->Updated.Remove(_updatedHandler);
            if (net->Client().IsConnected() || net->Client().State() != Online::ClientState::Disconnected)
                net->Client().Disconnect();
        }
        _updatedHandler = 0;
        _connectStarted = -1;
        ShowConnectionFailed();
        return;
    }
    NetController* net = NetController::Instance();
    net->StateMachine.ApplyState<Net::States::ConnectState>();
    // The give-up stays due at the limit.
    ScheduleUpdate(ConnectLimit - (Engine::Time::GetTime() - _connectStarted), false);
}

void ConfigurationSearchOponnentState::StartSearch() {
    if (_leaving) return;
    NetController* net = NetController::Instance();
    // Remembered here because the failure handling must still know which kind of search this was,
    // whatever happens to NextFriendMatch in the meantime.
    _friend = net->NextFriendMatch.has_value();
    if (_friend) _joinedHandler = net->JoinedRoom.Add([this] { ShowCode(); });
    Quarnix::Core::StateCommand* state = net->StartSearchGame(_initArgs.LocalTeam);
    _search = state;
    // No state means the search could not be started; it is treated like a search that failed.
    if (!state) {
        if (_friend) return OnFriendSearchFailed(nullptr);
        OnSearchFailed();
        return;
    }
    // The responder is kept in a member because RemoveSearchResponder needs the same object to
    // detach it when the user leaves.
    _searchResponder.emplace([this](Quarnix::Core::StateCommand* s) { OnSearchSucceeded(s); },
                             [this](Quarnix::Core::StateCommand* s) {
                                 if (_friend) return OnFriendSearchFailed(s);
                                 OnSearchFailed();
                             });
    state->AsyncToken.AddResponder(*_searchResponder);
}

// Everything the match needs is written into the model and _initArgs before StartMatch, because
// OnStopped later passes on _initArgs as it stands then.
void ConfigurationSearchOponnentState::OnSearchSucceeded(Quarnix::Core::StateCommand* state) {
    _searchResponder.reset();
    _search.Reset();
    auto* join = dynamic_cast<Net::States::JoinOrCreateGameState*>(state);
    if (!join) {
        OnSearchFailed();
        return;
    }
    MonoLog::Log(MonoLogChannel::Debug, "OnJoinFinished, start Remote");
    auto model = AppModel::Instance();
    model->Game = join->Game;
    model->SetChanged();
    _initArgs.OpponentTeam = join->OpponentTeam;
    _initArgs.PhisicsType = join->GamePhysicType;
    _initArgs.GameType = Enums::GameType::Remote;
    StartMatch(join->Game->Opponent, Enums::GameType::Remote);
}

void ConfigurationSearchOponnentState::ShowCode() {
    auto* join = dynamic_cast<Net::States::JoinOrCreateGameState*>(_search.Get());
    std::string code = join ? join->Code() : std::string();
    // JoinedRoom can be raised without a code to show or again for the same room; neither case
    // touches the panel.
    if (code.empty() || code == _shownCode) return;
    _shownCode = code;
    MonoLog::Log(MonoLogChannel::Debug, "Waiting for a friend with a code");
    if (auto* search = View() ? View()->Search.Get() : nullptr) search->ShowCode(code);
}

// The line starts as the general connection message and is replaced only for a known reason. A
// null state, or one of another type, counts as Other and keeps the general message.
void ConfigurationSearchOponnentState::OnFriendSearchFailed(Quarnix::Core::StateCommand* state) {
    _searchResponder.reset();
    _search.Reset();
    const auto& texts = AppConfig::Texts()->Friend;
    auto* join = dynamic_cast<Net::States::JoinOrCreateGameState*>(state);
    Net::FriendFailure failure = join ? join->Failure : Net::FriendFailure::Other;
    std::string line = AppConfig::Texts()->GameMessage.ConnectionFailed;
    if (failure == Net::FriendFailure::WrongCode) line = texts.WrongCode;
    if (failure == Net::FriendFailure::TooManyTries) line = texts.TooManyTries;
    if (failure == Net::FriendFailure::FriendGone) {
        auto model = AppModel::Instance();
        // The name comes from the game still held in the model; if any link is missing, it is
        // empty.
        std::string name = model && model->Game && model->Game->Opponent ? model->Game->Opponent->Name : "";
        try {
            line = Quarnix::Core::CompositeFormat(texts.RematchOff, {name});
        } catch (const Quarnix::Core::FormatError&) {
            // A text whose placeholders cannot be filled is shown unformatted, so the user still
            // gets a reason.
            line = texts.RematchOff;
        }
    }
    _failureLine = line;
    MonoLog::Log(MonoLogChannel::Debug, "The search for a friend failed: " + line);
    ShowNotice(line);
}

// Asks the backend for a random player's name and picture and starts a RemoteAI match under them.
// If that request fails too, the search ends with the connection notice.
void ConfigurationSearchOponnentState::OnSearchFailed() {
    _searchResponder.reset();
    _search.Reset();
    MonoLog::Log(MonoLogChannel::Debug, "OnJoinFinished, start Single");
    auto* services = Net::OnlineServices::Instance();
    Engine::Ref<ConfigurationSearchOponnentState> self(this);
    services->Backend().ExecuteCloudScript(
        "getRandomPlayerData", services->Backend().CloudParameter({"10", LocalPlayerId()}),
        [self](const Online::Result<Online::CloudScriptResult>& r) {
            ConfigurationSearchOponnentState* me = self.Get();
            // The reply may come after the state has ended or the user has left. The Ref and these
            // checks drop it, so it can neither change the model nor load a match over the menu.
            if (!me || !me->IsRunning() || me->_leaving) return;
            LoadPlayerDataResponse data;
            bool read = false;
            if (r.Ok && !r.Value.ScriptError) {
                try {
                    const auto& result = r.Value.FunctionResult;
                    // The function's result may be an object or a string that holds JSON; both end
                    // up as the same parsed value.
                    nlohmann::json j =
                        result.is_string() ? nlohmann::json::parse(result.get<std::string>()) : result;
                    if (j.is_object()) {
                        data.DisplayName = j.value("DisplayName", std::string());
                        data.AvatarUrl = j.value("AvatarUrl", std::string());
                        // Set only after both fields are read, so bad JSON or a field of the wrong
                        // type, which throws, counts as no answer. A field that is absent gives an
                        // empty string and still counts as read.
                        read = true;
                    }
                } catch (const std::exception& e) {
                    MonoLog::Log(MonoLogChannel::Error, "Unreadable random player", e);
                }
            }
            if (!read) {
                MonoLog::Log(MonoLogChannel::Error, r.Ok ? "No random player" : r.Error.Message);
                me->ShowConnectionFailed();
                return;
            }
            auto game = std::make_shared<Domain::GameInfo>();
            game->Opponent = std::make_shared<Domain::PlayerInfo>("1", data.DisplayName, data.AvatarUrl);
            game->OwnerId = LocalPlayerId();
            auto model = AppModel::Instance();
            model->Game = game;
            model->SetChanged();
            // There is no joined room to supply these, so the team and physics type are cleared
            // instead of passing on older values.
            me->_initArgs.OpponentTeam = {};
            me->_initArgs.PhisicsType = std::nullopt;
            me->_initArgs.GameType = Enums::GameType::RemoteAI;
            me->StartMatch(game->Opponent, Enums::GameType::RemoteAI);
        });
}

// From here the match is certain, so both ways back are removed first; otherwise the user could
// leave while the reel runs out.
void ConfigurationSearchOponnentState::StartMatch(std::shared_ptr<Domain::PlayerInfo> opponent,
                                                  Enums::GameType gameType) {
    ConfigurationView* view = View();
    if (auto* back = view ? view->Back.Get() : nullptr) {
        back->OnClick.RemoveListener(_backHandler);
        back->GetGameObject().SetActive(false);
    }
    _backHandler = 0;
    if (_backClickHandler) Controller()->BackClick.Remove(_backClickHandler);
    _backClickHandler = 0;
    auto* search = view ? view->Search.Get() : nullptr;
    if (!search) {
        // Without a panel there is no animation to wait for, so the match loads directly.
        OnStopped(gameType);
        return;
    }
    // Added before the stop is requested, so an animation that ends at once still leads to the
    // match.
    _stoppedHandler = search->OnStopped.Add([this](Enums::GameType type) { OnStopped(type); });
    search->StopSearchAnimation(std::move(opponent), gameType);
}

void ConfigurationSearchOponnentState::OnStopped(Enums::GameType gameType) {
    if (auto* search = View() ? View()->Search.Get() : nullptr) search->OnStopped.Remove(_stoppedHandler);
    _stoppedHandler = 0;
    (void)gameType; // already written into the record
    UIManager::Load<Game::GameSceneController>({_initArgs});
}

void ConfigurationSearchOponnentState::ShowConnectionFailed() {
    ShowNotice(AppConfig::Texts()->GameMessage.ConnectionFailed);
}

void ConfigurationSearchOponnentState::ShowNotice(const std::string& line) {
    // Only one notice is open at a time: a second failure while the first is shown adds nothing,
    // and closing the first already leads to the menu.
    if (_errorPopup || _leaving) return;
    auto* popUp = UIManager::OpenPopUp<PopUps::NotificationPopupController>(
        {PopUps::NotificationPopupController::OpenArgs(line)});
    if (!popUp) {
        // If the popup cannot be opened, nothing would ever be closed to trigger the return, so it
        // happens now.
        OnBackClick();
        return;
    }
    _errorPopup = popUp;
    _popUpClosed = popUp->Closed().Add([this](Quarnix::UI::UIPopUpController& p) {
        p.Closed().Remove(_popUpClosed);
        _popUpClosed = 0;
        _errorPopup.Reset();
        OnBackClick();
    });
}

void ConfigurationSearchOponnentState::OnBack() {
    if (ConfigurationView* view = View())
        if (auto* back = view->Back.Get()) back->OnClick.RemoveListener(_backHandler);
    _backHandler = 0;
    PlayClick();
    OnBackClick();
}

// Detaches from the running search without stopping it; stopping is a separate call in
// OnBackClick. Does no harm when no search is running.
void ConfigurationSearchOponnentState::RemoveSearchResponder() {
    if (auto* state = _search.Get(); state && _searchResponder)
        state->AsyncToken.RemoveResponder(*_searchResponder);
    _searchResponder.reset();
    _search.Reset();
}

void ConfigurationSearchOponnentState::OnBackClick() {
    if (_leaving) return;
    // Set before anything else, so a callback raised by the steps below, or a second press, finds
    // the state already leaving. The responder also goes before StopSearchGame, so that stopping
    // is not reported as a failed search and does not start the fallback.
    _leaving = true;
    if (auto* controller = Controller()) controller->BackClick.Remove(_backClickHandler);
    _backClickHandler = 0;
    // A result that comes after this is no longer wanted.
    RemoveSearchResponder();
    if (NetController* net = NetController::Instance()) {
        net->Updated.Remove(_updatedHandler);
        _updatedHandler = 0;
        // A friend not met yet is not met by the next search either.
        net->NextFriendMatch.reset();
        net->StopSearchGame();
    }
    UnscheduleUpdate();
    UIManager::Load<Menu::MenuSceneController>();
}

// The lambdas hold a plain this, so one left on an object that outlives the state would run on
// freed memory. The checks for 0 let it run after any of the handlers has already been removed.
void ConfigurationSearchOponnentState::Unsubscribe() {
    ConfigurationView* view = View();
    if (auto* back = view ? view->Back.Get() : nullptr; back && _backHandler)
        back->OnClick.RemoveListener(_backHandler);
    if (auto* controller = Controller(); controller && _backClickHandler)
        controller->BackClick.Remove(_backClickHandler);
    _backHandler = _backClickHandler = 0;
    if (auto* search = view ? view->Search.Get() : nullptr) {
        if (_loadedHandler) search->OnLoaded.Remove(_loadedHandler);
        if (_errorHandler) search->OnError.Remove(_errorHandler);
        if (_stoppedHandler) search->OnStopped.Remove(_stoppedHandler);
    }
    _loadedHandler = _errorHandler = _stoppedHandler = 0;
    // Exists is asked first, so that cleaning up works when the net controller is already gone.
    if (_updatedHandler && NetController::Exists())
        NetController::Instance()->Updated.Remove(_updatedHandler);
    _updatedHandler = 0;
    if (_joinedHandler && NetController::Exists())
        NetController::Instance()->JoinedRoom.Remove(_joinedHandler);
    _joinedHandler = 0;
    if (auto* popUp = _errorPopup.Get(); popUp && _popUpClosed) popUp->Closed().Remove(_popUpClosed);
    _popUpClosed = 0;
    RemoveSearchResponder();
}

// Also covers the way into a match, which does not pass through OnBackClick and so leaves handlers
// such as _errorHandler and _joinedHandler to be removed here.
void ConfigurationSearchOponnentState::OnReleaseResources() {
    ConfigurationState::OnReleaseResources();
    Unsubscribe();
}

} // namespace Zolt::UI::Configuration::States
