/*
 * Switches a combo box between a closed and an open state, which hand over to each other through
 * the controller's StateMachine. Each start reads the controller's Model and View, arranges the
 * scene and listens to the main item; each release takes back the listeners. Opening adds a glass
 * and entries for the model's items, then slides the entries into place. A click on an entry or
 * the main item ends in Pick, which writes the model and closes; a glass click closes without
 * touching the model.
 */
#include "ui/ComboBoxStates.h"

#include "ui/ComboBoxController.h"
#include "ui/ComboBoxItem.h"
#include "ui/TemplateFactory.h"
#include "ui/UIPopUpGlass.h"
#include "utils/TweenExtention.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace Quarnix::UI::ComboBox::State {

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(shown);
}
} // namespace

ComboBoxController* ComboBoxState::Controller() {
    if (!_controller) _controller = GetGameObject().GetComponent<ComboBoxController>();
    return _controller.Get();
}

void ClosedComboboxState::OnStart(const Core::Args&) {
    ComboBoxController* controller = Controller();
    if (!controller || !controller->Model) return;
    ComboBoxModel& model = *controller->Model;
    ComboBoxView& view = controller->View;
    if (ComboBoxItem* main = view.MainItemInList.Get()) {
        main->Index = model.CurrentItemIndex;
        if (!model.Items.empty()) {
            // Clamped for the label only: with 3 items an index of 7 shows item 2 and -1 shows
            // item 0, while main->Index keeps the raw value. The empty check is needed because the
            // upper bound would then be -1, below the lower one, which std::clamp does not allow.
            int shown = std::clamp(model.CurrentItemIndex, 0, static_cast<int>(model.Items.size()) - 1);
            main->Label(model.Items[shown]);
        } else {
            main->Label("");
        }
        // Kept so that release removes the handler from the very item it was added to, even if the
        // view points to another by then.
        _main = main;
        _mainClick = main->Clicked.Add([this](ComboBoxItem&) {
            ComboBoxController* c = Controller();
            if (!c || !IsRunning()) return;
            c->ItemSelected.Invoke();
            c->StateMachine.ApplyState<OpenedComboboxState>();
        });
    }
    if (Engine::Image* background = view.ImgBackground.Get()) background->GetGameObject().SetActive(false);
    Show(view.ClosedComboboxDecorElement, true);
    Show(view.OpenedComboboxDecorElement, false);
}

void ClosedComboboxState::OnReleaseResources() {
    if (ComboBoxItem* main = _main.Get()) main->Clicked.Remove(_mainClick);
    _main.Reset();
}

std::vector<ComboBoxItem*> OpenedComboboxState::Items() const {
    std::vector<ComboBoxItem*> items;
    for (const Entry& e : _items)
        if (ComboBoxItem* item = e.Item.Get()) items.push_back(item);
    return items;
}

void OpenedComboboxState::OnStart(const Core::Args&) {
    ComboBoxController* controller = Controller();
    // AddGlass, CreateEntries and Animate use the controller and its model unchecked and rely on
    // this test.
    if (!controller || !controller->Model) return;
    ComboBoxView& view = controller->View;
    Show(view.ClosedComboboxDecorElement, false);
    Show(view.OpenedComboboxDecorElement, true);
    AddGlass();
    CreateEntries();
    Animate();
    if (ComboBoxItem* main = view.MainItemInList.Get()) {
        _main = main;
        // The main item carries the index the closed state gave it, so a click on it picks that
        // choice again and closes the list.
        _mainClick = main->Clicked.Add([this](ComboBoxItem& item) { Pick(item); });
    }
}

void OpenedComboboxState::AddGlass() {
    ComboBoxController* controller = Controller();
    Engine::GameObject& root = controller->GetGameObject();
    UIPopUpGlass* glass = TemplateFactory::CreateInstance<UIPopUpGlass>(&root);
    if (!glass) return;
    // First among the box's children, so that the other children lie over the glass and get their
    // own clicks; raising the root below puts box and glass together over the box's siblings.
    glass->GetGameObject().SetAsFirstSibling();
    // Centred on the box and far larger than any window, so that it takes every click outside.
    if (auto* rt = glass->GetGameObject().GetComponent<Engine::RectTransform>()) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->AnchoredPosition = {};
        rt->SizeDelta = {Engine::Screen::ReferenceWidth * 16, Engine::Screen::ReferenceHeight * 16};
    }
    glass->SetInvisible();
    glass->OnClick = [this](UIPopUpGlass&) {
        if (ComboBoxController* c = Controller(); c && IsRunning())
            c->StateMachine.ApplyState<ClosedComboboxState>();
    };
    _glass = glass;
    root.SetAsLastSibling();
}

void OpenedComboboxState::CreateEntries() {
    ComboBoxController* controller = Controller();
    ComboBoxModel& model = *controller->Model;
    Engine::RectTransform* container = controller->View.ScrollContentLength.Get();
    Engine::GameObject* parent = container ? &container->GetGameObject() : &controller->GetGameObject();
    for (int i = 0; i < static_cast<int>(model.Items.size()); ++i) {
        Engine::Component* made = TemplateFactory::CreateInstance(model.ItemType, parent);
        auto* item = dynamic_cast<ComboBoxItem*>(made);
        if (!item) {
            Core::MonoLog::LogWarning(Core::MonoLogChannel::UI,
                                      "Combo box entry " + model.ItemType.Name() + " is not a ComboBoxItem");
            if (made) Engine::World::Current().Destroy(&made->GetGameObject(), 0);
            // The same ItemType is used for the whole list, so going on would only repeat the
            // failure.
            break;
        }
        item->GetGameObject().SetAsLastSibling();
        item->Label(model.Items[i]);
        item->Index = i;
        item->SetCurrent(i == model.CurrentItemIndex);
        int handler = item->Clicked.Add([this](ComboBoxItem& picked) { Pick(picked); });
        _items.push_back({item, handler});
    }
}

void OpenedComboboxState::Animate() {
    ComboBoxController* controller = Controller();
    ComboBoxView& view = controller->View;
    const int count = static_cast<int>(controller->Model->Items.size());
    const float length = static_cast<float>(view.DistanceBetweenItems * count);
    Engine::RectTransform* container = view.ScrollContentLength.Get();
    Engine::Image* background = view.ImgBackground.Get();
    Engine::RectTransform* backgroundRect = background ? background->GetRectTransform() : nullptr;
    if (background) {
        background->GetGameObject().SetActive(true);
        if (backgroundRect) backgroundRect->SizeDelta.y = 0;
    }
    for (const Entry& e : _items) {
        ComboBoxItem* item = e.Item.Get();
        auto* rt = item->GetGameObject().GetComponent<Engine::RectTransform>();
        int height = rt ? static_cast<int>(rt->CanvasRect().Height) : 0;
        // With a step of 120 and a height of 100, item 0 moves by -120 - 150 = -270 and item 1 by
        // -390. This is integer arithmetic: a height of 75 gives 225 / 2 = 112.
        float distance = static_cast<float>((item->Index + 1) * -view.DistanceBetweenItems - height * 3 / 2);
        item->MoveAdd(distance, view.AnimType, view.AnimTime, 0);
    }
    // The content gets its full length at once, while the background grows to a capped height: 5
    // items at 120 make 600 against the default limit of 400, but 3 items make 360 for both.
    if (container) container->SizeDelta.y = length;
    if (backgroundRect) {
        // The tween holds a Ref instead of a raw pointer, so a step after the rectangle is
        // destroyed does nothing.
        Engine::Ref<Engine::RectTransform> rect = backgroundRect;
        Utils::TweenExtention::ValueTo(&background->GetGameObject(), 0,
                                       std::min(length, view.MaxBacgroundLength), view.AnimType,
                                       view.AnimTime, 0, [rect](float h) {
                                           if (rect) rect->SizeDelta.y = h;
                                       });
    }
}

void OpenedComboboxState::Pick(ComboBoxItem& item) {
    ComboBoxController* controller = Controller();
    if (!controller || !controller->Model || !IsRunning()) return;
    int index = item.Index;
    // Written before ChangedItem, so that listeners reading the model find the new index. The
    // state changes last because the closed state takes its label from the model. Picking the
    // current item again goes through the same steps and notifies too.
    controller->Model->CurrentItemIndex = index;
    controller->Model->SetChanged();
    controller->ChangedItem.Invoke(index);
    controller->StateMachine.ApplyState<ClosedComboboxState>();
}

void OpenedComboboxState::OnReleaseResources() {
    ComboBoxController* controller = Controller();
    // The background outlives this state, so its height tween is stopped here; otherwise it could
    // go on resizing after the list has closed.
    if (controller)
        if (Engine::Image* background = controller->View.ImgBackground.Get())
            Utils::TweenExtention::Stop(&background->GetGameObject());
    for (Entry& e : _items) {
        ComboBoxItem* item = e.Item.Get();
        if (!item) continue;
        item->StopTweens();
        item->Clicked.Remove(e.Handler);
        item->GetGameObject().SetActive(false);
        Engine::World::Current().Destroy(&item->GetGameObject(), 0);
    }
    _items.clear();
    if (UIPopUpGlass* glass = _glass.Get()) {
        glass->OnClick = nullptr;
        glass->GetGameObject().SetActive(false);
        Engine::World::Current().Destroy(&glass->GetGameObject(), 0);
    }
    _glass.Reset();
    if (ComboBoxItem* main = _main.Get()) main->Clicked.Remove(_mainClick);
    _main.Reset();
}

} // namespace Quarnix::UI::ComboBox::State
