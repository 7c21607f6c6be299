/*
 * Links a row's button to its `SendMessage` event; the type is read at the click, so a later
 * `Init` still counts.
 */
#include "match/MessageComponent.h"

namespace Zolt::UI::Game::Components {

void MessageComponent::Init(Enums::MessageType type, const std::string& message) {
    _type = type;
    if (Engine::Text* text = _messageText.Get()) text->SetText(message);
}

void MessageComponent::OnStart() {
    if (Engine::Button* button = _sendBtn.Get())
        _clickListener = button->OnClick.AddListener([this] {
            if (!SendMessage.Empty()) SendMessage.Invoke(_type);
        });
}

void MessageComponent::OnReleaseResources() {
    if (Engine::Button* button = _sendBtn.Get(); button && _clickListener)
        button->OnClick.RemoveListener(_clickListener);
    // Zero means no listener, so a repeated release removes nothing twice.
    _clickListener = 0;
    QxComponent::OnReleaseResources();
}

} // namespace Zolt::UI::Game::Components
