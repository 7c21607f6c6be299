#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "look/Look.h"
#include "look/Theme.h"
#include "match/MessageComponent.h"
#include "match/scene/ChatComponent.h"
#include "match/scene/FieldFraming.h"
#include "match/scene/GameScene.h"
#include "match/scene/RemoteTopPanelPopupController.h"
#include "ui/TemplateFactory.h"

namespace Zolt::UI::Game {

using namespace Engine;

namespace {

constexpr float RowWidth = 320;
constexpr float RowHeight = 34;
constexpr float RowGap = 4;
constexpr Color BubbleColor{1, 1, 1, 0.96f};

/// One phrase of the chat list: the whole row is its send button.
void BuildChatMessage(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->SizeDelta = {RowWidth, RowHeight};
    auto* message = root.AddComponent<Components::MessageComponent>();
    Button* button = Look::MakeButton(&root, "BtnSend", "", {640, 360}, {RowWidth, RowHeight},
                                      Look::ButtonKind::Secondary);
    message->_sendBtn = button;
    Text* text = Look::Label(&root, "Text", "", Look::SmallSize, false, Theme::TextLight, {640, 360},
                             {RowWidth - 24, RowHeight});
    text->Alignment = TextAnchor::MiddleLeft;
    message->_messageText = text;
}

/// A speech bubble under one side of the band; its text is what the bubble shows.
Text* Bubble(GameObject* parent, const std::string& name, float x, bool right, Ref<GameObject>& bubble) {
    // Just under the band, above the turn cue.
    constexpr float width = 340, height = 32;
    float y = Screen::ReferenceHeight - FieldFrame::TopPanelHeight - 4 - height / 2;
    GameObject* o = Look::Place(parent, name, {x, y}, {width, height});
    // The tail points up at the speaker.
    GameObject* tail = Look::Place(o, "Tail", {640 + (right ? 110.0f : -110.0f), 360 + height / 2}, {16, 16});
    Look::Shape(tail, Theme::Accent, 8)->RaycastTarget = false;
    Look::Shape(Look::Fill(o, "Body"), BubbleColor, 16, 2, Theme::Accent)->RaycastTarget = false;
    Text* text = Look::Label(o, "Text", "", Look::BodySize - 4, true, Theme::TextDark, {640, 360},
                             {width - 20, height});
    bubble = o;
    return text;
}

void BuildRemoteTopPanel(GameObject& root) {
    GameObject* content = BuildTopPanelBand(root);
    auto* panel = root.AddComponent<PopUps::RemoteTopPanelPopupController>();
    FillTopPanel(*panel, content);
    panel->_chatButton = Look::MakeButton(content, "BtnChat", "...", TopPanelPoint(1232, 46), {60, 52},
                                          Look::ButtonKind::Secondary);
    // The opponent's away mark sits on its emblem.
    GameObject* icon = Look::Place(content, "DisconnectIcon", TopPanelPoint(1158, 72), {30, 30});
    Look::Shape(icon, Theme::Loss, 15, 2, Theme::TextLight)->RaycastTarget = false;
    Look::Label(icon, "Mark", "!", Look::BodySize, true, Theme::TextLight, {640, 360}, {30, 30});
    panel->_disconnectIcon = icon;

    GameObject* canvas = &root;
    // The local bubble under the user's name; the opponent's left of the phrase list, so both show
    // while the list is open.
    panel->_localMessage = Bubble(canvas, "LocalMessage", 320, false, panel->_localBubble);
    panel->_opponentMessage = Bubble(canvas, "OpponentMessage", 750, true, panel->_opponentBubble);

    // The phrase list drops from the chat button along the right edge.
    float listHeight = 10 * (RowHeight + RowGap) + 16;
    float top = Screen::ReferenceHeight - FieldFrame::TopPanelHeight - 8;
    GameObject* list =
        Look::Place(canvas, "ChatList", {1280 - 20 - (RowWidth + 16) / 2, top - listHeight / 2},
                    {RowWidth + 16, listHeight});
    Look::Shape(list, Color{0.03f, 0.12f, 0.09f, 0.94f}, 16, 2, Theme::Accent);
    auto* chat = list->AddComponent<Components::ChatComponent>();
    GameObject* rows = Look::Place(list, "Content", {640, 360}, {RowWidth, listHeight - 16});
    chat->_content = rows;
    chat->RowSpacing = RowHeight + RowGap;
    panel->_chatComponent = chat;
}

} // namespace

void RegisterRemoteTopPanel() {
    Templates::Register(Quarnix::UI::TemplateFactory::PathByType(
                            Quarnix::Core::TypeKey::Of<PopUps::RemoteTopPanelPopupController>()),
                        BuildRemoteTopPanel);
    Templates::Register(Components::ChatComponent::MessageTemplate, BuildChatMessage);
}

} // namespace Zolt::UI::Game
