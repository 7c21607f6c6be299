#pragma once

#include "core/QxComponent.h"
#include "engine/Math.h"
#include "engine/Ref.h"


namespace Zolt::UI::Game::Components {

class GameComponent;

/// The keeper of a shoot-out: while switched on it slides across the goal mouth without pause,
/// each slide toward the other half of the goal, to a height between −4 and 4.
class GoalKeeperController : public Quarnix::UI::QxComponent {
public:
    /// Highest height (|y|) a slide heads for.
    static constexpr float SlideRange = 4;

    float moveSpeed = 1.2f;
    bool canMove = true;
    float startDelay = 3;
    bool isGoalkeeper = false;
    Engine::Ref<GameComponent> gameComponent;

    float TargetHeight() const { return _targetHeight; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void StartSlide();
    /// One slide, a frame at a time; it runs on when the behaviour is switched off meanwhile.
    Engine::Routine Slide();

    float _t = 0;
    float _startHeight = 0;
    float _targetHeight = 0;
    float _startZ = 0;
};

} // namespace Zolt::UI::Game::Components
