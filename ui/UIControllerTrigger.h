#pragma once

#include "core/Event.h"

namespace Quarnix::UI {

class UIController;

/// Holds a controller's start back until it finishes.
class UIControllerTriggerAttribute {
public:
    virtual ~UIControllerTriggerAttribute() = default;
    virtual void OnControllerStart(UIController& controller) = 0;
    void FinishTrigger() { Finish.Invoke(*this); }
    Core::Event<UIControllerTriggerAttribute&> Finish;
};

} // namespace Quarnix::UI
