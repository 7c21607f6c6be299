#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <string>

namespace Zolt::UI::Look {

/// Confetti over the whole reference layout: coloured pieces that fall and sway and start again
/// from the top, for as long as their object is shown (a won match, a won cup).
class ConfettiComponent : public Engine::Component {
protected:
    void Update() override;
};

/// A full-window layer of confetti under `parent`, shown.
Engine::GameObject* Confetti(Engine::GameObject* parent, const std::string& name);

} // namespace Zolt::UI::Look
