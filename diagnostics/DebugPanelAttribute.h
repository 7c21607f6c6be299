#pragma once

#include "diagnostics/DiagnosticAttribute.h"

#include "diagnostics/DebugPanel.h"

#include "engine/Ref.h"

#include <functional>
#include <string>

namespace Zolt::UI::Debugs {

/// Brings up the debug panel while its command runs and shows the client's version.
class DebugPanelAttribute : public Quarnix::UI::Diagnostics::DiagnosticAttribute {
public:
    using VersionSource = std::function<std::string()>;

    explicit DebugPanelAttribute(
        VersionSource version = nullptr,
        Quarnix::UI::Diagnostics::DiagnosticColor color = Quarnix::UI::Diagnostics::DiagnosticColor::White);

    void OnStart() override;
    void OnRelease() override;
    /// "Version:" and the version, then "Debug" when the version is empty or "0".
    std::string ToString() const override;

    DebugPanel* Panel() const;

private:
    VersionSource _versionSource;
    Engine::Ref<DebugPanel> _panel;
    std::string _version;
};

} // namespace Zolt::UI::Debugs
