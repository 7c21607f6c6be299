#pragma once

#include "data/Reflection.h"
#include "engine/Math.h"

namespace Zolt::Domain {

/// One flick: the position of the flicked disc in its team's list and the impulse it got.
struct MoveData {
    MoveData() = default;
    MoveData(int playerIndex, Engine::Vector3 force) : PlayerIndex(playerIndex), Force(force) {}

    int PlayerIndex = 0;
    Engine::Vector3 Force{};

    /// The move sent when a turn runs out without a flick.
    static const MoveData zero;

    QX_FIELDS(MoveData, PlayerIndex, Force)
};

inline const MoveData MoveData::zero{};

} // namespace Zolt::Domain
