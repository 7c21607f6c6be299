/*
 * Adds the phrase exchange and the opponent's connection state to the top panel. A phrase picked
 * in the list goes through SendMessage to the local bubble and out by the event, while an incoming
 * one goes through AcceptMessage to the other bubble. Both paths meet in Show, which schedules the
 * single update that empties the two bubbles together.
 */
#include "match/scene/RemoteTopPanelPopupController.h"

#include "app/AppConfig.h"
#include "app/GameConfig.h"
#include "app/TextsConfig.h"
#include "match/MatchLog.h"

namespace Zolt::UI::Game::PopUps {

using Enums::MessageType;

void RemoteTopPanelPopupController::OnStart(const Quarnix::Core::Args& args) {
    TopPanelPopupController::OnStart(args);
    if (auto* chat = _chatComponent.Get()) {
        chat->Init();
        // The handler captures this panel, so its id is kept for removal in OnReleaseResources.
        _chatHandler = chat->SendMessage.Add([this](MessageType type) { SendMessage(type); });
    }
    if (auto* b = _chatButton.Get())
        _chatClick = b->OnClick.AddListener([this] { ShowChat(!IsChatShown()); });
    // The panel starts with the list closed and both bubbles empty, whatever state its objects
    // were built in.
    ShowChat(false);
    ClearMessages();
    if (auto* icon = _disconnectIcon.Get()) icon->SetActive(false);
}

bool RemoteTopPanelPopupController::IsChatShown() const {
    auto* chat = _chatComponent.Get();
    return chat && chat->GetGameObject().ActiveSelf();
}

void RemoteTopPanelPopupController::ShowChat(bool shown) {
    if (auto* chat = _chatComponent.Get()) chat->GetGameObject().SetActive(shown);
}

void RemoteTopPanelPopupController::Show(Engine::Text* text, Engine::GameObject* bubble, MessageType type) {
    const std::string* phrase = AppConfig::Texts()->ChatMessage.Messages.Find(type);
    // A type with no phrase in the config clears the text, so an older phrase can't stay in the
    // bubble.
    if (text) text->SetText(phrase ? *phrase : std::string());
    if (bubble) bubble->SetActive(true);
    // One clearing for both bubbles, always the full time after the newest phrase.
    ScheduleUpdate(AppConfig::Game()->ShowMessageForSec, false);
}

void RemoteTopPanelPopupController::SendMessage(MessageType type) {
    DebugLog("Send Message " + Quarnix::Core::EnumName(type));
    Show(_localMessage.Get(), _localBubble.Get(), type);
    ShowChat(false);
    // The bubble and list are updated first, so the user sees the phrase even when nobody listens
    // to the event.
    if (!OnSendMessage.Empty()) OnSendMessage.Invoke(type);
}

// Shows the phrase without raising OnSendMessage, so a received phrase isn't sent back.
void RemoteTopPanelPopupController::AcceptMessage(MessageType type) {
    Show(_opponentMessage.Get(), _opponentBubble.Get(), type);
}

void RemoteTopPanelPopupController::OnScheduledUpdate() {
    ClearMessages();
}

void RemoteTopPanelPopupController::ClearMessages() {
    if (auto* t = _localMessage.Get()) t->SetText("");
    if (auto* t = _opponentMessage.Get()) t->SetText("");
    if (auto* b = _localBubble.Get()) b->SetActive(false);
    if (auto* b = _opponentBubble.Get()) b->SetActive(false);
}

// Keeps the remote timer and the away icon in step: the timer runs only while the opponent is
// connected.
void RemoteTopPanelPopupController::UpdateOpponentStatus(bool isConnected) {
    if (isConnected)
        StartRemoteTimer();
    else
        StopRemoteTimer();
    if (auto* icon = _disconnectIcon.Get()) icon->SetActive(!isConnected);
}

void RemoteTopPanelPopupController::OnReleaseResources() {
    // Listeners are removed while the references can still be resolved, and the base class
    // releases its own resources last.
    if (auto* chat = _chatComponent.Get(); chat && _chatHandler) chat->SendMessage.Remove(_chatHandler);
    if (auto* b = _chatButton.Get(); b && _chatClick) b->OnClick.RemoveListener(_chatClick);
    _chatHandler = 0;
    _chatClick = 0;
    TopPanelPopupController::OnReleaseResources();
}

} // namespace Zolt::UI::Game::PopUps
