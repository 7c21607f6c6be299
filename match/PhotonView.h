#pragma once

#include "core/QxComponent.h"

namespace Zolt::UI::Game::Components {

/// A piece's object view on the realtime service. Offline this device owns every piece; the
/// view starts doing work when online play arrives.
class PhotonView : public Quarnix::UI::QxComponent {
public:
    bool IsMine() const { return true; }
    void RequestOwnership() {}
};

} // namespace Zolt::UI::Game::Components
