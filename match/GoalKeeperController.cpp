/*
 * Moves the keeper by a repeated pair of steps: an update picks a target once the disc is at rest,
 * then a routine moves it there over several frames. `canMove` links the two, cleared when a slide
 * starts and set again by the routine's last step.
 */
#include "match/GoalKeeperController.h"

#include "match/GameRandom.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "match/GameComponent.h"

#include <cmath>

namespace Zolt::UI::Game::Components {

void GoalKeeperController::OnStart() {
    gameComponent = GetGameObject().GetComponent<GameComponent>();
}

void GoalKeeperController::OnUpdate() {
    if (!canMove) return;
    GameComponent* disc = gameComponent.Get();
    if (!disc || disc->IsMoving()) return;
    StartSlide();
}

void GoalKeeperController::StartSlide() {
    canMove = false;
    Engine::Vector3 from = GetTransform().Position();
    _startHeight = from.y;
    _startZ = from.z;
    float r = GameRandom::Range(-SlideRange, SlideRange);
    // The sign comes from the present side: at y = 2 a draw of 3 gives a target of -3.
    float s = from.y >= 0 ? -1.0f : 1.0f;
    _targetHeight = s * std::fabs(r);
    _t = 0;
    StartRoutine(Slide());
}

Engine::Routine GoalKeeperController::Slide() {
    while (_t < 1) {
        _t += Engine::Time::DeltaTime() * moveSpeed;
        float t = _t < 0 ? 0 : (_t > 1 ? 1 : _t);
        // Eases both ends: t = 0.25 gives k = 0.156, t = 0.5 gives 0.5.
        float k = 3 * t * t - 2 * t * t * t;
        Engine::Vector3 p = GetTransform().Position();
        GetTransform().SetPosition({p.x, _startHeight + (_targetHeight - _startHeight) * k, _startZ});
        co_await Engine::NextFrame{};
    }
    canMove = true;
}

} // namespace Zolt::UI::Game::Components
