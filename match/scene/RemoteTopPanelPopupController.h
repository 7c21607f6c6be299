#pragma once

#include "app/MessageType.h"
#include "core/Event.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"
#include "match/scene/ChatComponent.h"
#include "match/scene/TopPanelPopupController.h"

namespace Zolt::UI::Game::PopUps {

/// The top panel of an online match: the chat button and its list of phrases, a speech bubble for
/// each side that empties `ShowMessageForSec` after the last phrase, and the icon shown while the
/// opponent is away. Sent phrases leave through `OnSendMessage`; the online layer passes the
/// opponent's to `AcceptMessage` and its comings and goings to `UpdateOpponentStatus`.
class RemoteTopPanelPopupController : public TopPanelPopupController {
public:
    Engine::Ref<Engine::Button> _chatButton;
    Engine::Ref<Components::ChatComponent> _chatComponent;
    Engine::Ref<Engine::Text> _localMessage;
    Engine::Ref<Engine::Text> _opponentMessage;
    Engine::Ref<Engine::GameObject> _localBubble;
    Engine::Ref<Engine::GameObject> _opponentBubble;
    Engine::Ref<Engine::GameObject> _disconnectIcon;

    /// A phrase the user chose, to be sent to the opponent.
    Quarnix::Core::Event<Enums::MessageType> OnSendMessage;

    void SendMessage(Enums::MessageType type);
    void AcceptMessage(Enums::MessageType type);
    void UpdateOpponentStatus(bool isConnected);
    void ShowChat(bool shown);
    bool IsChatShown() const;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    void Show(Engine::Text* text, Engine::GameObject* bubble, Enums::MessageType type);
    void ClearMessages();

    Quarnix::Core::HandlerId _chatHandler = 0;
    int _chatClick = 0;
};

} // namespace Zolt::UI::Game::PopUps
