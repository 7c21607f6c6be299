#pragma once

#include "core/QxComponent.h"
#include "engine/Ref.h"
#include "engine/render/Text.h"

#include <string>

namespace Zolt::UI::Game {

/// The match clock on the top panel.
class TimerComponent : public Quarnix::UI::QxComponent {
public:
    Engine::Ref<Engine::Text> _timer;

    /// Shows `time` seconds as "mm:ss" (whole seconds; a negative time shows 00:00).
    void SetTime(float time);
    /// The text for `time` seconds.
    static std::string Format(float time);
};

} // namespace Zolt::UI::Game
