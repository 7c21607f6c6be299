/*
 * Blends an image between its starting colour and _endColor along a triangle wave of the engine
 * time. The starting colour is read once in OnStart and each update blends from it, not from the
 * current colour, so the pulse does not drift.
 */
#pragma once

#include "core/QxComponent.h"

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/render/Image.h"

#include <cmath>

namespace Zolt::UI::Components {

/// Makes an image pulse toward a colour and back.
class GlowButtonEffect : public Quarnix::UI::QxComponent {
public:
    Engine::Ref<Engine::Image> _imageToGlow;
    Engine::Color _endColor = Engine::Color::White();
    // Both the peak blend and half the period: 0.1 goes a tenth of the way to _endColor and back
    // in 0.2 s.
    float _speed = 0.1f;

    /// A triangle wave rising from 0 to `length` and back, period 2 × length.
    static float PingPong(float t, float length) {
        if (length <= 0) return 0;
        float m = std::fmod(t, 2 * length);
        // fmod keeps the sign of t, so negative times are shifted into the period.
        if (m < 0) m += 2 * length;
        // With length 0.1 and t 0.25, m is 0.05 and the result 0.05, on the way up.
        return length - std::fabs(m - length);
    }

protected:
    void OnStart() override {
        if (_imageToGlow) _startColor = _imageToGlow->GetColor();
    }
    void OnUpdate() override {
        if (!_imageToGlow) return;
        float f = PingPong(Engine::Time::GetTime(), _speed);
        auto mix = [f](float a, float b) { return a + (b - a) * f; };
        _imageToGlow->SetColor({mix(_startColor.r, _endColor.r), mix(_startColor.g, _endColor.g),
                                mix(_startColor.b, _endColor.b), mix(_startColor.a, _endColor.a)});
    }

private:
    Engine::Color _startColor;
};

} // namespace Zolt::UI::Components
