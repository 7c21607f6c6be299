#include "match/PenaltyComponent.h"

#include <stdexcept>

namespace Zolt::UI::Game::Components {

using Enums::TargetType;

void PenaltyComponent::UpdateScore(int score) {
    TargetComponent* target = nullptr;
    for (auto& t : _targets)
        if (t && t->TargetType() == TargetType::Empty) {
            target = t.Get();
            break;
        }
    if (!target) throw std::logic_error("No empty shoot-out mark is left");
    if (score == _lastScore)
        target->SetTargetType(TargetType::Missed);
    else if (score > _lastScore)
        target->SetTargetType(TargetType::Catched);
    _lastScore = score;
}

void PenaltyComponent::ClearTargets() {
    for (auto& t : _targets)
        if (t) t->SetTargetType(TargetType::Empty);
}

} // namespace Zolt::UI::Game::Components
