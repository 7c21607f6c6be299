#pragma once

#include "engine/physics/PhysicsMaterial.h"

namespace Zolt::Domain {

/// The three surface materials of one pitch style.
struct GamePhysics {
    GamePhysics() = default;
    GamePhysics(Engine::PhysicsMaterial ball, Engine::PhysicsMaterial earth, Engine::PhysicsMaterial player)
        : Ball(ball), Earth(earth), Player(player) {}

    Engine::PhysicsMaterial Ball;
    Engine::PhysicsMaterial Earth;
    Engine::PhysicsMaterial Player;
};

} // namespace Zolt::Domain
