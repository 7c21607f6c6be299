/*
 * Drives the bracket scene: it finds or draws the cup, fills the view from it, and waits for Start
 * or back. The cup lives in the user tournament of AppModel, so it outlasts the scene and is
 * picked up again after a match. Start loads the match scene with the cup's current opponent,
 * while leaving clears the cup and goes to the configuration scene. Listeners are added once the
 * view, controller and stored tournament are known to exist, and are removed when the state
 * releases its resources.
 */
#include "modes/TournamentSceneController.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/AppStyleController.h"
#include "app/ConfigurationArgs.h"
#include "app/MonoLogChannel.h"
#include "app/SoundManager.h"
#include "app/TeamNames.h"
#include "app/TextsConfig.h"
#include "app/Tournament.h"
#include "core/MonoLog.h"
#include "look/ClickSound.h"
#include "look/LoadingPopupController.h"
#include "match/GameRandom.h"
#include "match/scene/GameSceneController.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Tournament {

using Quarnix::Core::Args;
using Quarnix::UI::UIManager;

void TournamentSceneController::OnStart(const Quarnix::Core::Args& args) {
    UIProjectController::OnStart(args);
    // The arguments are passed on because the state, not the controller, looks in them for the
    // set-up of a new cup.
    StateMachine.ApplyState<States::TournamentInitState>(args);
}

namespace States {

namespace {

std::shared_ptr<Domain::UserTournament> Stored() {
    auto model = AppModel::Instance();
    return model ? model->UserTournament : nullptr;
}

/// Whether the user went on from round `round`: plays the next round, or won the final.
bool WentOn(const Domain::Tournament& cup, size_t round) {
    // A round is passed if the user's team opens the next one; matching is by team name. After a
    // won quarter-final, round 0 gives true and round 1 false until the semi-final is won as well.
    if (round + 1 < cup.Rounds.size()) {
        const auto& next = cup.Rounds[round + 1].Matchs;
        return !next.empty() && next.front().FirstTeam.Name == cup.UserTeam.Team.Name;
    }
    // The last round has no successor, so winning the cup decides; a round beyond the drawn ones
    // gives false.
    return round + 1 == cup.Rounds.size() && cup.IsWon();
}

} // namespace

void TournamentInitState::OnStart(const Quarnix::Core::Args& args) {
    TournamentState::OnStart(args);
    TournamentView* view = View();
    TournamentSceneController* c = Controller();
    auto stored = Stored();
    // Leaves before any handler is attached, so the ids stay 0.
    if (!view || !c || !stored) return;
    if (auto* b = view->Start.Get()) _startHandler = b->OnClick.AddListener([this] { StartMatch(); });
    if (auto* b = view->Back.Get())
        _backHandler = b->OnClick.AddListener([this] {
            PlayClick();
            BackStep();
        });
    // The controller's own back event takes the same route as the button, but without the button's
    // click sound.
    _backClickHandler = c->BackClick.Add([this] { BackStep(); });
    if (auto* t = view->TournamentText.Get()) t->SetText(AppConfig::Texts()->TournamentScene.Tournament);
    // A cup already under way takes precedence, and the arguments are then not looked at.
    if (!stored->Tournament) {
        // Exactly one argument of the right type counts as a set-up; the pointer form of any_cast
        // gives null on another type instead of throwing.
        const auto* init =
            args.size() == 1 ? std::any_cast<TournamentSceneController::InitArgs>(&args[0]) : nullptr;
        if (!init) {
            Quarnix::Core::MonoLog::LogWarning(Zolt::MonoLogChannel::Game,
                                               "No cup under way and none to draw");
            Leave();
            return;
        }
        stored->SetTournament(std::make_shared<Domain::Tournament>(init->LocalTeam, init->Duration,
                                                                   Game::GameRandom::Generator()));
        // Remembered for BackStep, which lets a fresh draw go without asking.
        _drawnNow = true;
    }
    const Domain::Tournament& cup = *stored->Tournament;
    for (size_t i = 0; i < view->Groups.size(); ++i) {
        auto* group = view->Groups[i].Get();
        if (!group) continue;
        group->UserTeamName = cup.UserTeam.Team.Name;
        // Rounds the cup does not have yet get an empty model; having fewer teams than slots, the
        // group then blanks its cards.
        group->SetModel(i < cup.Rounds.size()
                            ? std::make_shared<Models::TournamentGroupModel>(cup.Rounds[i].Matchs)
                            : std::make_shared<Models::TournamentGroupModel>());
    }
    for (size_t round = 0; round < view->Paths.size(); ++round)
        for (auto& line : view->Paths[round])
            if (auto* l = line.Get()) l->GetGameObject().SetActive(WentOn(cup, round));
    // Three outcomes share the screen: Start while the cup goes on, the "out" text when it is
    // finished but not won, and the champion's group when it is won.
    if (auto* b = view->Start.Get()) b->GetGameObject().SetActive(!cup.IsFinished());
    const auto& texts = AppConfig::Texts()->TournamentScene;
    if (auto* out = view->OutText.Get()) {
        out->SetText(texts.YouAreOut);
        out->GetGameObject().SetActive(cup.IsFinished() && !cup.IsWon());
    }
    if (auto* champion = view->Champion.Get()) {
        champion->SetActive(cup.IsWon());
        if (auto* t = view->ChampionText.Get()) t->SetText(texts.Champions);
        if (auto* t = view->ChampionTeamText.Get())
            t->SetText(Services::TeamNames::Display(cup.UserTeam.Team.Name));
        if (auto* tovo = view->ChampionTovo.Get())
            tovo->SetTexture(AppStyleController::Instance()->GetTeamTovo(cup.UserTeam.Team.Name));
    }
    Services::SoundManager::Instance()->PlayMusic(Services::MusicTheme::Tournament, 0.8f);
}

void TournamentInitState::StartMatch() {
    TournamentView* view = View();
    auto stored = Stored();
    if (!view || !stored || !stored->Tournament || stored->Tournament->IsFinished()) return;
    // Detached before loading begins, so a second click cannot start the match twice; the zeroed
    // id tells OnReleaseResources that nothing is left to remove.
    if (auto* b = view->Start.Get()) b->OnClick.RemoveListener(_startHandler);
    _startHandler = 0;
    PlayClick();
    const Domain::Tournament& cup = *stored->Tournament;
    UIManager::OpenPopUp<PopUps::LoadingPopupController>();
    UIManager::Load<Game::GameSceneController>({Game::GameSceneController::InitArgs(
        cup.UserTeam, Game::GameTeam(cup.GetCurrentOpponentTeam(), Configuration::Models::FormationModel("")),
        cup.Duration, Enums::GameType::Tournament)});
}

void TournamentInitState::BackStep() {
    auto stored = Stored();
    const Domain::Tournament* cup = stored ? stored->Tournament.get() : nullptr;
    // A draw just made in the set-up goes back there unasked; a cup kept from before (opened from
    // the menu, or after a match) is thrown away only when the player says so.
    if (!cup || cup->IsFinished() || (_drawnNow && cup->Rounds.size() <= 1)) {
        Leave();
        return;
    }
    // The first callback, for staying, only plays the click; the second also leaves, which
    // discards the cup.
    _leaveQuestion.Ask(PlayClick, [this] {
        PlayClick();
        Leave();
    });
}

void TournamentInitState::Leave() {
    Services::SoundManager::Instance()->PlayMusic(Services::MusicTheme::Menu, 0.5f);
    // Clearing the cup makes the next bracket draw a new one from its arguments. Leave is also
    // reached when no cup was ever drawn, where this has nothing to discard.
    if (auto stored = Stored()) stored->SetTournament(nullptr);
    UIManager::OpenPopUp<PopUps::LoadingPopupController>();
    // A new cup is configured from here (the configuration scene sits above the bracket).
    if (auto config = UIManager::SceneControllerOf("Config"); !config.IsNull())
        UIManager::Load(config, {Configuration::ConfigurationArgs(Enums::GameType::Tournament)});
}

void TournamentInitState::OnReleaseResources() {
    if (TournamentView* view = View()) {
        // The Start listener may already be gone if a match was started, hence the check on its
        // id.
        if (auto* b = view->Start.Get(); b && _startHandler) b->OnClick.RemoveListener(_startHandler);
        if (auto* b = view->Back.Get()) b->OnClick.RemoveListener(_backHandler);
    }
    if (TournamentSceneController* c = Controller()) c->BackClick.Remove(_backClickHandler);
    // The question's callback captures this state, so it must be released before the state goes
    // away.
    _leaveQuestion.Release();
    TournamentState::OnReleaseResources();
}

} // namespace States

} // namespace Zolt::UI::Tournament
