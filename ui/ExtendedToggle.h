#pragma once

#include "core/QxComponent.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/render/Toggle.h"

namespace Zolt::UI::Components {

/// Follows the toggle on the same object: OnValueChanged once at start with the current value,
/// then on every change.
class ExtendedToggle : public Quarnix::UI::QxComponent {
public:
protected:
    void OnStart() override {
        _toggle = GetGameObject().GetComponent<Engine::Toggle>();
        if (!_toggle) return;
        _handler = _toggle->OnValueChanged.AddListener([this](bool value) { OnValueChanged(value); });
        OnValueChanged(_toggle->IsOn());
    }
    void OnReleaseResources() override {
        if (_toggle) _toggle->OnValueChanged.RemoveListener(_handler);
    }
    virtual void OnValueChanged(bool value) = 0;

    Engine::Ref<Engine::Toggle> _toggle;

private:
    int _handler = 0;
};

} // namespace Zolt::UI::Components

namespace Zolt::UI::Setting::Components {

/// A settings switch that shows its "on" object while it is on.
class SettingToggle : public Zolt::UI::Components::ExtendedToggle {
public:
    Engine::Ref<Engine::GameObject> _enable;

protected:
    void OnValueChanged(bool value) override {
        if (_enable) _enable->SetActive(value);
    }
};

} // namespace Zolt::UI::Setting::Components
