/*
 * Moves five stacked pictures as an endless strip. Awake lays them out one window height apart,
 * Spin starts a tween that only changes _currentSpeed, and Update moves the items by that speed
 * and carries an item that left one end over to the other. Stop sets the speed to 0, which
 * silences Update, and a second tween then places the items directly. Because both tweens run on
 * this object, Stop ends the first before it starts its own.
 */
#include "screens/SlotsLineComponent.h"

#include "utils/TweenExtention.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/RectTransform.h"

#include <algorithm>

namespace Zolt::UI::Configuration::Components {

using Quarnix::Utils::EaseType;
using Quarnix::Utils::TweenExtention;

namespace {

Engine::RectTransform* RectOf(const Engine::Component* component) {
    return component ? component->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
}

} // namespace

// The items copy the window's anchors, pivot and size and share its parent, so their
// AnchoredPosition can be compared directly with the window's. With the window at y 0 and a height
// of 100 they stand at -100, 0, 100, 200 and 300. Without a RectTransform no items are made.
void SlotsLineComponent::Awake() {
    MonoScheduledBehaviour::Awake();
    auto* window = GetGameObject().GetComponent<Engine::RectTransform>();
    if (!window) return;
    _height = window->SizeDelta.y;
    Engine::Vector2 at = window->AnchoredPosition;
    for (int i = 0; i < ItemCount; ++i) {
        auto* item = Engine::GameObject::Create("Item" + std::to_string(i), GetGameObject().Parent());
        auto* rect = item->AddComponent<Engine::RectTransform>();
        rect->AnchorMin = window->AnchorMin;
        rect->AnchorMax = window->AnchorMax;
        rect->Pivot = window->Pivot;
        rect->SizeDelta = window->SizeDelta;
        // Item 1 stands in the window, item 0 below it, items 2 to 4 above.
        float steps = i == 0 ? -1.0f : static_cast<float>(i - 1);
        rect->AnchoredPosition = {at.x, at.y + steps * _height};
        item->GetTransform().SetLocalScale(GetTransform().LocalScale());
        auto* image = item->AddComponent<Engine::Image>();
        image->PreserveAspect = true;
        image->RaycastTarget = false;
        Items[static_cast<size_t>(i)] = image;
        auto* picture = item->AddComponent<Quarnix::Net::PictureLoader::RemotePictureComponent>();
        picture->_defaultPicture = DefaultPicture;
        Pictures[static_cast<size_t>(i)] = picture;
    }
    if (auto* own = GetGameObject().GetComponent<Engine::Image>()) own->SetEnabled(false);
    // The resting places of items 0 and 4 become the lower and upper limits that Update wraps at:
    // -100 and 300 in the example above.
    _startPosition = RectOf(Items.front().Get())->AnchoredPosition;
    _endPosition = RectOf(Items.back().Get())->AnchoredPosition;
}

// `index` is not checked and must lie between 0 and ItemCount - 1. The address is noted even when
// the item has no picture component, so ItemUrl still reports it.
void SlotsLineComponent::LoadPicture(int index, const std::string& url) {
    _itemUrls[static_cast<size_t>(index)] = url;
    if (auto* picture = Pictures[static_cast<size_t>(index)].Get()) picture->LoadPicture(url, PictureSize);
}

void SlotsLineComponent::Spin(const std::vector<std::string>& urls) {
    for (int i = 0; i < ItemCount && static_cast<size_t>(i) < urls.size(); ++i)
        LoadPicture(i, urls[static_cast<size_t>(i)]);
    // The speed is negative because y grows upwards. An ease-in-back curve first dips the other
    // way, so the reel creeps up briefly before it runs down; that is why Update handles both
    // signs.
    TweenExtention::ValueTo(&GetGameObject(), 0, -MaxSpeed, EaseType::EaseInBack, AccelerateTime, 0,
                            [this](float speed) { _currentSpeed = speed; });
}

void SlotsLineComponent::Stop(const std::string& url) {
    // The run-up tween must end before the speed is cleared, or it would go on writing
    // _currentSpeed and Update would move the items against the settling tween.
    TweenExtention::Stop(&GetGameObject());
    _currentSpeed = 0;
    std::array<int, ItemCount> order{};
    for (int i = 0; i < ItemCount; ++i)
        order[static_cast<size_t>(i)] = i;
    // Sorted from top to bottom, so order[2] has two items above it and two below, which keeps
    // neighbours on both sides of the window while the reel settles.
    std::sort(order.begin(), order.end(), [this](int a, int b) { return ItemY(a) > ItemY(b); });
    int middle = order[ItemCount / 2];
    _stopImage = Items[static_cast<size_t>(middle)];
    if (!url.empty()) LoadPicture(middle, url);

    float offset = ItemY(middle) - WindowY();
    std::array<float, ItemCount> from{};
    for (int i = 0; i < ItemCount; ++i)
        from[static_cast<size_t>(i)] = ItemY(i);
    // Each place is worked out from where the item stood at Stop, not from the last frame, so no
    // error builds up. With the middle item at 130 and the window at 0, offset is 130: t = 0.5
    // puts it at 65 and t = 1 at 0. The elastic curve passes 1 on the way, so the strip swings
    // past the window and back.
    TweenExtention::ValueTo(&GetGameObject(), 0, 1, EaseType::EaseOutElastic, AccelerateTime, 0,
                            [this, from, offset](float t) {
                                for (int i = 0; i < ItemCount; ++i)
                                    SetItemY(i, from[static_cast<size_t>(i)] - offset * t);
                            });
    ScheduleUpdate(AccelerateTime, false);
}

// Unscheduled first, so that Stopped is raised once for each Stop and a listener may schedule
// anew.
void SlotsLineComponent::OnScheduledUpdate() {
    UnscheduleUpdate();
    if (!Stopped.Empty()) Stopped.Invoke();
}

void SlotsLineComponent::Update() {
    MonoScheduledBehaviour::Update();
    if (_currentSpeed == 0) return;
    float step = _currentSpeed * Engine::Time::DeltaTime();
    for (int i = 0; i < ItemCount; ++i)
        SetItemY(i, ItemY(i) + step);
    // At most one item wraps a frame: the last in item order that left the strip.
    int leaving = -1;
    for (int i = 0; i < ItemCount; ++i) {
        float y = ItemY(i);
        if (_currentSpeed > 0 ? y > _endPosition.y : y < _startPosition.y) leaving = i;
    }
    if (leaving < 0) return;
    float lowest = ItemY(0), highest = ItemY(0);
    for (int i = 1; i < ItemCount; ++i) {
        lowest = std::min(lowest, ItemY(i));
        highest = std::max(highest, ItemY(i));
    }
    // Placed against the farthest item rather than at a fixed limit, so the spacing stays one
    // height however far the frame's step overshot. Running down with a height of 100, an item at
    // -110 goes above the highest at 290, to 390.
    SetItemY(leaving, _currentSpeed > 0 ? lowest - _height : highest + _height);
    if (auto* image = Items[static_cast<size_t>(leaving)].Get()) {
        Engine::Vector3 p = image->GetTransform().LocalPosition();
        image->GetTransform().SetLocalPosition({p.x, p.y, 0});
    }
}

float SlotsLineComponent::ItemY(int index) const {
    auto* rect = RectOf(Items[static_cast<size_t>(index)].Get());
    return rect ? rect->AnchoredPosition.y : 0;
}

float SlotsLineComponent::WindowY() const {
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    return rect ? rect->AnchoredPosition.y : 0;
}

void SlotsLineComponent::SetItemY(int index, float y) {
    if (auto* rect = RectOf(Items[static_cast<size_t>(index)].Get())) rect->AnchoredPosition.y = y;
}

} // namespace Zolt::UI::Configuration::Components
