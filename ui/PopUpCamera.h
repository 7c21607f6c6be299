#pragma once

#include "core/QxComponent.h"

namespace Quarnix::UI {

/// Marks the template that carries the camera drawing the pop-ups.
class PopUpCamera : public QxComponent {};

} // namespace Quarnix::UI
