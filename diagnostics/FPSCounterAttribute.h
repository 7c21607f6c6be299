#pragma once

#include "diagnostics/DiagnosticAttribute.h"

namespace Quarnix::UI::Diagnostics {

/// The frames of the last second of game time, as "FPS:{0}"; red at 30 or less.
class FPSCounterAttribute : public DiagnosticAttribute {
public:
    using DiagnosticAttribute::DiagnosticAttribute;

    void OnStart() override;
    void OnUpdate() override;
    std::string ToString() const override;

    int LastFPS() const { return lastFPS; }

private:
    float timeA = 0;
    int fps = 0;
    int lastFPS = 0;
};

} // namespace Quarnix::UI::Diagnostics
