/*
 * Remembers a mark's type and tints its image with the colour configured for that type; without an
 * image just the type changes.
 */
#include "match/TargetComponent.h"

#include "app/AppConfig.h"
#include "app/GameConfig.h"

namespace Zolt::UI::Game::Components {

void TargetComponent::SetTargetType(Enums::TargetType type) {
    _targetType = type;
    if (Engine::Image* img = _targetImg.Get()) img->SetColor(AppConfig::Game()->PenaltyTargetColors.At(type));
}

} // namespace Zolt::UI::Game::Components
