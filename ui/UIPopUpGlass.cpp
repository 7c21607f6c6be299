/*
 * Forwards presses of the button on its own object to a replaceable callback, listening from start
 * until release.
 */
#include "ui/UIPopUpGlass.h"

#include "engine/render/Button.h"
#include "engine/render/Graphic.h"

namespace Quarnix::UI {

void UIPopUpGlass::OnStart() {
    if (auto* button = GetGameObject().GetComponent<Engine::Button>())
        _clickHandler = button->OnClick.AddListener([this] { Click(); });
}

void UIPopUpGlass::OnReleaseResources() {
    if (auto* button = GetGameObject().GetComponent<Engine::Button>())
        button->OnClick.RemoveListener(_clickHandler);
}

void UIPopUpGlass::Click() {
    // A copy: the handler may replace or clear OnClick while it runs.
    auto onClick = OnClick;
    // Calling an empty std::function throws, so without a handler a press does nothing.
    if (onClick) onClick(*this);
}

void UIPopUpGlass::SetInvisible() {
    // Only the colour changes here; the button listener stays attached.
    if (auto* graphic = GetGameObject().GetComponent<Engine::Graphic>())
        graphic->SetColor(Engine::Color{0, 0, 0, 0});
}

} // namespace Quarnix::UI
