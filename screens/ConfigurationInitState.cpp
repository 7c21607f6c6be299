/*
 * Runs the screen where a match is set up, from filling its widgets to handing the chosen match
 * on. OnStart with arguments reads the game type, shows or hides widgets as that mode allows, and
 * connects the buttons. The Start button, a friend chosen in the pop-up and a rematch all end in
 * StartMatch, which reads the widgets, lets a pending friend match override them, and goes to the
 * opponent search, the tournament or the match. The friend match travels through NetController's
 * NextFriendMatch, so it has to be set before StartMatch runs. Handler ids are 0 while nothing is
 * connected.
 */
#include "screens/ConfigurationInitState.h"

#include "app/AppConfig.h"
#include "app/AppStyleController.h"
#include "app/MonoLogChannel.h"
#include "core/Args.h"
#include "core/MonoLog.h"
#include "look/ClickSound.h"
#include "look/LoadingPopupController.h"
#include "modes/GameModes.h"
#include "modes/TournamentSceneController.h"
#include "net/NetController.h"
#include "screens/ConfigurationSearchOponnentState.h"
#include "screens/FriendPopupController.h"
#include "screens/MenuSceneController.h"
#include "ui/UIManager.h"

#include <algorithm>

namespace Zolt::UI::Configuration::States {

using Enums::GameType;
using Quarnix::UI::UIManager;

namespace {

// Copies each value into an object of its own, so what the widgets hold is separate from the
// configuration's list.
template <class T> std::vector<std::shared_ptr<T>> Shared(const std::vector<T>& values) {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(values.size());
    for (const T& v : values)
        out.push_back(std::make_shared<T>(v));
    return out;
}

std::vector<std::shared_ptr<Models::FormationModel>> Formations() {
    return Shared(AppStyleController::StringToModel(AppConfig::Game()->TeamFormations.Keys()));
}

/// A side's title in the chosen language; a language file with a broken format falls back to
/// the owner followed by the word for team.
std::string SideTitle(const std::string& owner) {
    const auto& texts = AppConfig::Texts()->ConfigurationScene;
    try {
        return Quarnix::Core::CompositeFormat(texts.SideTeam, {owner});
    } catch (const Quarnix::Core::FormatError&) {
        return owner + " " + texts.Team;
    }
}

// Accepts null, so callers can pass a widget the view does not have.
void Hide(Engine::Component* component) {
    if (component) component->GetGameObject().SetActive(false);
}

} // namespace

void ConfigurationInitState::OnStart(const Quarnix::Core::Args& args) {
    ConfigurationState::OnStart(args);
    ConfigurationView* view = View();
    if (!view) return;
    // Without arguments this picks the button's OnStart, not the override that is running now.
    if (auto* start = view->Start.Get()) _startHandler = start->OnClick.AddListener([this] { OnStart(); });
    if (auto* back = view->Back.Get()) _backHandler = back->OnClick.AddListener([this] { OnBack(); });
    // The controller's own back event goes straight to OnBackClick; the button goes through
    // OnBack, which adds the click sound.
    _backClickHandler = Controller()->BackClick.Add([this] { OnBackClick(); });

    const auto& texts = AppConfig::Texts()->ConfigurationScene;
    const auto& config = *AppConfig::Game();
    if (view->ConfigurationText) view->ConfigurationText->SetText(texts.Configurations);
    if (auto* duration = view->Duration.Get()) duration->Init(Shared(config.TeamDuratioms));
    if (auto* side = view->Player1.Get())
        side->Init(Shared(config.GetTeams()), Formations(), SideTitle(texts.Player + " 1"));

    // The pointer form of any_cast gives null for another type instead of throwing. Empty
    // arguments are tested first because there would be no args[0] to look at. Either case logs a
    // warning below and continues as a Single game.
    const auto* init =
        args.empty() ? nullptr : std::any_cast<ConfigurationSceneController::InitArgs>(&args[0]);
    if (!init)
        Quarnix::Core::MonoLog::LogWarning(Zolt::MonoLogChannel::UI,
                                           "The configuration scene was opened without its game type");
    _gameType = init ? init->GameType : GameType::Single;

    const auto& mode = Game::Strategy::ModeOf(_gameType);
    if (!mode.SecondSide) {
        Hide(view->Player2.Get());
        Hide(view->VSImage.Get());
    } else if (auto* side = view->Player2.Get()) {
        std::string name = mode.SecondSideIsAPerson ? texts.Player + " 2" : texts.AI;
        // Rotating by one moves the last team to the front and keeps the others in order: A, B, C,
        // D becomes D, A, B, C. An empty list has no last element to rotate to, hence the test.
        std::vector<Domain::Team> teams = config.GetTeams();
        // The other side starts on the last team, so that the two sides differ.
        if (mode.SecondSideStartsOnTheLastTeam && !teams.empty())
            std::rotate(teams.begin(), teams.end() - 1, teams.end());
        side->Init(Shared(teams), Formations(), SideTitle(name));
    }
    if (!mode.Formations)
        for (auto* side : {view->Player1.Get(), view->Player2.Get()})
            if (side) Hide(side->FormationComponent());
    // Comes after Init, which gave the widget its durations to index. This also matters when the
    // widget is hidden below, since StartMatch reads its duration whether it is shown or not.
    if (mode.FixedDurationIndex)
        if (auto* duration = view->Duration.Get()) duration->SetDurationByIndex(*mode.FixedDurationIndex);
    // A shoot-out runs without a clock: its length is no choice and is not shown.
    if (!mode.ShowsDuration) Hide(view->Duration.Get());
    // A rematch is the match before again, without the screen's choices (started on the next
    // frame, once this state is the scene's).
    if (auto* net = Net::NetController::Instance(); net->NextFriendMatch && net->NextFriendMatch->Team) {
        // OnScheduledUpdate picks this up and calls StartMatch. The return skips the friend
        // button, so _friendHandler stays 0 for a rematch.
        ScheduleUpdate(0, false);
        return;
    }
    // A friend is met only online.
    if (auto* friendButton = view->Friend.Get()) {
        // Both conditions are needed: a mode may search for an opponent without being the Remote
        // game type, and the button is hidden there.
        if (mode.Start == Game::Strategy::ConfigurationStart::OpponentSearch && _gameType == GameType::Remote)
            _friendHandler = friendButton->OnClick.AddListener([this] { OnFriend(); });
        else
            Hide(friendButton);
    }
}

void ConfigurationInitState::OnScheduledUpdate() {
    if (ConfigurationView* view = View()) StartMatch(*view);
}

void ConfigurationInitState::OnFriend() {
    // One pop-up at a time; the reference is cleared when it closes, which allows opening it
    // again.
    if (_friendPopUp) return;
    PlayClick();
    auto* popUp = UIManager::OpenPopUp<PopUps::FriendPopupController>();
    if (!popUp) return;
    _friendPopUp = popUp;
    // The handler takes itself off and clears the reference before it looks at the choice, so
    // OnReleaseResources finds nothing left to remove if StartFriendMatch replaces this state.
    // Closing without a choice leaves the screen as it was. The cast holds because this handler is
    // added to a FriendPopupController and nothing else.
    _friendClosed = popUp->Closed().Add([this](Quarnix::UI::UIPopUpController& p) {
        p.Closed().Remove(_friendClosed);
        _friendClosed = 0;
        _friendPopUp.Reset();
        if (const auto& choice = static_cast<PopUps::FriendPopupController&>(p).Choice())
            StartFriendMatch(*choice);
    });
}

void ConfigurationInitState::StartFriendMatch(const Net::FriendMatch& friendMatch) {
    ConfigurationView* view = View();
    if (!view) return;
    // StartMatch takes the friend match from here rather than as an argument, so it has to be
    // stored first.
    Net::NetController::Instance()->NextFriendMatch = friendMatch;
    StartMatch(*view);
}

void ConfigurationInitState::OnStart() {
    ConfigurationView* view = View();
    if (!view) return;
    // Taken off before anything else, so a second click cannot start the match twice.
    if (auto* start = view->Start.Get()) start->OnClick.RemoveListener(_startHandler);
    _startHandler = 0;
    PlayClick();
    StartMatch(*view);
}

void ConfigurationInitState::StartMatch(ConfigurationView& view) {
    using GameTeam = ConfigurationSceneController::GameTeam;
    // Copies what the side's widgets hold at this moment. A missing side, team or formation leaves
    // that part of GameTeam at its default.
    auto sideTeam = [](Components::TeamSelectComponent* side) {
        GameTeam team;
        if (!side) return team;
        if (auto* t = side->TeamComponent(); t && t->Team) team.Team = *t->Team;
        if (auto* f = side->FormationComponent(); f && f->FormationModel) team.Formation = *f->FormationModel;
        return team;
    };
    const auto& mode = Game::Strategy::ModeOf(_gameType);
    bool secondSide = mode.SecondSide;
    GameTeam localTeam = sideTeam(view.Player1.Get());
    GameTeam opponentTeam = secondSide ? sideTeam(view.Player2.Get()) : GameTeam{};
    Domain::Duration duration;
    if (auto* d = view.Duration.Get(); d && d->Duration) duration = *d->Duration;
    // A friend match may carry a team, a length, both or neither; what it lacks stays as chosen on
    // the screen. With a length and no team, the user's team plays for the friend match's length.
    if (const auto& next = Net::NetController::Instance()->NextFriendMatch) {
        if (next->Team) localTeam = *next->Team;
        if (next->Length) duration = *next->Length;
    }

    Game::GameSceneController::InitArgs initArgs(localTeam, opponentTeam, duration, _gameType);
    // The search is another state of this same scene, so no loading pop-up is opened and no scene
    // is loaded. The other two starts below do both.
    if (mode.Start == Game::Strategy::ConfigurationStart::OpponentSearch) {
        Controller()->StateMachine.ApplyState<ConfigurationSearchOponnentState>({initArgs});
        return;
    }
    UIManager::OpenPopUp<PopUps::LoadingPopupController>();
    if (mode.Start == Game::Strategy::ConfigurationStart::Bracket) {
        // The tournament gets the user's side, the duration and the game type; the opponent's team
        // is not passed on.
        UIManager::Load<Tournament::TournamentSceneController>(
            {Tournament::TournamentSceneController::InitArgs(localTeam, duration, _gameType)});
        return;
    }
    UIManager::Load<Game::GameSceneController>({initArgs});
}

void ConfigurationInitState::OnBack() {
    if (ConfigurationView* view = View())
        if (auto* back = view->Back.Get()) back->OnClick.RemoveListener(_backHandler);
    // Zeroed so that OnReleaseResources does not remove the same listener again.
    _backHandler = 0;
    PlayClick();
    OnBackClick();
}

void ConfigurationInitState::OnBackClick() {
    // Dropped before the menu loads, so a further back event does not ask for the menu a second
    // time.
    if (auto* controller = Controller()) controller->BackClick.Remove(_backClickHandler);
    _backClickHandler = 0;
    UIManager::Load<Menu::MenuSceneController>();
}

void ConfigurationInitState::OnReleaseResources() {
    ConfigurationState::OnReleaseResources();
    if (ConfigurationView* view = View()) {
        // The ids are tested as well as the buttons, because OnStart and OnBack may already have
        // removed their listeners and set the id to 0.
        if (auto* start = view->Start.Get(); start && _startHandler)
            start->OnClick.RemoveListener(_startHandler);
        if (auto* back = view->Back.Get(); back && _backHandler) back->OnClick.RemoveListener(_backHandler);
        if (auto* friendButton = view->Friend.Get(); friendButton && _friendHandler)
            friendButton->OnClick.RemoveListener(_friendHandler);
    }
    // The pop-up can still be open when this state ends, and its handler captures `this`; it must
    // not be called after that.
    if (auto* popUp = _friendPopUp.Get(); popUp && _friendClosed) popUp->Closed().Remove(_friendClosed);
    _friendClosed = 0;
    _friendHandler = 0;
    if (auto* controller = Controller(); controller && _backClickHandler)
        controller->BackClick.Remove(_backClickHandler);
    _startHandler = _backHandler = _backClickHandler = 0;
}

} // namespace Zolt::UI::Configuration::States
