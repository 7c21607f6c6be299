/*
 * Builds the leaderboard scene and draws its rows. BuildLeaderboard creates the widgets, stores
 * them in a LeaderboardView and gives that view to the controller, which then redraws by calling
 * ShowTab, ClearRows and AddRow. AddRow places list rows by the running count `_rows`, so
 * ClearRows has to come before a redraw or the new rows would land under the old ones.
 */
#include "backend/RemotePictureComponent.h"
#include "look/Look.h"
#include "screens/LeaderboardSceneController.h"
#include "screens/SceneBuilders.h"

#include "engine/GameObject.h"
#include "engine/render/Canvas.h"
#include "look/Theme.h"

namespace Zolt::UI {

using namespace Engine;
using namespace Leaderboard;

namespace {

// Layout (reference units): the list panel under the title and the tabs, the user's row pinned
// at the panel's foot.
constexpr Vector2 PanelCenter{640, 310};
// With y growing upwards, the panel spans 310 ± 242, that is 68 to 552. The list takes 164 to 536
// of it, and the pinned slot 78 to 134, with the rule at 146 between them.
constexpr Vector2 PanelSize{920, 484};
constexpr Vector2 ListCenter{640, 350};
// 372 is six rows of RowHeight 62, so at rest the list shows whole rows.
constexpr Vector2 ListSize{LeaderboardView::RowWidth, 372};
constexpr float PinnedY = 106;
// Indexed by a row's Position, 0 to 2.
constexpr Color RankColors[] = {Color::FromRgb(0xf6c945), Color::FromRgb(0xc9d1d8), Color::FromRgb(0xd08a4e)};

// Gives "+5" for 5, "0" for 0 and "-3" for -3; to_string supplies the minus sign itself.
std::string Signed(long long value) {
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

} // namespace

void LeaderboardView::ShowTab(int index) {
    for (int i = 0; i < 2; ++i) {
        Button* tab = Tabs[static_cast<std::size_t>(i)].Get();
        if (!tab) continue;
        bool on = i == index;
        // A tab whose target graphic is not an Image keeps its face colour.
        if (auto* face = dynamic_cast<Image*>(tab->TargetGraphic.Get()))
            face->SetColor(on ? Theme::Accent : Color{1, 1, 1, 0.10f});
        // The lighter tint under the pointer suits the dark face only.
        tab->Colors.Highlighted = on ? Color{1.08f, 1.06f, 1.0f, 1} : Color{1.8f, 1.8f, 1.8f, 1};
        tab->Colors.Pressed = on ? Color{0.84f, 0.7f, 0.56f, 1} : Color{0.6f, 0.6f, 0.6f, 1};
        // The caption is found by its object name; without a child called "Text" its colour stays
        // as it was.
        if (GameObject* caption = tab->GetGameObject().FindChild("Text"))
            if (auto* text = caption->GetComponent<Text>())
                text->SetColor(on ? Theme::TextDark : Theme::TextLight);
    }
}

void LeaderboardView::ClearRows() {
    for (GameObject* parent : {Content ? &Content->GetGameObject() : nullptr, OwnRowSlot.Get()}) {
        if (!parent) continue;
        // Walking by index relies on Destroy leaving the child in the parent's list for the
        // moment. Children destroyed by an earlier call may therefore still be met, and are
        // skipped.
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            GameObject* child = parent->Child(i);
            if (child->IsDestroyed()) continue;
            child->SetActive(false); // gone from this frame's drawing already
            Engine::Destroy(child);
        }
    }
    // The next list row starts at the top again, and the empty content has no height to scroll.
    _rows = 0;
    if (Content) Content->SizeDelta = {0, 0};
}

GameObject* LeaderboardView::AddRow(const LeaderboardRow& row, bool pinned) {
    GameObject* parent = pinned ? OwnRowSlot.Get() : (Content ? &Content->GetGameObject() : nullptr);
    // Without the parent nothing is created and the row count stays unchanged.
    if (!parent) return nullptr;
    GameObject* o = GameObject::Create(pinned ? "OwnRow" : "Row" + std::to_string(_rows), parent);
    auto* rt = o->AddComponent<RectTransform>();
    if (pinned) {
        rt->SizeDelta = {RowWidth, RowHeight - 6};
    } else {
        rt->SetAnchors({0.5f, 1}, {0.5f, 1});
        rt->Pivot = {0.5f, 1};
        // Row n starts 3 units below n * 62 and is 56 high, which leaves 3 units free on each
        // side. Row 2 runs from -127 to -183 inside its band of -124 to -186.
        rt->AnchoredPosition = {0, -_rows * RowHeight - 3};
        rt->SizeDelta = {RowWidth, RowHeight - 6};
        ++_rows;
        // The content grows with each list row, which is what gives the scroll area its range: 50
        // rows make 3100 units. The width stays 0 because the anchors already stretch it.
        Content->SizeDelta = {0, _rows * RowHeight};
    }
    // The shading alternates by Position, not by the order in which rows were added.
    Color fill = row.IsUser ? Color{0.96f, 0.71f, 0.15f, 0.95f}
                            : Color{1, 1, 1, (row.Position % 2 == 0) ? 0.08f : 0.04f};
    Look::Shape(o, fill, 14, row.IsUser ? 2.5f : 0, Color::White())->RaycastTarget = false;
    Color ink = row.IsUser ? Theme::TextDark : Theme::TextLight;

    // Place of the row's parts: offsets from the row's centre.
    auto at = [](float dx) { return Vector2{640 + dx, 360}; };
    std::string rank = std::to_string(row.Position + 1);
    if (row.Position < 3) {
        Look::Shape(Look::Place(o, "Medal", at(-376), {40, 40}), RankColors[row.Position], 20)
            ->RaycastTarget = false;
        Look::Label(o, "Rank", rank, Look::BodySize, true, Theme::TextDark, at(-376), {40, 40});
    } else {
        Look::Label(o, "Rank", rank, Look::BodySize, true, ink, at(-376), {70, 40});
    }
    GameObject* pictureObject = Look::Place(o, "Picture", at(-306), {46, 46});
    auto* picture = pictureObject->AddComponent<Image>();
    // Set before the address is handed over, so the row has a picture from the start.
    picture->SetTexture("Avatars/Default");
    picture->RaycastTarget = false;
    pictureObject->AddComponent<Quarnix::Net::PictureLoader::RemotePictureComponent>()->SetUrl(row.PictureUrl,
                                                                                               64);
    auto* name = Look::LocalisedLabel(o, "Name", row.Name + (row.IsUser && pinned ? "  (you)" : ""),
                                      Look::BodySize, row.IsUser, ink, at(-46), {460, 40});
    name->Alignment = TextAnchor::MiddleLeft;
    // A long name stays on one line and is cut short. Its box ends 184 right of the centre, clear
    // of the value, which starts at 270.
    name->Wrap = false;
    name->Elide = true;
    auto* value =
        Look::Label(o, "Value", Signed(row.Value), Look::BodySize + 2, true, ink, at(340), {140, 40});
    value->Alignment = TextAnchor::MiddleRight;
    return o;
}

namespace Builders {

void BuildLeaderboard(Scene&) {
    Look::SceneBasics();
    GameObject* canvas = Look::Canvas("Canvas");
    Look::Backdrop(canvas);

    GameObject* controllerObject = GameObject::Create("LeaderboardSceneController");
    auto* view = controllerObject->AddComponent<LeaderboardView>();
    // The title and the tab captions given here are replaced by the configured texts when the
    // controller starts.
    view->TextTitle = Look::LocalisedLabel(canvas, "TextTitle", "LEADERBOARD", Look::HeadingSize * 1.1f, true,
                                           Theme::TextLight, {640, 660}, {700, 64});
    view->BtnBack = Look::RoundButton(canvas, "BtnBack", "←", {78, 652}, 76, Look::ButtonKind::Secondary);
    const char* captions[] = {"GOAL DIFFERENCE", "WINS"};
    for (int i = 0; i < 2; ++i)
        view->Tabs[static_cast<std::size_t>(i)] =
            Look::MakeButton(canvas, i == 0 ? "TabGoals" : "TabWins", captions[i], {480.0f + 320.0f * i, 592},
                             {300, 58}, Look::ButtonKind::Secondary, false);

    Look::Panel(canvas, "Panel", PanelCenter, PanelSize);
    GameObject* viewport = Look::Place(canvas, "List", ListCenter, ListSize);
    // Clips rows that are scrolled beyond the list's edges.
    viewport->AddComponent<RectMask>();
    // The scroll area catches the pointer over the whole list.
    Look::Shape(viewport, Color{0, 0, 0, 0});
    GameObject* content = GameObject::Create("Content", viewport);
    auto* contentRect = content->AddComponent<RectTransform>();
    // Anchored along the top edge with the pivot there too, so the height set by AddRow extends
    // downwards.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->Pivot = {0.5f, 1};
    contentRect->SizeDelta = {0, 0};
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->Content = contentRect;
    scroll->ScrollSensitivity = LeaderboardView::RowHeight;
    view->Content = contentRect;
    view->Scroll = scroll;

    Look::Shape(Look::Place(canvas, "PinnedRule", {640, PinnedY + 40}, {LeaderboardView::RowWidth, 2}),
                Color{1, 1, 1, 0.25f})
        ->RaycastTarget = false;
    // The slot's height of 56 equals RowHeight - 6, the size AddRow gives the pinned row.
    view->OwnRowSlot = Look::Place(canvas, "OwnRowSlot", {640, PinnedY}, {LeaderboardView::RowWidth, 56});
    view->TextStatus = Look::LocalisedLabel(canvas, "TextStatus", "", Look::BodySize + 2, false,
                                            Color{1, 1, 1, 0.8f}, {640, 360}, {820, 60});
    controllerObject->AddComponent<LeaderboardSceneController>()->View = view;
}

} // namespace Builders

} // namespace Zolt::UI
