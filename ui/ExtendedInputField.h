/*
 * Switches an input field between usable and greyed out by recolouring the texts below its object
 * and passing the state on to Field.
 */
#pragma once

#include "core/QxComponent.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/InputField.h"
#include "engine/render/Text.h"

#include <vector>

namespace Zolt::UI::Components {

/// An input field whose captions grey out while it cannot be used.
class ExtendedInputField : public Quarnix::UI::QxComponent {
public:
    Engine::Color _notInteractableTxtColor = Engine::Color::FromRgb(0x9b9b9b);
    Engine::Color _interactableTxtColor = Engine::Color::FromRgb(0xffffff);
    Engine::Ref<Engine::InputField> Field;

    void SetInteractable(bool value) {
        // The search repeats until it finds a text; after that the list is fixed, and texts added
        // later keep their own colour.
        if (_txtTittles.empty())
            for (Engine::Text* t : GetGameObject().GetComponentsInChildren<Engine::Text>(true))
                _txtTittles.emplace_back(t);
        for (auto& t : _txtTittles)
            if (t) t->SetColor(value ? _interactableTxtColor : _notInteractableTxtColor);
        // Field is optional: without it only the captions change.
        if (Field) Field->SetInteractable(value);
    }

private:
    std::vector<Engine::Ref<Engine::Text>> _txtTittles;
};

} // namespace Zolt::UI::Components
