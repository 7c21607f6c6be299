#include "match/PenaltyComponent.h"

namespace Zolt::UI::Game::Components {

using Enums::TargetType;

void PenaltyComponent::UpdateScore(int score) {
    auto firstEmpty = [this]() -> TargetComponent* {
        for (auto& t : _targets)
            if (t && t->TargetType() == TargetType::Empty) return t.Get();
        return nullptr;
    };
    TargetComponent* target = firstEmpty();
    if (!target) {
        // A full row starts again: the marks show the latest kicks, and the shoot-out goes on.
        ClearTargets();
        target = firstEmpty();
    }
    if (!target) {
        _lastScore = score;
        return; // a row without marks
    }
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
