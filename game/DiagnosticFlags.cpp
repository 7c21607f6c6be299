/*
 * Turns the debug panel, FPS and memory switches of the command line into diagnostic attributes
 * declared for the application's ready state. A switch that is off declares nothing.
 */
#include "game/CommandLine.h"

#include "app/AppConfig.h"
#include "app/AppStates.h"
#include "diagnostics/DebugPanelAttribute.h"
#include "diagnostics/FPSCounterAttribute.h"
#include "diagnostics/MemoryCounterAttribute.h"

namespace Zolt {

void DeclareDiagnostics(const CommandLine& cli) {
    using Quarnix::UI::Diagnostics::DiagnosticAttribute;
    using Ready = States::AppReadyState;
    if (cli.DebugPanel)
        DiagnosticAttribute::Declare<Ready>([] {
            // A factory is used here because this attribute takes a constructor argument, the
            // callable that supplies the version text.
            return std::make_unique<UI::Debugs::DebugPanelAttribute>(
                [] { return AppConfig::ClienVersion(); });
        });
    if (cli.Fps) DiagnosticAttribute::Declare<Ready, Quarnix::UI::Diagnostics::FPSCounterAttribute>();
    if (cli.Memory) DiagnosticAttribute::Declare<Ready, Quarnix::UI::Diagnostics::MemoryCounterAttribute>();
}

} // namespace Zolt
