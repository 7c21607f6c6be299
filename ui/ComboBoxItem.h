#pragma once

#include "core/Event.h"
#include "core/QxComponent.h"
#include "utils/Easing.h"

#include "engine/Ref.h"

#include "engine/Math.h"

#include <optional>
#include <string>
#include <utility>

namespace Engine {
class Button;
class RectTransform;
class Text;
} // namespace Engine

namespace Quarnix::UI::ComboBox {

/// One entry of a combo box (and the entry showing its current choice): a button with a label.
class ComboBoxItem : public QxComponent {
public:
    Core::Event<ComboBoxItem&> Clicked;
    Engine::Ref<Engine::Button> _listButton;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Ref<Engine::Text> _labelText;
    int Index = 0;

    std::string Label() const;
    void Label(const std::string& text);
    /// Marks the entry as the box's current choice (an outline of the accent colour) or unmarks it.
    void SetCurrent(bool current);
    /// Slides the entry `distanceY` layout units up (negative: down) from where it is now.
    void MoveAdd(float distanceY, Utils::EaseType easeType, float time, float delay);
    /// Ends the entry's slides where they are.
    void StopTweens();

protected:
    void OnStart() override;
    void OnReleaseResources() override;

private:
    int _clickHandler = 0;
    /// The entry's own outline, put back when it stops being the current choice.
    std::optional<std::pair<float, Engine::Color>> _plainOutline;
    Engine::Ref<Engine::Button> _subscribed;
};

} // namespace Quarnix::UI::ComboBox
