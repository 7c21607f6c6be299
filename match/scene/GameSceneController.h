#pragma once

#include "app/Duration.h"
#include "app/GameType.h"
#include "app/PhysicsType.h"
#include "app/SoundManager.h"
#include "core/Event.h"
#include "engine/Ref.h"
#include "look/LoadingPopupController.h"
#include "match/GameModel.h"
#include "match/GameView.h"
#include "match/scene/ComputerLevel.h"
#include "match/scene/IGameStrategy.h"
#include "ui/UIProjectController.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Zolt::UI::Game {

namespace PopUps {
class TopPanelPopupController;
}
namespace Components {
class AIPlayerComponent;
}
class AIPlayerController;

/// The match scene: the mode's strategy, the seven game states and the rules every mode shares.
class GameSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Game";

    /// The scene's argument: the mode, both teams with formations, the length and the pitch.
    struct InitArgs {
        InitArgs() = default;
        /// The pitch given here is not kept: a match made this way gets a random pitch unless
        /// `PhisicsType` is set afterwards.
        InitArgs(GameModel::GameTeam localTeam, GameModel::GameTeam opponentTeam, Domain::Duration duration,
                 Enums::GameType gameType, std::optional<Enums::PhysicsType> phisicsType = std::nullopt)
            : GameType(gameType), LocalTeam(std::move(localTeam)), OpponentTeam(std::move(opponentTeam)),
              Duration(std::move(duration)) {
            (void)phisicsType;
        }

        Enums::GameType GameType = Enums::GameType::Single;
        GameModel::GameTeam LocalTeam;
        GameModel::GameTeam OpponentTeam;
        Domain::Duration Duration;
        std::optional<Enums::PhysicsType> PhisicsType;
        /// The computer opponent's level; unset: the settings' (the online fallback: NORMAL).
        std::optional<ComputerLevel> Level;
        /// An online match under way that this device goes back into (it was started again)
        /// instead of starting a new one.
        bool Resume = false;
    };

    Engine::Ref<GameView> View;
    std::shared_ptr<GameModel> Model;
    std::unique_ptr<Strategy::IGameStrategy> Strategy;
    /// The scene parts the pitch does not hold: the top panel (set by the init commands), the
    /// computer opponent and its chat.
    Engine::Ref<PopUps::TopPanelPopupController> TopPanel;
    Engine::Ref<Components::AIPlayerComponent> AIPlayerComponent;
    Engine::Ref<::Zolt::UI::Game::AIPlayerController> AIPlayerController;

    /// The scene's argument as the match started (with the pitch chosen).
    InitArgs StartArgs;

    /// Every match scene tells these when its match starts (the pitch chosen, nothing yet drawn from
    /// the match's generator) and when its result is decided (the level result that goes on to a
    /// shoot-out is not one). Replays record and re-play matches through them.
    static inline Quarnix::Core::Event<GameSceneController&> MatchStarting;
    static inline Quarnix::Core::Event<GameSceneController&> MatchDecided;

    void OnBackClick() override {}
    void Quit() {}

    /// The ball went into the opponent's goal: a goal for the local team, or the kick-off foul when
    /// it came straight from the kick-off. `foul` overrides that judgement with another device's.
    /// True when a goal was counted.
    bool GoalForLocal(std::optional<bool> foul = std::nullopt);
    /// The same for a goal against the local team.
    bool GoalForRemote(std::optional<bool> foul = std::nullopt);
    /// The pause was asked for: the mode's pause, unless one is open already.
    void OnPause();
    void OnUnPause();
    /// Whether the mode's pause is open.
    bool IsPaused() const;
    /// Ends the mode's pause, if one is open, closing what it shows (the match is over).
    void EndPause();
    void ShowMenuScene();
    /// The same match again from the kick-off: the same mode, teams, formations, length and pitch.
    void PlayAgain();
    void ShowTournamentScene();
    void SetPenaltyStrategy();
    void ShowWaitingPopup();
    void CloseWaitingPopup();
    float GetPerfectCameraOrthographicSize() const;

    /// Reads and clears the goal flags (the redirect state's kick-off choice).
    bool TakeGoalForLocal() { return std::exchange(_goalForLocal, false); }
    /// A goal waits for the redirect (without taking it): the side that conceded kicks off next.
    bool GoalForLocalPending() const { return _goalForLocal; }
    bool GoalForRemotePending() const { return _goalForRemote; }
    bool TakeGoalForRemote() { return std::exchange(_goalForRemote, false); }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    /// `scorer`: the team the goal counts for, named on the banner.
    void GoalHappened(const GameModel::GameTeam& scorer);
    void FoulHappened();
    void ShowNotification(int type, std::function<void()> onClosed, const std::string& team = {});

    std::shared_ptr<Services::SFXToken> _gamePreparationToken;
    Engine::Ref<UI::PopUps::LoadingPopupController> loadingPopup;
    Engine::Ref<Quarnix::Core::StateCommand> _pause;
    bool _goalForLocal = false;
    bool _goalForRemote = false;
    float _startPauseTime = 0;
};

} // namespace Zolt::UI::Game
