/*
 * Registers builder functions for the pop-up glass and the pop-up camera, each under the path
 * TemplateFactory derives from the type, then lets the combo box add its own. A builder receives a
 * root object and puts the components on it.
 */
#include "ui/FrameworkTemplates.h"

#include "ui/ComboBoxLayout.h"
#include "ui/PopUpCamera.h"
#include "ui/TemplateFactory.h"
#include "ui/UIPopUpGlass.h"

#include "engine/Templates.h"
#include "engine/render/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"

namespace Quarnix::UI {

void RegisterFrameworkTemplates() {
    using Core::TypeKey;
    Engine::Templates::Register(
        TemplateFactory::PathByType(TypeKey::Of<UIPopUpGlass>()), [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>()->Stretch();
            // Dims the scene behind the pop-up and catches touches outside it.
            root.AddComponent<Engine::Image>()->SetColor(Engine::Color{0.02f, 0.08f, 0.05f, 0.72f});
            auto* button = root.AddComponent<Engine::Button>();
            // Hovering or pressing must not change the tint, since the button covers the whole
            // area and would make the dimming flicker.
            button->Colors.Highlighted = button->Colors.Normal;
            button->Colors.Pressed = button->Colors.Normal;
            root.AddComponent<UIPopUpGlass>();
        });
    Engine::Templates::Register(TemplateFactory::PathByType(TypeKey::Of<PopUpCamera>()),
                                [](Engine::GameObject& root) {
                                    auto* camera = root.AddComponent<Engine::Camera>();
                                    // Left uncleared so that the picture already drawn stays
                                    // visible behind the pop-ups.
                                    camera->ClearsBackground = false;
                                    camera->CullingMask = 0; // draws no sprites; pop-up canvases use it
                                    camera->Depth = 10;
                                    root.AddComponent<PopUpCamera>();
                                });
    ComboBox::RegisterComboBoxTemplates();
}

} // namespace Quarnix::UI
