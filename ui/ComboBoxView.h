#pragma once

#include "utils/Easing.h"

#include "engine/Ref.h"

#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Quarnix::UI::ComboBox {

class ComboBoxItem;

/// The parts of a combo box as its scene lays them out (MakeComboBox in ComboBoxLayout.h builds a
/// complete one). The open list's entries go into `ScrollContentLength`, which lies inside
/// `ImgBackground`; either decoration may be missing.
struct ComboBoxView {
    /// The entry showing the current choice; a click on it opens and closes the list.
    Engine::Ref<ComboBoxItem> MainItemInList;
    /// Layout units from one entry to the next.
    int DistanceBetweenItems = 120;
    float AnimTime = 0.7f;
    Utils::EaseType AnimType = Utils::EaseType::Linear;
    /// Behind the open list; its height grows to the list's length, at most MaxBacgroundLength.
    Engine::Ref<Engine::Image> ImgBackground;
    Engine::Ref<Engine::RectTransform> ScrollContentLength;
    float MaxBacgroundLength = 400;
    Engine::Ref<Engine::CanvasGroup> CanvasGroup;
    /// Texts greyed while the control is not interactable.
    std::vector<Engine::Ref<Engine::Text>> TxtTittles;
    Engine::Ref<Engine::GameObject> OpenedComboboxDecorElement;
    Engine::Ref<Engine::GameObject> ClosedComboboxDecorElement;
};

} // namespace Quarnix::UI::ComboBox
