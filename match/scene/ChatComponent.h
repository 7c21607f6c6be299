#pragma once

#include "app/MessageType.h"
#include "core/Event.h"
#include "core/QxComponent.h"
#include "engine/Ref.h"

#include <vector>

namespace Zolt::UI::Game::Components {

class MessageComponent;

/// The list of chat phrases: one row per phrase of the texts, in their order; a pressed row's
/// phrase is passed on as the list's `SendMessage`.
class ChatComponent : public Quarnix::UI::QxComponent {
public:
    static constexpr const char* MessageTemplate = "Game/PopUps/ChatMessage";

    Engine::Ref<Engine::GameObject> _content;
    /// Distance between the rows, which run down from the top of `_content`.
    float RowSpacing = 38;
    Quarnix::Core::Event<Enums::MessageType> SendMessage;

    void Init();
    const std::vector<Engine::Ref<MessageComponent>>& Rows() const { return _rows; }

protected:
    void OnReleaseResources() override;

private:
    std::vector<Engine::Ref<MessageComponent>> _rows;
    std::vector<Quarnix::Core::HandlerId> _handlers;
};

} // namespace Zolt::UI::Game::Components
