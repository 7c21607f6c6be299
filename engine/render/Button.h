#pragma once

#include "engine/UIEvent.h"
#include "engine/render/Selectable.h"

namespace Engine {

/// A pressable widget: a click (press and release on it) or a submit raises OnClick while it is
/// interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<> OnClick;

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
};

} // namespace Engine
