#include "diagnostics/FPSCounterAttribute.h"

#include "engine/Time.h"

#include <cmath>

namespace Quarnix::UI::Diagnostics {

namespace {
const Engine::Color kSlow = Engine::Color::FromRgb(0xff3b30);

int Shown(int lastFPS) {
    return static_cast<int>(std::lround(static_cast<float>(lastFPS) * Engine::Time::TimeScale()));
}
} // namespace

// Game time since the start: unlike the time since the scene was loaded, it does not go back when
// a scene loads, which would hold the count until the new scene had run as long as the old one.
void FPSCounterAttribute::OnStart() {
    timeA = Engine::Time::GetTime();
}

void FPSCounterAttribute::OnUpdate() {
    ++fps;
    const float now = Engine::Time::GetTime();
    if (now - timeA > 1.0f) {
        lastFPS = fps;
        fps = 0;
        timeA = now;
    }
    Style.TextColor = Shown(lastFPS) <= 30 ? kSlow : OwnColor();
}

std::string FPSCounterAttribute::ToString() const {
    return "FPS:" + std::to_string(Shown(lastFPS));
}

} // namespace Quarnix::UI::Diagnostics
