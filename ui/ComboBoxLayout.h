#pragma once

#include "engine/Math.h"

#include <string>

namespace Engine {
class GameObject;
}

namespace Quarnix::UI::ComboBox {

class ComboBoxController;

/// A complete combo box of `size` whose middle is at `center` of the reference layout (when the
/// parent covers the canvas): the main entry with its arrows, and the list that unrolls below it
/// (scrollable when longer than the view's MaxBacgroundLength). Give it items with
/// `CreateList<ComboBoxItem>(items, current)`.
ComboBoxController* MakeComboBox(Engine::GameObject* parent, const std::string& name, Engine::Vector2 center,
                                 Engine::Vector2 size);

/// Registers the template of the list entries (ComboBoxItem).
void RegisterComboBoxTemplates();

} // namespace Quarnix::UI::ComboBox
