#pragma once

#include "core/QxComponent.h"

namespace Zolt::UI::Game::Components {

/// Smooths a piece's position between the states another device streams. Offline it only keeps
/// its mirror flag.
class InterpolationPositionComponent : public Quarnix::UI::QxComponent {
public:
    void SetInversPosition(bool value) { _inversePosition = value; }
    bool InversePosition() const { return _inversePosition; }

private:
    bool _inversePosition = false;
};

} // namespace Zolt::UI::Game::Components
