#pragma once

#include "app/Duration.h"
#include "core/Event.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "match/MatchResult.h"
#include "match/PauseTimer.h"
#include "match/PenaltyComponent.h"
#include "match/PlayerModel.h"
#include "match/scene/PlayerUIComponent.h"
#include "match/scene/TimerComponent.h"
#include "ui/UIPopUpController.h"

#include <memory>
#include <optional>

namespace Zolt::UI::Game::PopUps {

/// The band over the pitch: both players with goals and turn bars, the clock and, in a
/// shoot-out, the rows of kick marks.
class TopPanelPopupController : public Quarnix::UI::UIPopUpController {
public:
    Engine::Ref<Components::PlayerUIComponent> _localPlayer;
    Engine::Ref<Components::PlayerUIComponent> _remotePlayer;
    Engine::Ref<TimerComponent> _matchTimer;
    Engine::Ref<Components::PenaltyComponent> _localPenaltyPlayer;
    Engine::Ref<Components::PenaltyComponent> _remotePenaltyPlayer;

    virtual void InitData(std::shared_ptr<Models::PlayerModel> local,
                          std::shared_ptr<Models::PlayerModel> remote, const Domain::Duration& duration,
                          std::shared_ptr<Domain::PauseTimer> timer);
    virtual void SetTime(float time);
    virtual void StopTimer();
    virtual void StopLocalTimer();
    virtual void StartLocalTimer();
    virtual void StopRemoteTimer();
    virtual void StartRemoteTimer();
    virtual void UpdateScore(const Domain::MatchResult::Score& score);
    virtual void StartPenaltyShot(const Domain::MatchResult::Score& score);
    virtual void ClearPenaltyScore();
    virtual void SetLocalTeamPenaltyGoal(int score);
    virtual void SetRemoteTeamPenaltyGoal(int score);

    /// While the match goes on under a pop-up (a cup's pause and its question), the panel is
    /// drawn above the pop-ups, so that the clock and the turn bars stay in view.
    void SetAbovePopUps(bool above);
    bool IsAbovePopUps() const { return _abovePopUps; }
    /// How far above the pop-ups' sorting orders the panel then goes.
    static constexpr int AbovePopUpsOrder = 1000;

    bool IsTimerRunning() const { return _isTimerRunning; }
    bool IsPenaltyShot() const { return _startPenaltyShot; }
    /// The score when a shoot-out began after a match with a clock (a drawn match); none when there
    /// was no shoot-out or it was played on its own.
    const std::optional<Domain::MatchResult::Score>& FullTimeScore() const { return _fullTimeScore; }

protected:
    /// The panel lies over the pitch without a glass: the pitch stays playable.
    void OnInitialize() override { Quarnix::UI::UIController::OnInitialize(); }

    bool _startPenaltyShot = false;
    bool _isTimerRunning = true;

private:
    bool _clockShown = false;
    bool _abovePopUps = false;
    std::optional<Domain::MatchResult::Score> _fullTimeScore;
};

/// The top panel of a match on this device, with the pause button; the P key presses it too.
class LocalTopPanelPopupController : public TopPanelPopupController {
public:
    Engine::Ref<Engine::Button> _pauseBtn;
    Quarnix::Core::Event<> OnPauseClicked;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void Update() override;
    void OnReleaseResources() override;

private:
    Quarnix::Core::HandlerId _pauseHandler = 0;
};

} // namespace Zolt::UI::Game::PopUps
