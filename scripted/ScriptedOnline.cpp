/*
 * Drives an online match from the menu to its result without a person at the screen, and reports
 * each stage as a line of JSON. A component on an object that outlives scene changes looks at the
 * current scene on every frame and takes the step due there: sign-in, side and search, match,
 * rematch. Flags make sure that a step polled on many frames is taken or reported once, and some
 * are cleared again for a rematch. The result comes from outside the polling, through the scripted
 * strategies' callback into MatchEnded. Two counters of frames decide when the program quits.
 */
#include "scripted/ScriptedOnline.h"

#include "app/AppModel.h"
#include "app/Duration.h"
#include "app/TeamNames.h"
#include "backend/BackendSession.h"
#include "core/Enum.h"
#include "match/PlayerComponent.h"
#include "match/PlayersController.h"
#include "match/scene/GameSceneController.h"
#include "modes/UpdateLeaderBoardsCommand.h"
#include "modes/remote/RemoteGameCommands.h"
#include "modes/remote/RemoteMatchTimerCommand.h"
#include "net/NetController.h"
#include "net/OnlineServices.h"
#include "net/ServiceClock.h"
#include "screens/ConfigurationInitState.h"
#include "screens/ConfigurationSceneController.h"
#include "screens/ConfigurationSearchOponnentState.h"
#include "screens/MenuFaultNetState.h"
#include "screens/MenuInitState.h"
#include "screens/MenuLoadNetState.h"
#include "screens/MenuSceneController.h"
#include "screens/TeamSelectComponent.h"
#include "scripted/ConnectionCut.h"
#include "scripted/MatchRecorder.h"
#include "scripted/ScriptedMatch.h"
#include "scripted/ScriptedStrategy.h"
#include "ui/UIManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/LogStream.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

namespace Zolt::Scripted {

using Quarnix::UI::UIManager;
using UI::Menu::States::MenuLoadNetState;

void UseAccount(const std::string& name, const std::string& password) {
    if (name.empty()) {
        MenuLoadNetState::AccountSignIn = nullptr;
        return;
    }
    // Name and password are copied into the hook, because it runs later, when the menu's sign-in
    // state calls it.
    MenuLoadNetState::AccountSignIn = [name, password](MenuLoadNetState::SignInDone done) {
        Net::OnlineServices::Instance()->SignIn(
            name, password, Net::OnlineServices::AccountMode::CreateWhenMissing, std::move(done));
    };
}

// Two sign-ins in a row: the provider gives an access token, and the backend login uses it. A
// failure at either step logs a warning and calls `then` with false, so the caller can go on
// without an account.
void SignInThen(const std::string& name, const std::string& password, std::function<void(bool)> then) {
    auto failed = [then](const std::string& why) {
        Engine::LogStream::Warning("The account could not sign in (" + why +
                                   "); the match is played without");
        then(false);
    };
    Net::OnlineServices::Instance()->SignIn(
        name, password, Net::OnlineServices::AccountMode::CreateWhenMissing,
        [then, failed](const Net::SignInAnswer& answer) {
            if (!answer.IsLoggedIn()) return failed(answer.Error);
            Online::LoginRequest request;
            request.AccessToken = answer.AccessToken;
            request.CreateAccount = true;
            Net::OnlineServices::Instance()->Backend().Login(
                request, [then, failed](const Online::Result<Online::LoginResult>& r) {
                    if (!r.Ok) return failed(r.Error.Message);
                    // The player record is replaced only when the id differs, so signing in again
                    // as the same player keeps what the model already holds. This has to come
                    // before LogIn and Save, which work on the model's current player.
                    auto model = AppModel::Instance();
                    if (!model->Player || model->Player->Id != r.Value.PlayerId)
                        model->Player = std::make_shared<Domain::PlayerInfo>(r.Value.PlayerId);
                    model->LogIn();
                    model->Save();
                    Quarnix::Social::BackendSession::Install(
                        Net::OnlineServices::Instance()->SharedBackend());
                    // The totals as the server keeps them.
                    Net::Commands::UpdateLeaderBoardsCommand::ReadTotalsBack();
                    then(true);
                });
        });
}

namespace {

/// Follows the scripted run from scene to scene; lives on its own object for the whole run.
class RemoteRun : public Engine::Component {
public:
    std::function<void(const std::string&)> Report;
    bool ExitAtEnd = false;
    std::string Home;
    std::string HomeFormation;
    int Minutes = 0;
    std::optional<Net::FriendMatch> Friend;
    /// Frames the run waits after the result for the totals to reach the backend.
    static constexpr int MaxReportFrames = 600;

    bool Rematch = false;

    /// The match ended with this result line.
    void MatchEnded(const std::string& line) {
        // A second result for the same match is dropped. The flag is cleared when a rematch
        // begins, so that match can report its own.
        if (_ended) return;
        _ended = true;
        if (Report) Report(line);
        // The first match of a run that asks for a rematch goes on to the rematch's offer.
        if (Rematch && !_rematchAsked) {
            // Returning here skips the quit below, which would otherwise end the program between
            // the two matches. When the rematch ends, the offer has already been asked for, so
            // that result does reach the quit.
            _offerIn = 30;
            return;
        }
        if (ExitAtEnd) _quitWait = MaxReportFrames;
    }

protected:
    // The quit counters run first, whatever the scene, because the menu and configuration branches
    // return early. After them one branch acts according to the type of the current scene.
    void Update() override {
        auto* current = UIManager::CurrentSceneController();
        // Counts down and fires on the step from 1 to 0; at 0 it rests, so it cannot fire twice.
        if (_quitIn > 0 && --_quitIn == 0) Engine::Application::Quit();
        if (_quitWait > 0) {
            // The totals' reports start on the frames after the result: quit once nothing is in flight.
            --_quitWait;
            auto backend = Quarnix::Social::BackendSession::Client();
            bool busy = backend && backend->Pending() > 0;
            // The counter starts at 600 and must fall below 570 before an idle backend counts, so
            // the quit comes after 31 frames at the earliest. A backend that stays busy holds it
            // up until the counter reaches 0, after 600 frames.
            if (_quitWait == 0 || (!busy && _quitWait < MaxReportFrames - 30)) {
                _quitWait = 0;
                Engine::Application::Quit();
            }
        }
        // On the first visit no search has started and nothing is reported, so the failure test
        // passes over to the sign-in. On a later visit the same test tells a failed run from one
        // whose match ended, which reports nothing here.
        if (auto* menu = dynamic_cast<UI::Menu::MenuSceneController*>(current)) {
            // Back in the menu without a result: the sign-in or the search failed, or the match
            // never started.
            if (!_backInMenu && !_ended &&
                (_searchStarted || _reported ||
                 dynamic_cast<UI::Menu::States::MenuFaultNetState*>(menu->StateMachine.State()))) {
                _backInMenu = true;
                Finish(nlohmann::json{{"event", "menu"}}, true);
                return;
            }
            // Waits until the menu's first state is running before replacing it. The flag stays
            // set, so coming back to the menu does not sign in again.
            if (!_signInStarted &&
                dynamic_cast<UI::Menu::States::MenuInitState*>(menu->StateMachine.State()) &&
                menu->StateMachine.State()->IsRunning()) {
                _signInStarted = true;
                menu->StateMachine.ApplyState<MenuLoadNetState>();
            }
            return;
        }
        if (auto* config = dynamic_cast<UI::Configuration::ConfigurationSceneController*>(current)) {
            if (_offerIn > 0) {
                // Both asked for the rematch: its search runs on this screen.
                Report(nlohmann::json{{"event", "rematch"}}.dump());
                _offerIn = 0;
                // These flags are cleared so that the second match reports its own room, start and
                // result. _searchStarted stays set on purpose: the rematch brings its own search,
                // and the block below must not choose the side or start another.
                _reported = _ended = _roomReported = false;
            }
            auto* init = dynamic_cast<UI::Configuration::States::ConfigurationInitState*>(
                config->StateMachine.State());
            if (!_searchStarted && init && init->IsRunning()) {
                _searchStarted = true;
                // Side and length are set before the search starts, so that it begins with them.
                // With Minutes at 0 the screen's own length stays.
                if (auto* view = config->View.Get()) {
                    ChooseSide(view->Player1.Get());
                    if (auto* duration = view->Duration.Get(); duration && Minutes > 0)
                        duration->Duration = std::make_shared<Domain::Duration>(Minutes);
                }
                if (Friend) {
                    init->StartFriendMatch(*Friend);
                } else {
                    init->OnStart();
                }
            }
            if (auto* search = dynamic_cast<UI::Configuration::States::ConfigurationSearchOponnentState*>(
                    config->StateMachine.State())) {
                // The code may appear some frames after the search begins, so it is polled until
                // it is no longer empty and then reported once. The refusal below works the same
                // way.
                if (!search->ShownCode().empty() && !_codeReported) {
                    _codeReported = true;
                    Report(nlohmann::json{{"event", "code"}, {"code", search->ShownCode()}}.dump());
                }
                if (!search->FailureLine().empty() && !_refusalReported) {
                    _refusalReported = true;
                    Report(nlohmann::json{{"event", "refused"}, {"line", search->FailureLine()}}.dump());
                    // The line stands in a pop-up that nobody closes here.
                    if (ExitAtEnd) _quitIn = 30;
                }
            }
            if (_searchStarted && !_roomReported && Net::NetController::Exists()) {
                // A rematch's search starts in the room of the match before, on its way out.
                if (const auto* room = Net::NetController::Instance()->Client().CurrentRoom();
                    room && room->Name != _lastRoom) {
                    _roomReported = true;
                    _lastRoom = room->Name;
                    Report(nlohmann::json{
                        {"event", "room"}, {"room", room->Name}, {"players", room->PlayerCount()}}
                               .dump());
                }
            }
            return;
        }
        if (auto* game = dynamic_cast<UI::Game::GameSceneController*>(current)) ReportFlickable(*game);
        if (auto* game = dynamic_cast<UI::Game::GameSceneController*>(current); game && _offerIn > 0) {
            FollowRematch(*game);
            return;
        }
        // Needs _reported, which is set further down, so a resumed match sends its "match" line on
        // one frame and "rejoined" on a later one. Waiting for the timer command as well means the
        // match is running again, not just loaded.
        if (auto* game = dynamic_cast<UI::Game::GameSceneController*>(current);
            game && game->StartArgs.Resume && !_rejoinReported && _reported &&
            Engine::FindObjectOfType<UI::Game::Commands::RemoteMatchTimerCommand>()) {
            // Back in the match this run was killed in.
            _rejoinReported = true;
            Report(nlohmann::json{{"event", "rejoined"}, {"room", game->Model->Game->Id}}.dump());
        }
        if (auto* game = dynamic_cast<UI::Game::GameSceneController*>(current); game && !_reported) {
            const auto& args = game->StartArgs;
            // The scene's controller gets its argument record when it starts.
            if (args.LocalTeam.Team.Name.empty()) return;
            // The ids come from the app's model, and each is left out of the line when it is not
            // known.
            auto model = AppModel::Instance();
            nlohmann::json line{
                {"event", "match"},
                {"gameType", Quarnix::Core::EnumName(args.GameType)},
                {"home", args.LocalTeam.Team.Name},
                {"away", args.OpponentTeam.Team.Name},
                {"pitch", args.PhisicsType ? Quarnix::Core::EnumName(*args.PhisicsType) : ""}};
            if (model && model->Player) line["player"] = model->Player->Id;
            if (model && model->Game) {
                line["owner"] = model->Game->OwnerId;
                if (model->Game->Opponent) line["opponent"] = model->Game->Opponent->Id;
            }
            Finish(line, false);
        }
    }

private:
    /// After the first match: offers the rematch, then reports how it went.
    void FollowRematch(UI::Game::GameSceneController& game) {
        using UI::Game::Strategy::Commands::Remote::RemoteGameResultCommand;
        // Until the result command exists nothing is counted down, so the offer's delay runs only
        // while there is something to offer it through.
        auto* result = game.GetGameObject().GetComponentInChildren<RemoteGameResultCommand>();
        if (!result) return;
        // From 30 the counter drops by one a frame, and the offer goes out when it reaches 1. It
        // is then held at 1, not 0: a value above 0 is what keeps Update coming here and what
        // tells the configuration screen that a rematch is starting.
        if (!_rematchAsked && --_offerIn <= 1) {
            _rematchAsked = true;
            _offerIn = 1;
            result->OfferRematch();
        }
        if (result->RematchStarted()) return; // reported on the screen it goes to
        // The other side can call it off before the offer is made, so RematchOff counts at any
        // time. A missing offer counts only after ours was asked for, since before that there is
        // none to miss.
        if (result->RematchOff() || (_rematchAsked && !result->RematchOffered())) {
            Report(nlohmann::json{{"event", "rematch-off"}, {"line", result->RematchLine()}}.dump());
            _offerIn = 0;
            if (ExitAtEnd) _quitWait = MaxReportFrames;
        }
    }

    /// Turns the side's team and formation wheels to the ones asked for.
    void ChooseSide(UI::Configuration::Components::TeamSelectComponent* side) const {
        if (!side) return;
        // The lookup turns the given name into the team's full one, which is what the wheel's
        // entries are compared with. A name that finds no team leaves the wheel where it is.
        auto wanted = Services::TeamNames::Find(Home);
        if (auto* teams = side->TeamComponent(); teams && wanted)
            for (const auto& team : teams->Models())
                if (team && team->Name == wanted->Name) teams->SetModel(team);
        if (auto* formations = side->FormationComponent(); formations && !HomeFormation.empty())
            for (const auto& formation : formations->Models())
                if (formation && formation->Name == HomeFormation) formations->SetModel(formation);
    }

    /// One line whenever this device's discs become flickable or stop being so, stamped with the
    /// wall clock (so that the two devices of a match on one machine can be laid side by side)
    /// and the shared clock: never should both devices of a match be flickable at once.
    void ReportFlickable(UI::Game::GameSceneController& game) {
        // True if any one of the local discs, or the local penalty player, can shoot.
        bool flickable = false;
        if (auto* view = game.View.Get())
            if (auto* players = view->Players.Get()) {
                for (const auto& p : players->_localPlayers)
                    flickable = flickable || (p && p->CanShoot());
                if (auto* penalty = players->LocalPenaltyPlayer())
                    flickable = flickable || penalty->CanShoot();
            }
        // Only a change gets through, and nothing after the result. The flag starts as false, so
        // the first line of a run says "on": true.
        if (flickable == _flickable || _ended) return;
        _flickable = flickable;
        double unix =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        if (Report)
            Report(nlohmann::json{{"event", "flickable"},
                                  {"on", flickable},
                                  {"unix", unix},
                                  {"clock", Net::ServiceClock::Now()}}
                       .dump());
    }

    // Closes the stage before the match, either with the match's start or with a return to the
    // menu. Only a failure sets the quit, 30 frames on; a started match goes on until MatchEnded.
    void Finish(const nlohmann::json& line, bool failed) {
        _reported = true;
        if (Report) Report(line.dump());
        if (failed && ExitAtEnd) _quitIn = 30;
    }

    bool _signInStarted = false;
    bool _searchStarted = false;
    bool _roomReported = false;
    bool _rematchAsked = false;
    // The last room reported, kept through a rematch so that the old room is not reported as the
    // new one.
    std::string _lastRoom;
    int _offerIn = 0; ///< frames to the rematch's offer after the first match (0: none due)
    bool _codeReported = false;
    bool _refusalReported = false;
    bool _reported = false;
    bool _backInMenu = false;
    bool _rejoinReported = false;
    bool _ended = false;
    bool _flickable = false;
    // Frames to a quit that waits for nothing else; 0 means none is due.
    int _quitIn = 0;
    // Frames left to wait for the backend before quitting; 0 means no wait is running.
    int _quitWait = 0;
};

} // namespace

void StartScriptedRemoteMatch(std::function<void(const std::string&)> report,
                              const RemoteRunOptions& options) {
    auto* holder = Engine::GameObject::Create("ScriptedRemoteMatch");
    // Without this the object would go with the first scene change, and the run's flags with it.
    Engine::DontDestroyOnLoad(holder);
    auto* run = holder->AddComponent<RemoteRun>();
    run->Report = std::move(report);
    run->ExitAtEnd = options.ExitAtEnd;
    run->Home = options.Home;
    run->HomeFormation = options.HomeFormation;
    run->Minutes = options.Minutes;
    run->Friend = options.Friend;
    run->Rematch = options.Rematch;
    // A cut at 0 seconds is a real cut; only a negative value adds no component.
    if (options.CutAt >= 0) {
        auto* cut = holder->AddComponent<ConnectionCut>();
        cut->CutAt = options.CutAt;
        cut->CutFor = options.CutFor;
    }
    // The match reports its result line to the run, which lives as long as the program.
    auto scripted = std::make_shared<UI::Game::Scripted::ScriptedRun>();
    scripted->Autoplay = options.Autoplay;
    Engine::Ref<RemoteRun> target(run);
    scripted->Finished = [target](UI::Game::GameSceneController& c,
                                  const UI::Game::Scripted::MatchRecorder& recorder) {
        if (RemoteRun* r = target.Get()) r->MatchEnded(UI::Game::ResultLine(c, recorder));
    };
    UI::Game::Scripted::InstallScriptedStrategies(scripted);
}

} // namespace Zolt::Scripted
