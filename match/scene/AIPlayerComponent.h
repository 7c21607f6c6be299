#pragma once

#include "core/Event.h"
#include "core/QxComponent.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "match/MoveData.h"

#include <vector>

namespace Zolt::UI::Game::Components {

/// The computer's side: after a pause it picks one of its discs, aims it at the ball so that the
/// ball runs toward the goal it attacks, and flicks it.
class AIPlayerComponent : public Quarnix::UI::QxComponent {
public:
    /// Base strength of every shot.
    static constexpr float DefaultShootPower = 40;
    static constexpr float DampingThreshold = 40;
    static constexpr float DampingFactor = 0.82f;
    /// Discs this far behind the ball (seen from the attacking direction) may shoot.
    static constexpr float BehindBall = 1.5f;

    Quarnix::Core::Event<const Domain::MoveData&> OnMoveFinished;
    std::vector<Engine::Ref<Engine::GameObject>> myTeam;
    Engine::Ref<Engine::GameObject> target;
    Engine::Ref<Engine::GameObject> PlayerBasketCenter;
    float distanceToTarget = 0;
    Engine::Vector3 directionToTarget{};
    float shootPower = DefaultShootPower;
    Engine::Ref<Engine::GameObject> bestShooter;
    /// The x direction the side attacks: -1 for the computer's team, +1 when it plays the local team.
    float AttackDirection = -1;

    void StartShoot(float power);
    void StopAIShoot();
    void SetPenaltyShoter(Engine::GameObject* shooter);

    /// The disc that shoots now (the candidate rule); nullptr when the team is empty.
    Engine::GameObject* ChooseShooter();
    /// The impulse the chosen shooter gets for `power`.
    Engine::Vector3 ShotImpulse(Engine::GameObject& shooter, float power);
    /// The strength of a shot for a force factor: 40 × power, damped by 18 % from 40 on.
    static float ShotStrength(float power, float basePower = DefaultShootPower);
    /// Chooses, aims and flicks at once, and reports the move.
    void Shoot(float power);

private:
    Engine::Routine ShotRoutine(float power);
    std::vector<Engine::RoutineId> _routines;
};

} // namespace Zolt::UI::Game::Components
