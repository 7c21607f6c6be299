#pragma once

#include "ui/UIControllerTrigger.h"

namespace Zolt::Triggers {

/// Holds a controller's start until the application is ready.
class WaitForAppReadyTriggerAttribute : public Quarnix::UI::UIControllerTriggerAttribute {
public:
    void OnControllerStart(Quarnix::UI::UIController& controller) override;

private:
    int _readyHandler = 0;
};

} // namespace Zolt::Triggers
