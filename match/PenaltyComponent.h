#pragma once

#include "core/QxComponent.h"
#include "engine/Ref.h"
#include "match/TargetComponent.h"

#include <vector>

namespace Zolt::UI::Game::Components {

/// One team's row of shoot-out marks.
class PenaltyComponent : public Quarnix::UI::QxComponent {
public:
    std::vector<Engine::Ref<TargetComponent>> _targets;

    /// The team's goals when the shoot-out begins.
    void Init(int startScore) { _lastScore = startScore; }
    /// Marks the next empty mark after a kick: missed when `score` did not grow, scored when it
    /// did. A full row is cleared first.
    void UpdateScore(int score);
    void ClearTargets();
    int LastScore() const { return _lastScore; }

protected:
    void OnStart() override { ClearTargets(); }

private:
    int _lastScore = 0;
};

} // namespace Zolt::UI::Game::Components
