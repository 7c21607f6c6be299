#pragma once

#include "core/Event.h"
#include "core/QxComponent.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics/PhysicsMaterial.h"
#include "match/BallComponent.h"
#include "match/GameModel.h"
#include "match/MoveData.h"
#include "match/PlayerComponent.h"

#include <vector>

namespace Zolt::UI::Game {

/// Owns the pieces of a match: lays out the teams, switches them between flickable and not,
/// reports each side's flicks, tells whether anything still moves, and sets up a shoot-out.
class PlayersController : public Quarnix::UI::QxComponent {
public:
    using PlayerRef = Engine::Ref<Components::PlayerComponent>;

    /// Glide speed of the pieces going back to their places.
    static constexpr float ReturnSpeed = 10;

    std::vector<PlayerRef> _localPlayers;
    std::vector<PlayerRef> _remotePlayers;
    Engine::Ref<Components::BallComponent> _ball;
    Engine::Vector3 PenaltyShotStartPosition{};
    Engine::Vector3 PenaltyCatchStartPosition{};
    Engine::Vector3 PenaltyBallStartPosition{};

    /// A local disc was flicked.
    Quarnix::Core::Event<const Domain::MoveData&> OnMoveCompleted;
    /// A disc of the other team was flicked on this device.
    Quarnix::Core::Event<const Domain::MoveData&> OnMoveRemoteCompleted;

    void Init(const GameModel::GameTeam& localTeam, const GameModel::GameTeam& opponentTeam);
    void InversePlayers(const GameModel::GameTeam& localTeam, const GameModel::GameTeam& opponentTeam);
    void SetPhysichs(const Engine::PhysicsMaterial& players, const Engine::PhysicsMaterial& ball);
    bool IsGameMoved() const;
    void SetActivePlayerTurn(bool value);
    void SetActiveOpponentTurn(bool value);
    void MoveToPosition(float speed);
    void StartWaiting();
    void StopMove();
    void MoveWithCashedPhysicsVelocity();
    void SetInversePosition(bool value);
    void GetPlayersControll();
    void InitPenalty();
    void TurnForPenalty(bool local);
    void StopPenaltyPlayers();

    Components::PlayerComponent* LocalPenaltyPlayer() const { return _localPenaltyPlayer.Get(); }
    Components::PlayerComponent* RemotePenaltyPlayer() const { return _remotePenaltyPlayer.Get(); }
    Components::BallComponent* Ball() const { return _ball.Get(); }

private:
    void InitTeams(const GameModel::GameTeam& localTeam, const GameModel::GameTeam& opponentTeam);
    /// Every disc of `team` and its shoot-out disc become flickable (or not), rings shown (or hidden).
    static void SetTeamTurn(const std::vector<PlayerRef>& team, const PlayerRef& penaltyPlayer, bool value);
    void SetTeamProperty(const GameModel::GameTeam& team, const std::vector<PlayerRef>& players);
    void SetInversTeamProperty(const GameModel::GameTeam& team, const std::vector<PlayerRef>& players);
    /// The team's picture on the discs and their start places in its formation, mirrored onto the
    /// right half when `mirrored`.
    void LayOutTeam(const GameModel::GameTeam& team, const std::vector<PlayerRef>& players, bool mirrored);
    /// When both teams show the same emblem, the other side's discs wear the opponent rim so that
    /// nobody mistakes them for their own; otherwise no disc does.
    void MarkOpponents(const GameModel::GameTeam& localTeam, const GameModel::GameTeam& opponentTeam);
    void MoveCompleted(const Domain::MoveData& data);
    void MoveRemoteCompleted(const Domain::MoveData& data);
    /// Every disc of both lists and the ball, in the given order.
    template <class F> void ForRemoteLocalBall(F&& f) const;

    PlayerRef _localPenaltyPlayer;
    PlayerRef _remotePenaltyPlayer;
};

} // namespace Zolt::UI::Game
