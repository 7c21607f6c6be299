#pragma once

#include "ui/PointerEvent.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/EventInterfaces.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

namespace Quarnix::UI {

/// A button that publishes its pointer events to code listeners and tells a long press from a
/// click. The engine delivers clicks and submits; the down, up, enter and exit operations run when
/// the object also carries an ExtendedButtonPointerWiring.
class ExtendedButton : public Engine::Component,
                       public Engine::IPointerClickHandler,
                       public Engine::ISubmitHandler {
public:
    static constexpr float kDurationThreshold = 0.5f;

    PointerEvent PointerClick, PointerUp, PointerDown, PointerEnter, PointerExit, LongPress;

    /// The standard button on the same object (added when missing) and its click event.
    Engine::Button* Button();
    Engine::UIEvent<>& onClick() { return Button()->OnClick; }
    Engine::Image* Icon();
    /// The first text widget below the button, inactive ones included; kept once found.
    Engine::Text* Label();
    float PressDuration() const;

    void OnPointerClick(Engine::PointerEventData& data) override;
    void OnPointerDown(Engine::PointerEventData& data);
    void OnPointerUp(Engine::PointerEventData& data);
    void OnPointerEnter(Engine::PointerEventData& data);
    void OnPointerExit(Engine::PointerEventData& data);
    void OnSubmit(Engine::BaseEventData&) override {}

protected:
    void Update() override;

private:
    bool Interactable();

    Engine::Ref<Engine::Text> _label;
    Engine::Ref<Engine::Button> _button;
    bool _isPointerDown = false;
    bool _longPressTriggered = false;
    Engine::PointerEventData _pressEventData;
    float _timePressStarted = 0;
};

/// Wires the pointer's down, up, enter and exit on its object to the ExtendedButton there.
class ExtendedButtonPointerWiring : public Engine::Component,
                                    public Engine::IPointerDownHandler,
                                    public Engine::IPointerUpHandler,
                                    public Engine::IPointerEnterHandler,
                                    public Engine::IPointerExitHandler {
public:
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerEnter(Engine::PointerEventData& data) override;
    void OnPointerExit(Engine::PointerEventData& data) override;

private:
    ExtendedButton* Target() const { return GetGameObject().GetComponent<ExtendedButton>(); }
};

} // namespace Quarnix::UI
