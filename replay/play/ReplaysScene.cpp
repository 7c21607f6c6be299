/*
 * Builds the replay list scene and connects replays to the rest of the game. RegisterReplayScreens
 * is the entry point: it registers the scene builder, gives the menu its target, sets what leaving
 * a replay does, and installs the viewer bar and the result pop-up's offer. BuildReplays creates
 * the fixed widgets and stores them in a ReplaysView; the rows are added later by
 * ReplaysSceneController, which reaches the widgets through that view.
 */
#include "app/AppConfig.h"
#include "app/TextsConfig.h"
#include "look/ClickSound.h"
#include "look/Look.h"
#include "match/scene/ResultPopupController.h"
#include "replay/play/ReplayStore.h"
#include "replay/play/ReplayStrategy.h"
#include "replay/play/ReplaySystem.h"
#include "replay/play/ReplayViewerBar.h"
#include "replay/play/ReplaysSceneController.h"
#include "screens/MenuSceneController.h"
#include "ui/UIManager.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/ScrollRect.h"
#include "look/Theme.h"

namespace Zolt::Replay {

using namespace Engine;
using Quarnix::Core::TypeKey;
using Quarnix::UI::UIManager;
namespace Look = Zolt::UI::Look;

namespace {

// Layout (reference units): the list under the title, on one panel.
constexpr Vector2 PanelCenter{640, 320};
constexpr Vector2 PanelSize{960, 520};
constexpr Vector2 ListCenter{640, 320};
// Inside the 960 by 520 panel this leaves 30 units at the sides and 20 above and below. At 64
// units a row, seven and a half rows show at once.
constexpr Vector2 ListSize{ReplaysView::RowWidth, 480};

void BuildReplays(Scene&) {
    Look::SceneBasics();
    GameObject* canvas = Look::Canvas("Canvas");
    Look::Backdrop(canvas);
    GameObject* controllerObject = GameObject::Create("ReplaysSceneController");
    auto* view = controllerObject->AddComponent<ReplaysView>();
    view->TextTitle =
        Look::LocalisedLabel(canvas, "TextTitle", AppConfig::Texts()->MenuScene.Replays,
                             Look::HeadingSize * 1.1f, true, UI::Theme::TextLight, {640, 660}, {700, 64});
    view->BtnBack = Look::RoundButton(canvas, "BtnBack", "←", {78, 652}, 76, Look::ButtonKind::Secondary);
    Look::Panel(canvas, "Panel", PanelCenter, PanelSize);
    GameObject* viewport = Look::Place(canvas, "List", ListCenter, ListSize);
    viewport->AddComponent<RectMask>();
    Look::Shape(viewport, Color{0, 0, 0, 0}); // the scroll area catches the pointer over the list
    GameObject* content = GameObject::Create("Content", viewport);
    auto* contentRect = content->AddComponent<RectTransform>();
    // Anchored and pivoted at the top edge, so the content grows downwards as AddRow raises its
    // height, while its width follows the viewport.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->Pivot = {0.5f, 1};
    contentRect->SizeDelta = {0, 0};
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->Content = contentRect;
    scroll->ScrollSensitivity = ReplaysView::RowHeight;
    view->Content = contentRect;
    view->TextStatus = Look::LocalisedLabel(canvas, "TextStatus", "", Look::BodySize + 2, false,
                                            Color{1, 1, 1, 0.8f}, {640, 360}, {820, 60});
    controllerObject->AddComponent<ReplaysSceneController>()->View = view;
}

/// The result pop-up of a match that was kept as a replay offers WATCH REPLAY.
void OfferWatchReplay() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    using UI::Game::PopUps::ResultPopupController;
    ResultPopupController::Opening.Add([](ResultPopupController& popup) {
        ReplaySystem* replays = ReplaySystem::Find();
        // No offer at the end of a replay being watched, nor when this scene saved nothing:
        // LastSaved could then belong to an earlier match.
        if (!replays || replays->Playing() || !replays->SavedThisScene() || !replays->LastSaved()) return;
        popup.SetActiveWatchReplayButton(true);
        // The path is copied into the click handler, so the button keeps to this match's file even
        // if LastSaved changes. The pop-up is held through a Ref and checked again at the click,
        // as it may be gone by then.
        std::filesystem::path file = *replays->LastSaved();
        Engine::Ref<ResultPopupController> shown = &popup;
        popup.OnWatchReplayClick.Add([file, shown] {
            ReplaySystem* r = ReplaySystem::Find();
            ReplayStore::Loaded loaded = ReplayStore::Load(file);
            // If the file does not load, the pop-up and its button stay as they were.
            if (!r || !loaded.Record) return;
            if (ResultPopupController* p = shown.Get()) p->SetActiveWatchReplayButton(false);
            UI::PlayClick();
            r->Play(std::move(*loaded.Record), {});
        });
    });
}

} // namespace

void RegisterReplayScreens() {
    SceneManager::Register(ReplaysSceneController::UISceneName, BuildReplays);
    UIManager::RegisterSceneName<ReplaysSceneController>();
    UI::Menu::MenuSceneController::ReplaysScene = TypeKey::Of<ReplaysSceneController>();
    // ReplayViewerBar::Leave calls this in place of its own way back to the menu. The replay is
    // stopped before the list scene loads.
    ReplayStrategy::Leave = [] {
        if (ReplaySystem* replays = ReplaySystem::Find()) replays->Stop();
        UIManager::Load<ReplaysSceneController>();
    };
    ReplayViewerBar::Install();
    OfferWatchReplay();
}

} // namespace Zolt::Replay
