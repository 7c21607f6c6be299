/*
 * Builds the phrase rows from the configured texts and forwards each row's event to the list's
 * own. _rows and _handlers grow together, so an index names a row and the handler added to it; the
 * release step relies on that pairing.
 */
#include "match/scene/ChatComponent.h"

#include "app/AppConfig.h"
#include "app/TextsConfig.h"
#include "engine/render/RectTransform.h"
#include "match/MessageComponent.h"
#include "ui/TemplateFactory.h"

namespace Zolt::UI::Game::Components {

void ChatComponent::Init() {
    Engine::GameObject* content = _content.Get();
    if (!content) return;
    for (const auto& [type, text] : AppConfig::Texts()->ChatMessage.Messages) {
        Engine::GameObject* row = Quarnix::UI::TemplateFactory::InstantiateTemplate(MessageTemplate, content);
        auto* message = row ? row->GetComponent<MessageComponent>() : nullptr;
        if (!message) continue;
        message->Init(type, text);
        if (auto* rt = row->GetComponent<Engine::RectTransform>()) {
            auto* area = content->GetComponent<Engine::RectTransform>();
            float top = area ? area->SizeDelta.y / 2 : 0;
            // Counts the rows placed so far, so a skipped one leaves no gap. With a height of 380
            // and a spacing of 38 the rows sit at 171, 133 and 95.
            rt->AnchoredPosition = {0, top - RowSpacing / 2 - RowSpacing * static_cast<float>(_rows.size())};
        }
        _handlers.push_back(
            message->SendMessage.Add([this](Enums::MessageType t) { SendMessage.Invoke(t); }));
        _rows.emplace_back(message);
    }
}

void ChatComponent::OnReleaseResources() {
    // The handlers capture this component, so they must come off rows that outlive it; rows
    // already gone are passed over.
    for (size_t i = 0; i < _rows.size() && i < _handlers.size(); ++i)
        if (auto* row = _rows[i].Get()) row->SendMessage.Remove(_handlers[i]);
    _rows.clear();
    _handlers.clear();
    QxComponent::OnReleaseResources();
}

} // namespace Zolt::UI::Game::Components
