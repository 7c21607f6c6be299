#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Engine {

class GameObject;

/// The scene's input event dispatcher. While any exists in the loaded scenes, pointer and
/// keyboard events reach widgets and colliders only if one of them is enabled, so disabling it
/// blocks input. With none, input always flows. It also holds the selected object (the one that
/// receives typed text and submit).
class EventSystem : public Component {
public:
    /// Pixels the pointer must move from the press before a drag begins.
    float PixelDragThreshold = 6;

    /// The most recently enabled event system, or nullptr.
    static EventSystem* Current();
    /// True when pointer and key events may be delivered.
    static bool InputAllowed();

    /// The selected object, whichever event system holds it.
    static GameObject* Selected();
    /// Deselects the previous object (IDeselectHandler) and selects `object` (ISelectHandler).
    static void SetSelected(GameObject* object);

protected:
    void OnEnable() override;
};

} // namespace Engine
