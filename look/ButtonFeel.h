#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"

namespace Zolt::UI::Look {

/// How a button answers the pointer: under the pointer its face lifts off its shadow and its rim
/// lights up; pressed, the face sinks onto the shadow and darkens. The caption moves with the face.
class ButtonFeel : public Engine::Component {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    Engine::Ref<Engine::Button> Button;
    Engine::Ref<Engine::RectTransform> Face;
    Engine::Ref<Engine::RectTransform> Shadow;
    Engine::Ref<Engine::RectTransform> Caption;
    Engine::Ref<Engine::Image> Rim;
    Engine::Color RimNormal = Engine::Color::Clear();
    Engine::Color RimHover = Engine::Color::White();

    /// Face height above its resting place, and the shadow's drop, per state (layout units).
    static constexpr float Lift[] = {0, 2, -4, 0};
    static constexpr float Drop[] = {5, 7, 1, 5};

    State Current() const;

protected:
    void LateUpdate() override;
};

} // namespace Zolt::UI::Look
