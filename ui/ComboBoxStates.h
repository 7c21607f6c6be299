#pragma once

#include "core/StateCommand.h"

#include "engine/Ref.h"

#include <vector>

namespace Quarnix::UI {
class UIPopUpGlass;
}

namespace Quarnix::UI::ComboBox {
class ComboBoxController;
class ComboBoxItem;
} // namespace Quarnix::UI::ComboBox

namespace Quarnix::UI::ComboBox::State {

/// A state of a combo box: its controller is the one on the same object.
class ComboBoxState : public Core::StateCommand {
public:
    ComboBoxController* Controller();

private:
    Engine::Ref<ComboBoxController> _controller;
};

/// The box shows the current item; a click on it opens the list.
class ClosedComboboxState : public ComboBoxState {
protected:
    void OnStart(const Core::Args& args) override;
    void OnReleaseResources() override;

private:
    int _mainClick = 0;
    Engine::Ref<ComboBoxItem> _main;
};

/// The list of all items is open over an invisible glass; a pick or a click on the glass closes it.
class OpenedComboboxState : public ComboBoxState {
public:
    /// The entries made for the list, in item order.
    std::vector<ComboBoxItem*> Items() const;

protected:
    void OnStart(const Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void AddGlass();
    void CreateEntries();
    void Animate();
    void Pick(ComboBoxItem& item);

    struct Entry {
        Engine::Ref<ComboBoxItem> Item;
        int Handler = 0;
    };
    std::vector<Entry> _items;
    Engine::Ref<UIPopUpGlass> _glass;
    int _mainClick = 0;
    Engine::Ref<ComboBoxItem> _main;
};

} // namespace Quarnix::UI::ComboBox::State
