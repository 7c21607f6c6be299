#pragma once

#include "core/Event.h"
#include "core/QxComponent.h"
#include "core/StateMachine.h"
#include "ui/ComboBoxModel.h"
#include "ui/ComboBoxView.h"

#include "engine/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace Quarnix::UI::ComboBox {

/// A drop-down choice: it shows the current item; a click opens an animated list of all items
/// over an invisible glass, and picking an item or clicking anywhere else closes it. Its two states
/// (closed and opened) run on its own state machine.
class ComboBoxController : public QxComponent, public Core::IStateMachineContainer {
public:
    ComboBoxController() : StateMachine(*this) {}

    /// A pick, with the index picked (also when it is the current one).
    Core::Event<int> ChangedItem;
    /// The list is about to open.
    Core::Event<> ItemSelected;
    Engine::Color _notInteractableTxtColor = Engine::Color::FromRgb(0x9b9b9b);
    Engine::Color _interactableTxtColor = Engine::Color::White();

    Core::StateMachine StateMachine;
    std::shared_ptr<ComboBoxModel> Model;
    ComboBoxView View;

    /// Offers `items` with entries of class T (a ComboBoxItem with a template) and shows the closed box.
    template <class T> void CreateList(std::vector<std::string> items, int indexOfCurrentItem) {
        CreateList(Core::TypeKey::Of<T>(), std::move(items), indexOfCurrentItem);
    }
    void CreateList(Core::TypeKey itemType, std::vector<std::string> items, int indexOfCurrentItem);
    /// The current item's index, or -1 without a list.
    int CurrentItemIndex() const { return Model ? Model->CurrentItemIndex : -1; }
    /// Whether the list is open.
    bool IsOpened() const;

    bool Interactable() const;
    void Interactable(bool value);

    Engine::GameObject* RootObject() override { return &GetGameObject(); }
    void Next(Core::StateCommand*) override {}
};

} // namespace Quarnix::UI::ComboBox
