/*
 * Gives a combo box its items and puts it in the closed state, and reads or sets whether it can be
 * used. Being open is not stored separately: it is read from the type of the state machine's
 * current state.
 */
#include "ui/ComboBoxController.h"

#include "ui/ComboBoxStates.h"

#include "engine/render/Canvas.h"
#include "engine/render/Text.h"

namespace Quarnix::UI::ComboBox {

void ComboBoxController::CreateList(Core::TypeKey itemType, std::vector<std::string> items,
                                    int indexOfCurrentItem) {
    // The new model is in place before the state is applied, so the closed state can already see
    // the new items.
    Model = std::make_shared<ComboBoxModel>(std::move(itemType), std::move(items), indexOfCurrentItem);
    StateMachine.ApplyState<State::ClosedComboboxState>();
}

bool ComboBoxController::IsOpened() const {
    return dynamic_cast<State::OpenedComboboxState*>(StateMachine.State()) != nullptr;
}

bool ComboBoxController::Interactable() const {
    const Engine::CanvasGroup* group = View.CanvasGroup.Get();
    // A box without a canvas group counts as usable.
    return group ? group->Interactable : true;
}

void ComboBoxController::Interactable(bool value) {
    Engine::Color color = value ? _interactableTxtColor : _notInteractableTxtColor;
    if (Engine::CanvasGroup* group = View.CanvasGroup.Get()) {
        group->Interactable = value;
        group->Alpha = color.a;
    }
    for (const auto& text : View.TxtTittles)
        if (Engine::Text* t = text.Get()) t->SetColor(color);
}

} // namespace Quarnix::UI::ComboBox
