/*
 * Drives the band over the pitch by passing each call on to the player blocks, the clock and the
 * penalty rows, and skips a part whose Ref gives null. Two flags steer it: the clock shows the
 * given time only until StopTimer, and kick marks are accepted only after StartPenaltyShot.
 * SetTime has to run before a shoot-out for the full-time score to be kept. The local variant adds
 * pausing, where button and key end in the same OnPauseClicked event.
 */
#include "match/scene/TopPanelPopupController.h"

#include "engine/World.h"
#include "match/scene/GameNotificationPopupController.h"

#include "engine/render/Input.h"

#include <SDL2/SDL_keycode.h>

#include <string>

namespace Zolt::UI::Game::PopUps {

// The duration and the pause timer are ignored here; the method is virtual, so a derived panel can
// use them.
void TopPanelPopupController::InitData(std::shared_ptr<Models::PlayerModel> local,
                                       std::shared_ptr<Models::PlayerModel> remote, const Domain::Duration&,
                                       std::shared_ptr<Domain::PauseTimer>) {
    if (auto* p = _localPlayer.Get()) p->SetModel(std::move(local));
    if (auto* p = _remotePlayer.Get()) p->SetModel(std::move(remote));
}

// Nothing in this class sets _isTimerRunning back to true, so after StopTimer a later call shows
// 00:00 whatever time it is given. A call made while the timer runs also records that the match
// had a clock, which StartPenaltyShot relies on.
void TopPanelPopupController::SetTime(float time) {
    if (_isTimerRunning) _clockShown = true;
    if (auto* t = _matchTimer.Get()) t->SetTime(_isTimerRunning ? time : 0);
}

void TopPanelPopupController::StopTimer() {
    _isTimerRunning = false;
    StopLocalTimer();
    StopRemoteTimer();
}

void TopPanelPopupController::StopLocalTimer() {
    if (auto* p = _localPlayer.Get()) p->StopTimer();
}
void TopPanelPopupController::StartLocalTimer() {
    if (auto* p = _localPlayer.Get()) p->StartTimer();
}
void TopPanelPopupController::StopRemoteTimer() {
    if (auto* p = _remotePlayer.Get()) p->StopTimer();
}
void TopPanelPopupController::StartRemoteTimer() {
    if (auto* p = _remotePlayer.Get()) p->StartTimer();
}

void TopPanelPopupController::UpdateScore(const Domain::MatchResult::Score& score) {
    if (auto* p = _localPlayer.Get()) p->UpdateGoalText(std::to_string(score.FirstTeam));
    if (auto* p = _remotePlayer.Get()) p->UpdateGoalText(std::to_string(score.SecondTeam));
}

void TopPanelPopupController::StartPenaltyShot(const Domain::MatchResult::Score& score) {
    // Has to come before the flag is set, since only the first call may store the score. If
    // SetTime has run and the first call brings 1 : 1, the full-time score stays 1 : 1 even when a
    // later call brings 2 : 1. Without a running clock beforehand it stays empty.
    if (!_startPenaltyShot && _clockShown) _fullTimeScore = score;
    _startPenaltyShot = true;
    if (auto* row = _localPenaltyPlayer.Get()) {
        row->GetGameObject().SetActive(true);
        row->Init(score.FirstTeam);
    }
    if (auto* row = _remotePenaltyPlayer.Get()) {
        row->GetGameObject().SetActive(true);
        row->Init(score.SecondTeam);
    }
}

void TopPanelPopupController::ClearPenaltyScore() {
    if (auto* row = _localPenaltyPlayer.Get()) row->ClearTargets();
    if (auto* row = _remotePenaltyPlayer.Get()) row->ClearTargets();
}

void TopPanelPopupController::SetLocalTeamPenaltyGoal(int score) {
    // A goal count that arrives before StartPenaltyShot is dropped, because the row is only
    // activated and initialised there.
    if (!_startPenaltyShot) return;
    if (auto* row = _localPenaltyPlayer.Get()) row->UpdateScore(score);
}

void TopPanelPopupController::SetRemoteTeamPenaltyGoal(int score) {
    if (!_startPenaltyShot) return;
    if (auto* row = _remotePenaltyPlayer.Get()) row->UpdateScore(score);
}

void TopPanelPopupController::SetAbovePopUps(bool above) {
    // Lets only a change through: the first call with true hands 1000 to SetSortingOrder, a
    // repeated true does nothing, and a later false hands it -1000.
    if (above == _abovePopUps) return;
    _abovePopUps = above;
    SetSortingOrder(above ? AbovePopUpsOrder : -AbovePopUpsOrder);
}

void LocalTopPanelPopupController::OnStart(const Quarnix::Core::Args& args) {
    TopPanelPopupController::OnStart(args);
    if (auto* b = _pauseBtn.Get())
        _pauseHandler = b->OnClick.AddListener([this] { OnPauseClicked.Invoke(); });
}

void LocalTopPanelPopupController::Update() {
    TopPanelPopupController::Update();
    // A desktop player's pause keys, for as long as the button is there to press; with the pause
    // pop-up open (or closing by the same key) the pop-up answers them.
    if (!GamePausePopupController::PauseKeyDown() || Engine::FindObjectOfType<GamePausePopupController>())
        return;
    if (auto* b = _pauseBtn.Get(); b && b->GetGameObject().ActiveInHierarchy() && b->IsInteractable())
        OnPauseClicked.Invoke();
}

void LocalTopPanelPopupController::OnReleaseResources() {
    // The listener captures this, so it must not stay on the button after the panel has gone.
    if (auto* b = _pauseBtn.Get()) b->OnClick.RemoveListener(_pauseHandler);
    TopPanelPopupController::OnReleaseResources();
}

} // namespace Zolt::UI::Game::PopUps
