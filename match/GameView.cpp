/*
 * Dresses the match scene for a pitch type: it shows the matching decoration, then spreads the
 * type's physics materials and pictures over the pieces, the field and the background. References
 * that are not set are skipped, so a scene may lack any of these objects.
 */
#include "match/GameView.h"

#include "app/AppStyleController.h"

namespace Zolt::UI::Game {

using Enums::PhysicsType;

void GameView::SetGameStyle(PhysicsType type) {
    const std::pair<PhysicsType, Engine::GameObject*> decorations[] = {{PhysicsType::Regular, Regular.Get()},
                                                                       {PhysicsType::Mud, Mud.Get()},
                                                                       {PhysicsType::Sand, Sand.Get()},
                                                                       {PhysicsType::Neon, Neon.Get()}};
    for (auto& [t, o] : decorations)
        if (o && t == type) o->SetActive(true);
    AppStyleController* style = AppStyleController::Instance();
    // One lookup yields three surfaces: the player and ball ones go to the players controller, the
    // earth one to the field's collider.
    Domain::GamePhysics physics = style->GetGamePhysics(type);
    if (PlayersController* players = Players.Get()) players->SetPhysichs(physics.Player, physics.Ball);
    if (Engine::GameObject* field = Field.Get()) {
        // The field's collider and sprite are checked separately, so either can be absent without
        // losing the other's setting.
        if (auto* box = field->GetComponent<Engine::BoxCollider>()) box->SetMaterial(physics.Earth);
        if (auto* sprite = field->GetComponent<Engine::SpriteRenderer>())
            sprite->SetTexture(style->GetGameStyle(type));
    }
    if (Engine::SpriteRenderer* bg = FielBackground.Get()) bg->SetTexture(style->GetGameBG(type));
}

} // namespace Zolt::UI::Game
