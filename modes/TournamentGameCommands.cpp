/*
 * Runs the cup-specific steps of a match: a random opposing formation at the start, a pause that
 * leaves time running, and a result that moves the cup on. The commands share no state of their
 * own about the cup; they reach it through the user tournament held by AppModel. Leaving from the
 * pause discards that cup, while leaving from the result keeps it. Event handlers and the leave
 * question are given back in OnReleaseResources, before the base class cleans up.
 */
#include "modes/TournamentGameCommands.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/GameConfig.h"
#include "app/TextsConfig.h"
#include "app/Tournament.h"
#include "core/MonoLog.h"
#include "match/GameRandom.h"
#include "match/scene/GameNotificationPopupController.h"
#include "match/scene/MatchTimerCommand.h"
#include "match/scene/ResultPopupController.h"
#include "match/scene/TopPanelPopupController.h"
#include "modes/LeaveQuestion.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Game::Strategy::Commands::Tournament {

using Quarnix::Core::Args;
using Quarnix::UI::UIManager;

namespace {

// Gives null when the model, the user's tournament holder or the cup itself is absent, so callers
// need just one check.
std::shared_ptr<Domain::Tournament> CurrentCup() {
    auto model = AppModel::Instance();
    return model && model->UserTournament ? model->UserTournament->Tournament : nullptr;
}

void DropCup() {
    if (auto model = AppModel::Instance(); model && model->UserTournament)
        model->UserTournament->SetTournament(nullptr);
}

/// The cup as it stands now is kept: the match just over counts even if the game goes at once.
void SaveCup() {
    if (auto model = AppModel::Instance(); model && model->UserTournament) model->UserTournament->Save();
}

} // namespace

GameSceneController::InitArgs
TournamentGameInitCommand::MatchArgs(const GameSceneController::InitArgs& init) {
    // Works on a copy since the incoming arguments are const. With no formations configured the
    // copy keeps its formation name; with five, the index is drawn from the range 0 to 4.
    GameSceneController::InitArgs drawn = init;
    auto formations = AppConfig::Game()->TeamFormations.Keys();
    if (!formations.empty())
        drawn.OpponentTeam.Formation.Name =
            formations[static_cast<size_t>(GameRandom::RangeInt(0, static_cast<int>(formations.size()) - 1))];
    return drawn;
}

void TournamentGamePauseCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    // The match goes on behind the pop-up: the time scale is left alone.
    OpenPausePopup();
    GameSceneController* c = Controller();
    auto* top = c ? c->TopPanel.Get() : nullptr;
    if (auto* panel = PausePanel()) panel->ShowMatchGoesOn(top && top->IsPenaltyShot());
    // Lifts the clock above the pop-up; OnReleaseResources has to undo this, or the panel would
    // stay on top after the pause.
    if (top) top->SetAbovePopUps(true);
}

void TournamentGamePauseCommand::BackClicked() {
    _leaveQuestion.Ask([this] { Resume(); },
                       [this] {
                           // The cup is cleared before the menu scene is requested, so the
                           // abandoned cup is no longer the current one there.
                           DropCup();
                           if (GameSceneController* c = Controller()) c->ShowMenuScene();
                       });
}

void TournamentGamePauseCommand::OnReleaseResources() {
    _leaveQuestion.Close();
    if (GameSceneController* c = Controller())
        if (auto* top = c->TopPanel.Get()) top->SetAbovePopUps(false);
    PausePopupCommand::OnReleaseResources();
}

void TournamentGameResultCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    auto cup = CurrentCup();
    const auto& score = c->Model->Score;
    // Only a strictly higher first score is a win: 2 to 1 wins, while 1 to 1 opens the Lose
    // pop-up.
    bool won = score.FirstTeam > score.SecondTeam;
    if (cup) {
        // The round must be played before IsFinished is read below, since that answer picks
        // between a won round and a won cup. Saving follows directly, ahead of any pop-up work.
        cup->PlayNextRound(score.FirstTeam, score.SecondTeam, GameRandom::Generator());
        SaveCup();
    }
    bool finished = cup && cup->IsFinished();
    if (won)
        OpenResultPopup(finished ? ResultType::WinTournament : ResultType::Win, "");
    else
        OpenResultPopup(ResultType::Lose, AppConfig::Texts()->GameScene.Lose);
    PopUps::ResultPopupController* popup = _resultPopup.Get();
    // Without a pop-up there is nothing to wire, but the result has already been entered and
    // saved.
    if (!popup) return;
    popup->SetScoreText(MatchScoreLine(*c));
    // Once the cup is finished the back button is switched off, and Start remains as the way on to
    // the bracket.
    popup->SetActiveBackButton(!finished);
    if (won) _backHandler = popup->OnBackClick.Add([this] { AskToLeave(); });
    _startHandler = popup->OnStartClick.Add([this] {
        if (auto* p = _resultPopup.Get()) {
            // The handler removes itself and zeroes its id, so a second click does nothing and
            // OnReleaseResources does not remove it again.
            p->OnStartClick.Remove(_startHandler);
            _startHandler = 0;
            p->Closed();
        }
        if (GameSceneController* gc = Controller()) gc->ShowTournamentScene();
    });
}

void TournamentGameResultCommand::AskToLeave() {
    // The cup stays under way: the menu's tournament entry comes back to the bracket.
    _leaveQuestion.Ask(nullptr, [this] {
        if (GameSceneController* gc = Controller()) gc->ShowMenuScene();
    });
}

void TournamentGameResultCommand::OnReleaseResources() {
    // The id is still non-zero only if Start was never clicked; then the handler, which captures
    // this command, must be detached here.
    if (auto* p = _resultPopup.Get(); p && _startHandler) p->OnStartClick.Remove(_startHandler);
    _leaveQuestion.Release();
    ResultPopupCommand::OnReleaseResources();
}

} // namespace Zolt::UI::Game::Strategy::Commands::Tournament
