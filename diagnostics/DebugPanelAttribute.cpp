/*
 * Ties the debug panel to a diagnostic mark: starting the mark fetches the panel's singleton and
 * reads the version once, and releasing it destroys the panel's whole game object.
 */
#include "diagnostics/DebugPanelAttribute.h"

#include "diagnostics/DebugPanel.h"

#include "engine/World.h"

namespace Zolt::UI::Debugs {

DebugPanelAttribute::DebugPanelAttribute(VersionSource version,
                                         Quarnix::UI::Diagnostics::DiagnosticColor color)
    : DiagnosticAttribute(color), _versionSource(std::move(version)) {}

void DebugPanelAttribute::OnStart() {
    _panel = DebugPanel::Instance();
    _version = _versionSource ? _versionSource() : std::string();
}

void DebugPanelAttribute::OnRelease() {
    if (DebugPanel* panel = _panel.Get()) Engine::Destroy(&panel->GetGameObject());
    _panel.Reset();
}

DebugPanel* DebugPanelAttribute::Panel() const {
    return _panel.Get();
}

std::string DebugPanelAttribute::ToString() const {
    std::string text = "Version:" + _version;
    // An empty version reads "Version:Debug", while "0" keeps its digit and reads
    // "Version:0Debug".
    if (_version.empty() || _version == "0") text += "Debug";
    return text;
}

} // namespace Zolt::UI::Debugs
