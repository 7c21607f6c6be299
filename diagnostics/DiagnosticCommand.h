#pragma once

#include "core/StateCommand.h"
#include "diagnostics/DiagnosticAttribute.h"

#include <memory>
#include <vector>

namespace Quarnix::UI::Diagnostics {

/// Shows the developer aids that the class of its first argument (a component, or a state
/// machine's owner) is marked with, until its state machine stops it. Classes without marks show
/// nothing.
class DiagnosticCommand : public Core::StateCommand {
public:
    static constexpr int kHeightPerCounter = 20;
    static constexpr int kXOffset = 0;
    static constexpr int kYOffset = 0;

    bool ContainsDiagnostics() const { return _containsDiagnostics; }
    const std::vector<std::unique_ptr<DiagnosticAttribute>>& Diagnostics() const { return _diagnostics; }

protected:
    void OnStart(const Core::Args& args) override;
    void OnUpdate() override;
    void OnReleaseResources() override;

private:
    void Draw();

    std::vector<std::unique_ptr<DiagnosticAttribute>> _diagnostics;
    bool _containsDiagnostics = false;
    int _gui = 0;
};

} // namespace Quarnix::UI::Diagnostics
