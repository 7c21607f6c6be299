#pragma once

#include "core/Event.h"
#include "core/QxComponent.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "match/MoveData.h"
#include "match/scene/ComputerLevel.h"

#include <array>
#include <functional>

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
    ComputerLevel Level = ComputerLevel::Normal;
    /// Whether the coming flick is the kick-off's (a goal from it is a foul).
    std::function<bool()> KickOffMove;

    // EASY: the aim is off by up to this many degrees and the strength this share of NORMAL's.
    static constexpr float EasyAimError = 14;
    static constexpr float EasyMinStrength = 0.5f;
    static constexpr float EasyMaxStrength = 0.85f;
    // HARD's search: at most SearchCandidates flicks, each followed for SearchSteps fixed steps
    // (looked at every SearchStride steps) in a copy of the physics world; a count, not a clock, so
    // a replay searches the same. bench/ measures the time it takes.
    static constexpr int SearchCandidates = 40;
    static constexpr int SearchSteps = 150;
    static constexpr int SearchStride = 5;
    static constexpr std::array<float, 4> SearchOffsets{-0.45f, -0.15f, 0.15f, 0.45f};
    static constexpr std::array<float, 2> SearchStrengths{0.75f, 1.0f};
    /// A ball ending nearer than this to an opponent's disc is left to him.
    static constexpr float SearchCloseOpponent = 3;
    /// Candidates tried and the best score of HARD's last search.
    int LastCandidates = 0;
    float LastScore = 0;

    void StartShoot(float power);
    void StopAIShoot();
    void SetPenaltyShoter(Engine::GameObject* shooter);

    /// The disc that shoots now (the candidate rule); nullptr when the team is empty.
    Engine::GameObject* ChooseShooter();
    /// The impulse the chosen shooter gets for `power`.
    Engine::Vector3 ShotImpulse(Engine::GameObject& shooter, float power);
    /// The strength of a shot for a force factor: 40 × power, damped by 18 % from 40 on.
    static float ShotStrength(float power, float basePower = DefaultShootPower);
    /// Chooses, aims and flicks at once at the level's skill, and reports the move.
    void Shoot(float power);
    /// HARD's flick: the best of the candidates tried in a copy of the world; `shooter` is its disc.
    Engine::Vector3 SearchShot(Engine::GameObject& fallbackShooter, float power,
                               Engine::GameObject*& shooter);
    /// How good a candidate's outcome is (higher is better).
    float ScoreOutcome(Engine::Vector3 ballStart, Engine::Vector3 ballEnd, bool goal, bool ownGoal,
                       float nearestOpponent) const;

private:
    Engine::Routine ShotRoutine(float power);
    std::vector<Engine::RoutineId> _routines;
};

} // namespace Zolt::UI::Game::Components
