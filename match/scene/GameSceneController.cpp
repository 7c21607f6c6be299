/*
 * Carries a match from its start arguments to the scene that follows it. OnStart fills the gaps in
 * StartArgs, picks the mode's strategy and hands over to the state machine, which needs both
 * ready. Goals and fouls then change the shared Model, raise a banner and hold the players until
 * it closes. Pausing runs beside the states and shifts the match clock on return, and the leaving
 * methods restore the time scale before another scene loads.
 */
#include "match/scene/GameSceneController.h"

#include "app/AdsManager.h"
#include "app/AppConfig.h"
#include "app/AppController.h"
#include "app/AppModel.h"
#include "app/TextsConfig.h"
#include "match/GameRandom.h"
#include "match/GameTime.h"
#include "match/MatchLog.h"
#include "match/PitchLayout.h"
#include "match/scene/AIPlayerComponent.h"
#include "match/scene/AIPlayerController.h"
#include "match/scene/GameNotificationPopupController.h"
#include "match/scene/GameStates.h"
#include "match/scene/StrategyRegistry.h"
#include "match/scene/TopPanelPopupController.h"
#include "ui/UIManager.h"

#include "engine/LogStream.h"
#include "engine/Time.h"

#include <algorithm>

namespace Zolt::UI::Game {

using PopUps::GameNotificationPopupController;
using Quarnix::UI::UIManager;
using Services::SoundChannel;
using Services::SoundEffect;
using Services::SoundManager;

// Resolves formation, pitch and level into StartArgs first, because the listeners, the music and
// the first state all read the finished values. Without an InitArgs as first argument, StartArgs
// keeps its defaults and goes through the same steps.
void GameSceneController::OnStart(const Quarnix::Core::Args& args) {
    UIProjectController::OnStart(args);
    if (!args.empty())
        if (const auto* init = std::any_cast<InitArgs>(&args[0])) StartArgs = *init;
    // A formation the balance does not know (an old choice, a typing error) takes the first one
    // rather than leaving the match without a kick-off. An empty name is a side whose formation
    // is left to the mode (the cup draws its opponent's): it takes the first one quietly.
    const auto& formations = AppConfig::Game()->TeamFormations;
    for (auto* team : {&StartArgs.LocalTeam, &StartArgs.OpponentTeam})
        if (!formations.Find(team->Formation.Name) && formations.Count() > 0) {
            const std::string& first = formations.begin()->first;
            if (!team->Formation.Name.empty())
                Engine::LogStream::Warning("No formation named \"" + team->Formation.Name + "\"; playing \"" +
                                           first + "\" instead");
            // Written back into StartArgs, so later readers and a replayed match see the formation
            // really used.
            team->Formation.Name = first;
        }
    // The pitch types are single bits, so the draw is a shift: 0 gives 1, 1 gives 2, 2 gives 4. A
    // pitch set by the caller skips the draw.
    if (!StartArgs.PhisicsType)
        StartArgs.PhisicsType = static_cast<Enums::PhysicsType>(1 << GameRandom::RangeInt(0, 3));
    if (GameView* view = View.Get()) view->SetGameStyle(*StartArgs.PhisicsType);
    if (!StartArgs.Level) {
        // The settings' level when the application is up; asking for the model would start it.
        auto app = AppController::Exists() ? AppModel::Instance() : nullptr;
        int stored = app && app->Settings ? app->Settings->ComputerLevel : 0;
        // A stored 7 or -1 falls back to Normal instead of being cast to a level that does not
        // exist. RemoteAI ignores the setting altogether.
        StartArgs.Level = StartArgs.GameType == Enums::GameType::RemoteAI || stored < 0 || stored > 2
                              ? ComputerLevel::Normal
                              : static_cast<ComputerLevel>(stored);
    }
    if (auto* ai = AIPlayerComponent.Get()) {
        ai->Level = *StartArgs.Level;
        Engine::Ref<GameSceneController> self = this;
        // The same test that GoalForLocal and GoalForRemote use for a foul, so the computer can
        // tell when a direct goal would not count. It is evaluated at each call, since the counter
        // changes during play, and answers false once the controller or the model is gone.
        ai->KickOffMove = [self] {
            GameSceneController* c = self.Get();
            return c && c->Model && c->Model->RaoundWithOutGoal == 1;
        };
    }
    // Listeners get the complete StartArgs here, before this match's strategy is set and before
    // its first state runs.
    if (!MatchStarting.Empty()) MatchStarting.Invoke(*this);
    Strategy = Strategy::StrategyRegistry::GetGameStrategy(StartArgs.GameType);
    SoundManager::Instance()->PlayGameMusic(*StartArgs.PhisicsType);
    _gamePreparationToken =
        SoundManager::Instance()->Play(SoundChannel::UI, SoundEffect::GamePreparation, true, 0.6f);
    Quarnix::Core::Args stateArgs = args;
    // Only an InitArgs in first place is swapped for the resolved copy; other arguments reach the
    // state unchanged, and an empty list stays empty.
    if (!stateArgs.empty() && std::any_cast<InitArgs>(&stateArgs[0])) stateArgs[0] = StartArgs;
    StateMachine.ApplyState<State::GameInitState>(std::move(stateArgs));
}

void GameSceneController::OnReleaseResources() {
    UIProjectController::OnReleaseResources();
    // The token is kept from OnStart so that the preparation sound can be let go when the scene
    // ends; clearing it makes a second call harmless.
    if (_gamePreparationToken) {
        _gamePreparationToken->Release();
        _gamePreparationToken.reset();
    }
}

// With no `foul` given, a counter of 1 means the ball came straight from the kick-off: the score
// stays and Fouls grows. A counter of 3 scores. Passing false scores even at 1, and passing true
// is a foul at any count. Without a model nothing happens and the answer is false.
bool GameSceneController::GoalForLocal(std::optional<bool> foul) {
    if (!Model) return false;
    bool counted = !foul.value_or(Model->RaoundWithOutGoal == 1);
    if (!counted) {
        ++Model->Fouls;
        FoulHappened();
    } else {
        // The score must change before GoalHappened, which logs it and shows it on the top panel.
        Model->Score.FirstTeam += 1;
        _goalForLocal = true;
        if (auto* chat = AIPlayerController.Get()) chat->GoalForOpponent(Model->Score);
        GoalHappened(Model->LocalTeam);
    }
    // Cleared after a foul as well as a goal, and only once the judgement above has read it.
    Model->RaoundWithOutGoal = 0;
    return counted;
}

bool GameSceneController::GoalForRemote(std::optional<bool> foul) {
    if (!Model) return false;
    bool counted = !foul.value_or(Model->RaoundWithOutGoal == 1);
    if (!counted) {
        ++Model->Fouls;
        FoulHappened();
    } else {
        // Mirrors GoalForLocal with the second score and the other flag, which the redirect reads
        // to choose the next kick-off.
        Model->Score.SecondTeam += 1;
        _goalForRemote = true;
        if (auto* chat = AIPlayerController.Get()) chat->GoalForAI(Model->Score);
        GoalHappened(Model->OponentTeam);
    }
    Model->RaoundWithOutGoal = 0;
    return counted;
}

void GameSceneController::ShowNotification(int type, std::function<void()> onClosed,
                                           const std::string& team) {
    auto* popup =
        UIManager::OpenPopUp<GameNotificationPopupController>({GameNotificationPopupController::OpenArgs{
            static_cast<GameNotificationPopupController::ResultType>(type), team}});
    // With no banner to wait for, the callback runs at once; otherwise the players it sends back
    // would never move.
    if (!popup) {
        if (onClosed) onClosed();
        return;
    }
    popup->Closed().Add([onClosed](Quarnix::UI::UIPopUpController&) {
        if (onClosed) onClosed();
    });
}

// Needs a model; both callers have checked for one.
void GameSceneController::GoalHappened(const GameModel::GameTeam& scorer) {
    DebugLog("Score: " + std::to_string(Model->Score.FirstTeam) + " " +
             std::to_string(Model->Score.SecondTeam));
    SoundManager::Instance()->PlayRandomEffect(SoundChannel::Game, SoundEffect::Goal);
    Engine::Ref<GameView> view = View;
    ShowNotification(
        static_cast<int>(GameNotificationPopupController::ResultType::Goal),
        [view] {
            // The view is looked up again when the banner closes, as the scene may have gone by
            // then.
            if (GameView* v = view.Get())
                if (PlayersController* p = v->Players.Get())
                    p->MoveToPosition(PlayersController::ReturnSpeed);
        },
        scorer.Team.Name);
    if (auto* panel = TopPanel.Get()) panel->UpdateScore(Model->Score);
    if (GameView* v = View.Get())
        if (PlayersController* p = v->Players.Get()) p->StartWaiting();
}

void GameSceneController::FoulHappened() {
    SoundManager::Instance()->Play(SoundChannel::Game, SoundEffect::StartWistle, false, 1);
    Engine::Ref<GameView> view = View;
    ShowNotification(static_cast<int>(GameNotificationPopupController::ResultType::Foul), [view] {
        if (GameView* v = view.Get())
            if (PlayersController* p = v->Players.Get()) p->MoveToPosition(PlayersController::ReturnSpeed);
    });
    if (GameView* v = View.Get())
        if (PlayersController* p = v->Players.Get()) p->StartWaiting();
}

void GameSceneController::OnPause() {
    // The pause button and the key may both ask in one frame, or again while it is open; once the
    // final whistle has gone there is nothing to pause.
    if (IsPaused() || dynamic_cast<State::GameResultState*>(StateMachine.State())) return;
    float now = Domain::GameTime::GetCurrentSceneTime();
    _startPauseTime = now;
    // The moment is stored in the timer because OnUnPause works out the time already played from
    // it.
    if (Model && Model->PauseTimer) Model->PauseTimer->PauseStartTime = now;
    Strategy::StateToken token = Strategy ? Strategy->Pause(*this, {}) : nullptr;
    // The pause runs on this object, beside the states; it is the command whose token came back.
    _pause = nullptr;
    // The strategy returns only a token, so the command is found by comparing addresses. With no
    // token, _pause stays empty and IsPaused answers false.
    if (token)
        for (auto* command : GetGameObject().GetComponents<Quarnix::Core::StateCommand>())
            if (&command->AsyncToken == token) _pause = command;
}

bool GameSceneController::IsPaused() const {
    const Quarnix::Core::StateCommand* pause = _pause.Get();
    // A pause that is already finishing counts as closed, so OnPause may open a new one.
    return pause && !pause->IsFinishing();
}

void GameSceneController::EndPause() {
    if (!IsPaused()) return;
    _pause->Terminate(false);
    _pause.Reset();
    OnUnPause();
}

void GameSceneController::OnUnPause() {
    Engine::Time::SetTimeScale(1);
    if (Model && Model->PauseTimer) {
        auto& t = *Model->PauseTimer;
        // Moves the start forward by the length of the pause. Started at 10, paused at 25, resumed
        // at 40: 40 - (25 - 10) = 25, so 15 seconds have still been played. The sum relies on
        // OnPause having stored the start of this pause.
        t.RunStartTime =
            Domain::GameTime::GetCurrentSceneTime() - std::max(0.0f, t.PauseStartTime - t.RunStartTime);
    }
}

void GameSceneController::ShowMenuScene() {
    // A plain penalty match goes back to the menu without an advert.
    if (!Strategy::StrategyRegistry::IsPlainPenalty(Strategy.get()))
        Services::AdsManager::Instance()->ShowInterstitialAd();
    SoundManager::Instance()->PlayRandomMusic(Services::MusicTheme::Menu);
    if (auto* local = dynamic_cast<PopUps::LocalTopPanelPopupController*>(TopPanel.Get()))
        local->OnPauseClicked.Clear();
    OnUnPause();
    ShowWaitingPopup();
    // The menu sits above the match: it is loaded by its scene name.
    if (auto menu = UIManager::SceneControllerOf("Menu"); !menu.IsNull()) {
        Quarnix::Core::MonoLog::LogFormat(Quarnix::Core::MonoLogChannel::UI, "Loading scene {0}",
                                          {menu.Name()});
        UIManager::Load(menu);
    }
}

// Level and formations were resolved in OnStart too, so the new match repeats them instead of
// choosing again.
void GameSceneController::PlayAgain() {
    if (auto* local = dynamic_cast<PopUps::LocalTopPanelPopupController*>(TopPanel.Get()))
        local->OnPauseClicked.Clear();
    OnUnPause();
    ShowWaitingPopup();
    // StartArgs holds the pitch this match was played on, even when it was drawn at random.
    UIManager::Load<GameSceneController>({StartArgs});
}

void GameSceneController::ShowTournamentScene() {
    auto tournament = UIManager::SceneControllerOf("Tournament");
    // Without a tournament scene the player goes to the menu, with all the steps of that route.
    if (tournament.IsNull()) {
        ShowMenuScene();
        return;
    }
    ShowWaitingPopup();
    UIManager::Load(tournament);
}

void GameSceneController::SetPenaltyStrategy() {
    // The old strategy is passed as a plain pointer and lives until the assignment replaces it, so
    // it can be read during the call but not kept.
    Strategy = Strategy::StrategyRegistry::GetPenaltyStrategy(Strategy.get());
    StateMachine.ApplyState<State::GameInitState>();
}

void GameSceneController::ShowWaitingPopup() {
    // One waiting pop-up at a time: repeated calls keep the open one, and CloseWaitingPopup clears
    // the reference so that a later call can open another.
    if (loadingPopup) return;
    loadingPopup = UIManager::OpenPopUp<UI::PopUps::LoadingPopupController>(
        {std::string(AppConfig::Texts()->GameMessage.AwaitingForPlayer)});
}

void GameSceneController::CloseWaitingPopup() {
    if (auto* popUp = loadingPopup.Get()) popUp->ClosePopUp();
    loadingPopup.Reset();
}

float GameSceneController::GetPerfectCameraOrthographicSize() const {
    return PitchLayout::PerfectCameraOrthographicSize();
}

} // namespace Zolt::UI::Game
