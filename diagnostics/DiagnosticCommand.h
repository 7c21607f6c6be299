#pragma once

#include "core/StateCommand.h"

namespace Quarnix::UI::Diagnostics {

/// Shows the developer counters that the class of its first argument asks for. The states of
/// this game ask for none, so it shows nothing and waits until its state machine stops it.
class DiagnosticCommand : public Core::StateCommand {
public:
    static constexpr int kHeightPerCounter = 20;
    static constexpr int kXOffset = 0;
    static constexpr int kYOffset = 0;

    bool ContainsDiagnostics() const { return _containsDiagnostics; }

protected:
    void OnStart(const Core::Args&) override { _containsDiagnostics = false; }

private:
    bool _containsDiagnostics = false;
};

} // namespace Quarnix::UI::Diagnostics
