/*
 * Builds the object trees of a combo box in code. RegisterComboBoxTemplates makes list entries
 * available by type, and MakeComboBox assembles the box and hands its parts to the controller's
 * view. The box comes out closed and without items; CreateList then supplies the model.
 */
#include "ui/ComboBoxLayout.h"

#include "ui/ComboBoxController.h"
#include "ui/ComboBoxItem.h"
#include "ui/TemplateFactory.h"

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/render/ScrollRect.h"
#include "engine/render/SystemColors.h"
#include "engine/render/Text.h"

namespace Quarnix::UI::ComboBox {

using Engine::Vector2;

namespace {

// Entries are 48 high, one every 56 units. An entry starts where the slide of its index
// ((index + 1) × 56 + 48 × 3 / 2 down) puts it 4 units below the previous one, so the entries sit
// inside the list with 4 units above the first and below the last.
constexpr int EntryPitch = 56;
constexpr float EntryHeight = 48;
// Entry 0 slides 56 + 72 = 128 down, from 100 to -28, so its 48 units run from -4 to -52. Entry 1
// stops at -84 and starts at -60, which leaves 56 - 48 = 8 between entries. Changing the pitch or
// height means working this out again.
constexpr float EntryStartY = 100;

// Adds a text that fills its parent except for the insets, where x is left (min) or right (max)
// and y is bottom or top.
Engine::Text* AddLabel(Engine::GameObject* parent, const std::string& name, float size, bool bold,
                       Engine::TextAnchor alignment, Vector2 insetMin, Vector2 insetMax) {
    Engine::GameObject* o = Engine::GameObject::Create(name, parent);
    auto* rt = o->AddComponent<Engine::RectTransform>();
    rt->Stretch();
    // On a stretched rectangle the size is relative to the parent: insets of 20 left and 56 right
    // make it 76 narrower.
    rt->SizeDelta = {-(insetMin.x + insetMax.x), -(insetMin.y + insetMax.y)};
    // Shifting the middle by half the difference, here (20 - 56) / 2 = -18, puts the edges exactly
    // 20 and 56 inside the parent.
    rt->AnchoredPosition = {(insetMin.x - insetMax.x) / 2, (insetMin.y - insetMax.y) / 2};
    auto* text = o->AddComponent<Engine::Text>();
    text->FontSize = size;
    text->Bold = bold;
    text->Alignment = alignment;
    text->Wrap = false;
    // Otherwise the label could take the pointer from the button it lies on.
    text->RaycastTarget = false;
    text->SetColor(Engine::SystemColors::Current().Text);
    return text;
}

void BuildEntry(Engine::GameObject& root) {
    auto* rt = root.AddComponent<Engine::RectTransform>();
    rt->SetAnchors({0, 1}, {1, 1});
    // Anchored across the full width, so -12 leaves 6 units free on each side.
    rt->SizeDelta = {-12, EntryHeight};
    rt->AnchoredPosition = {0, EntryStartY};
    auto* image = root.AddComponent<Engine::Image>();
    image->SetColor(Engine::SystemColors::Current().Base);
    image->CornerRadius = 10;
    auto* button = root.AddComponent<Engine::Button>();
    auto* item = root.AddComponent<ComboBoxItem>();
    // The label has to be set here, because ComboBoxItem looks up only its button and rectangle by
    // itself.
    item->_listButton = button;
    item->_rectTransform = rt;
    item->_labelText = AddLabel(&root, "Label", 20, false, Engine::TextAnchor::MiddleLeft, {18, 0}, {18, 0});
}

} // namespace

void RegisterComboBoxTemplates() {
    // The path is derived from the item type, the same type that CreateList<ComboBoxItem> stores
    // in the model.
    Engine::Templates::Register(TemplateFactory::PathByType(Core::TypeKey::Of<ComboBoxItem>()), BuildEntry);
}

ComboBoxController* MakeComboBox(Engine::GameObject* parent, const std::string& name, Vector2 center,
                                 Vector2 size) {
    Engine::GameObject* root = Engine::GameObject::Create(name, parent);
    auto* rt = root->AddComponent<Engine::RectTransform>();
    // Turns a point measured from the layout's corner into an offset from its middle: in a 1000 ×
    // 800 layout, (600, 500) would become (100, 100).
    rt->AnchoredPosition =
        center - Vector2{Engine::Screen::ReferenceWidth / 2, Engine::Screen::ReferenceHeight / 2};
    rt->SizeDelta = size;
    auto* group = root->AddComponent<Engine::CanvasGroup>();
    auto* controller = root->AddComponent<ComboBoxController>();
    ComboBoxView& view = controller->View;
    view.CanvasGroup = group;
    view.DistanceBetweenItems = EntryPitch;
    view.AnimTime = 0.25f;
    view.AnimType = Utils::EaseType::EaseOutCubic;

    // The list: a clipped, scrollable panel hanging below the box.
    Engine::GameObject* list = Engine::GameObject::Create("List", root);
    auto* listRect = list->AddComponent<Engine::RectTransform>();
    // Anchored to the box's bottom edge with the pivot at its own top, so a growing height extends
    // the list downwards only.
    listRect->SetAnchors({0, 0}, {1, 0});
    listRect->Pivot = {0.5f, 1};
    listRect->AnchoredPosition = {0, -6};
    // The width follows the box, and the height stays zero until the list is unrolled.
    listRect->SizeDelta = {0, 0};
    auto* background = list->AddComponent<Engine::Image>();
    background->SetColor(Engine::SystemColors::Current().Dark);
    background->CornerRadius = 14;
    background->OutlineWidth = 2;
    background->OutlineColor = Engine::SystemColors::Current().Light;
    // Clips the entries, which start above the top of the content and would otherwise show over
    // the box.
    list->AddComponent<Engine::RectMask>();
    Engine::GameObject* content = Engine::GameObject::Create("Content", list);
    auto* contentRect = content->AddComponent<Engine::RectTransform>();
    contentRect->SetAnchors({0, 1}, {1, 1});
    // With the pivot at the top, the first entries keep their place when the content gets longer.
    contentRect->Pivot = {0.5f, 1};
    contentRect->SizeDelta = {0, 0};
    auto* scroll = list->AddComponent<Engine::ScrollRect>();
    scroll->Content = contentRect;
    // Hidden from the start, to match the closed state.
    list->SetActive(false);
    view.ImgBackground = background;
    view.ScrollContentLength = contentRect;

    // The box itself: the current choice and an arrow that turns when the list is open.
    Engine::GameObject* main = Engine::GameObject::Create("Main", root);
    main->AddComponent<Engine::RectTransform>()->Stretch();
    auto* mainImage = main->AddComponent<Engine::Image>();
    mainImage->SetColor(Engine::SystemColors::Current().Light);
    mainImage->CornerRadius = 14;
    mainImage->OutlineWidth = 2;
    mainImage->OutlineColor = Engine::SystemColors::Current().Accent;
    auto* mainButton = main->AddComponent<Engine::Button>();
    auto* mainItem = main->AddComponent<ComboBoxItem>();
    mainItem->_listButton = mainButton;
    mainItem->_rectTransform = main->GetComponent<Engine::RectTransform>();
    // The right inset of 56 keeps long texts clear of the arrow, which ends 20 units from the
    // right edge.
    mainItem->_labelText =
        AddLabel(main, "Label", 22, true, Engine::TextAnchor::MiddleLeft, {20, 0}, {56, 0});
    Engine::Text* closed =
        AddLabel(main, "Closed", 20, false, Engine::TextAnchor::MiddleRight, {0, 0}, {20, 0});
    closed->SetText("\u25BC");
    closed->SetColor(Engine::SystemColors::Current().Accent);
    // Both arrows occupy the same place, so only one of them may be active at a time; this one
    // starts hidden.
    Engine::Text* opened =
        AddLabel(main, "Opened", 20, false, Engine::TextAnchor::MiddleRight, {0, 0}, {20, 0});
    opened->SetText("\u25B2");
    opened->SetColor(Engine::SystemColors::Current().Accent);
    opened->GetGameObject().SetActive(false);
    view.MainItemInList = mainItem;
    // Only the label is listed, so ComboBoxController::Interactable recolours it and leaves the
    // arrows in the accent colour.
    view.TxtTittles = {mainItem->_labelText};
    view.ClosedComboboxDecorElement = &closed->GetGameObject();
    view.OpenedComboboxDecorElement = &opened->GetGameObject();
    return controller;
}

} // namespace Quarnix::UI::ComboBox
