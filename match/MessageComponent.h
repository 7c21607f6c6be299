#pragma once

#include "app/MessageType.h"
#include "core/Event.h"
#include "core/QxComponent.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"

#include <string>

namespace Zolt::UI::Game::Components {

/// One row of the chat phrase list: its send button raises the phrase's type.
class MessageComponent : public Quarnix::UI::QxComponent {
public:
    Engine::Ref<Engine::Text> _messageText;
    Engine::Ref<Engine::Button> _sendBtn;
    Quarnix::Core::Event<Enums::MessageType> SendMessage;

    void Init(Enums::MessageType type, const std::string& message);
    Enums::MessageType Type() const { return _type; }

protected:
    void OnStart() override;
    void OnReleaseResources() override;

private:
    Enums::MessageType _type = Enums::MessageType::Message1;
    int _clickListener = 0;
};

} // namespace Zolt::UI::Game::Components
