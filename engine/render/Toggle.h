#pragma once

#include "engine/UIEvent.h"
#include "engine/render/Selectable.h"

namespace Engine {

/// An on/off widget: a click flips it; its check graphic shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Ref<Graphic> Checkmark;
    UIEvent<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    /// Raises OnValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

protected:
    void OnEnable() override;
    void Start() override { ShowCheck(); }

private:
    void ShowCheck();
    bool _isOn = false;
};

} // namespace Engine
