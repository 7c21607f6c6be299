#pragma once

#include "app/PhysicsType.h"
#include "core/QxComponent.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "match/GateComponent.h"
#include "match/PlayersController.h"

namespace Zolt::UI::Game {

/// The objects of the match scene that the game states reach.
class GameView : public Quarnix::UI::QxComponent {
public:
    /// The goal in which the local team scores, and the one in which the other team scores.
    Engine::Ref<Components::GateComponent> LocalGate;
    Engine::Ref<Components::GateComponent> OponentGate;
    Engine::Ref<Engine::Camera> FieldCamera;
    Engine::Ref<PlayersController> Players;
    Engine::Ref<Engine::GameObject> Regular;
    Engine::Ref<Engine::GameObject> Mud;
    Engine::Ref<Engine::GameObject> Sand;
    Engine::Ref<Engine::GameObject> Neon;
    Engine::Ref<Engine::SpriteRenderer> FielBackground;
    Engine::Ref<Engine::GameObject> Field;
    Engine::Ref<Engine::GameObject> ShootField;
    Engine::Ref<Engine::GameObject> ShootArrow;

    /// Decoration, surface materials and pictures of a pitch type.
    void SetGameStyle(Enums::PhysicsType type);
    /// Exchanges the two goal references.
    void InverseGates() { std::swap(LocalGate, OponentGate); }
};

} // namespace Zolt::UI::Game
