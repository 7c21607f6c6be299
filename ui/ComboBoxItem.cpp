/*
 * Passes a button's clicks on as the entry's own event, marks the current choice with an outline
 * and slides the entry by tweens. The references may be set beforehand; the button and rectangle
 * are otherwise looked up on the same object, while a missing label simply reads as empty.
 */
#include "ui/ComboBoxItem.h"

#include "utils/TweenExtention.h"

#include "engine/GameObject.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SystemColors.h"
#include "engine/render/Text.h"

namespace Quarnix::UI::ComboBox {

std::string ComboBoxItem::Label() const {
    const Engine::Text* text = _labelText.Get();
    return text ? text->GetText() : std::string();
}

void ComboBoxItem::Label(const std::string& text) {
    if (Engine::Text* label = _labelText.Get()) label->SetText(text);
}

void ComboBoxItem::SetCurrent(bool current) {
    Engine::Image* image = GetGameObject().GetComponent<Engine::Image>();
    if (!image) return;
    // Saved once, before the first change; saving on each call would store the accent outline as
    // the plain one when an entry is marked twice.
    if (!_plainOutline) _plainOutline = std::pair{image->OutlineWidth, image->OutlineColor};
    image->OutlineWidth = current ? 2.0f : _plainOutline->first;
    image->OutlineColor = current ? Engine::SystemColors::Current().Accent : _plainOutline->second;
}

void ComboBoxItem::OnStart() {
    if (!_listButton) _listButton = GetGameObject().GetComponent<Engine::Button>();
    if (Engine::Button* button = _listButton.Get()) {
        _subscribed = button;
        _clickHandler = button->OnClick.AddListener([this] { Clicked.Invoke(*this); });
    }
}

void ComboBoxItem::OnReleaseResources() {
    // The handler number belongs to the button it was added to, which is remembered apart from
    // _listButton in case that is reassigned.
    if (Engine::Button* button = _subscribed.Get()) button->OnClick.RemoveListener(_clickHandler);
    _subscribed.Reset();
}

void ComboBoxItem::MoveAdd(float distanceY, Utils::EaseType easeType, float time, float delay) {
    if (!_rectTransform) _rectTransform = GetGameObject().GetComponent<Engine::RectTransform>();
    Engine::Ref<Engine::RectTransform> rect = _rectTransform;
    if (!rect) return;
    // The start is read at the call, not after the delay: from 100, a distance of -128 ends at
    // -28.
    float from = rect->AnchoredPosition.y;
    Utils::TweenExtention::ValueTo(&GetGameObject(), from, from + distanceY, easeType, time, delay,
                                   [rect](float y) {
                                       // The tween holds its own reference and checks it at each
                                       // step, as the rectangle may be gone by then.
                                       if (rect) rect->AnchoredPosition.y = y;
                                   });
}

void ComboBoxItem::StopTweens() {
    Utils::TweenExtention::Stop(&GetGameObject());
}

} // namespace Quarnix::UI::ComboBox
