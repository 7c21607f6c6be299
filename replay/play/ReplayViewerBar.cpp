/*
 * Puts a strip of playback controls over a match that is showing a replay, and turns clicks on it
 * into calls on the ReplaySystem. Install subscribes to the match scene's MatchStarting event, and
 * that handler builds the canvas, the buttons and the component. OnStart then wires the buttons,
 * OnUpdate refreshes the clock, and OnReleaseResources unhooks the buttons again. The bar keeps no
 * pause or speed state of its own: captions and time are read back from the ReplaySystem, which is
 * looked up afresh on each use and may be absent.
 */
#include "replay/play/ReplayViewerBar.h"

#include "app/AppConfig.h"
#include "app/TextsConfig.h"
#include "look/ClickSound.h"
#include "look/Look.h"
#include "match/scene/FirstMatchHints.h"
#include "match/scene/GameSceneController.h"
#include "match/scene/TopPanelPopupController.h"
#include "replay/play/ReplayStrategy.h"
#include "replay/play/ReplaySystem.h"

#include "engine/GameObject.h"
#include "look/Theme.h"

#include <cstdio>

namespace Zolt::Replay {

using namespace Engine;
namespace Look = Zolt::UI::Look;

namespace {
/// Above the match's pop-ups.
constexpr int BarSortingOrder = 900;
} // namespace

void ReplayViewerBar::Install() {
    // Makes repeated calls harmless: a second subscription would build two bars over the same
    // match.
    static bool installed = false;
    if (installed) return;
    installed = true;
    UI::Game::GameSceneController::MatchStarting.Add([](UI::Game::GameSceneController&) {
        ReplaySystem* replays = ReplaySystem::Find();
        if (!replays || !replays->Playing()) return;
        // A replay is watched, not played: no first-match hints over it.
        if (auto* hints = Engine::FindObjectOfType<UI::Game::FirstMatchHints>(true)) hints->Withhold();
        const auto& texts = AppConfig::Texts()->Replays;
        GameObject* canvas = Look::Canvas("ReplayViewer", BarSortingOrder);
        // The clear layer over the pitch: the pointer reaches the bar's buttons and nothing else.
        Look::Shape(Look::Fill(canvas, "Catcher"), Color{0, 0, 0, 0});
        auto* bar = canvas->AddComponent<ReplayViewerBar>();
        // The pairs are centre and size, so the band spans x 0 to 1280 and y 0 to 68. It takes no
        // pointer itself because the layer below already does.
        Look::Shape(Look::Place(canvas, "Band", {640, 34}, {1280, 68}), Color{0, 0, 0, 0.55f})
            ->RaycastTarget = false;
        bar->TextTime = Look::LocalisedLabel(canvas, "TextTime", texts.Replay, Look::BodySize, true,
                                             UI::Theme::TextLight, {150, 34}, {260, 40});
        bar->BtnPause = Look::MakeButton(canvas, "BtnPause", texts.Pause, {420, 34}, {190, 52},
                                         Look::ButtonKind::Primary);
        // The caption names the speed a click switches to, not the current one; ShowState follows
        // the same rule.
        bar->BtnSpeed =
            Look::MakeButton(canvas, "BtnSpeed", "2×", {620, 34}, {150, 52}, Look::ButtonKind::Secondary);
        bar->BtnNext = Look::MakeButton(canvas, "BtnNext", texts.NextMove, {830, 34}, {230, 52},
                                        Look::ButtonKind::Secondary);
        bar->BtnLeave = Look::MakeButton(canvas, "BtnLeave", texts.Leave, {1110, 34}, {170, 52},
                                         Look::ButtonKind::Secondary);
    });
}

void ReplayViewerBar::OnStart() {
    QxComponent::OnStart();
    Ref<Button>* buttons[] = {&BtnPause, &BtnSpeed, &BtnNext, &BtnLeave};
    // Runs parallel to `buttons`: one index ties together a button, its action and its slot in
    // _handlers. OnReleaseResources lists the buttons in the same order, so a new button has to go
    // into both places and enlarge _handlers.
    void (ReplayViewerBar::*actions[])() = {&ReplayViewerBar::TogglePause, &ReplayViewerBar::ToggleSpeed,
                                            &ReplayViewerBar::NextMove, &ReplayViewerBar::Leave};
    for (int i = 0; i < 4; ++i)
        if (Button* b = buttons[i]->Get()) {
            auto action = actions[i];
            _handlers[i] = b->OnClick.AddListener([this, action] { (this->*action)(); });
        }
    // The captions were built for a replay that runs at normal speed, so they are matched to the
    // real state here.
    ShowState();
}

void ReplayViewerBar::TogglePause() {
    if (ReplaySystem* r = ReplaySystem::Find()) r->SetPaused(!r->Paused());
    ShowState();
}

void ReplayViewerBar::ToggleSpeed() {
    if (ReplaySystem* r = ReplaySystem::Find()) r->SetSpeed(r->Speed() == 1 ? 2 : 1);
    ShowState();
}

void ReplayViewerBar::NextMove() {
    if (ReplaySystem* r = ReplaySystem::Find()) r->SkipToNextMove();
}

void ReplayViewerBar::Leave() {
    // Leaving takes effect once; another click while the scene changes must not stop and load
    // again.
    if (_left) return;
    _left = true;
    // RegisterReplayScreens sets this hook to stop the replay and open the replay list. Without a
    // hook the code below stops the replay and goes to the menu instead.
    if (ReplayStrategy::Leave) {
        ReplayStrategy::Leave();
        return;
    }
    if (ReplaySystem* r = ReplaySystem::Find()) r->Stop();
    auto* c = Engine::FindObjectOfType<UI::Game::GameSceneController>();
    if (c) c->ShowMenuScene();
}

void ReplayViewerBar::ShowState() {
    ReplaySystem* r = ReplaySystem::Find();
    if (!r) return;
    const auto& texts = AppConfig::Texts()->Replays;
    if (Button* b = BtnPause.Get()) Look::SetCaption(b, r->Paused() ? texts.Play : texts.Pause);
    if (Button* b = BtnSpeed.Get()) Look::SetCaption(b, r->Speed() == 2 ? "1×" : "2×");
}

void ReplayViewerBar::OnUpdate() {
    // Comes before the early return and runs on every update, so a pause button that becomes
    // active later is hidden too.
    HidePauseButton();
    ReplaySystem* r = ReplaySystem::Find();
    Text* t = TextTime.Get();
    if (!r || !t || !r->Current()) return;
    float seconds = r->SecondsPlayed();
    char clock[24];
    int whole = static_cast<int>(seconds);
    // 75.8 seconds are cut to 75 and shown as " 01:15", with "  II" added while paused. Minutes
    // are not carried into hours: 3600 seconds give " 60:00".
    std::snprintf(clock, sizeof clock, " %02d:%02d%s", whole / 60, whole % 60, r->Paused() ? "  II" : "");
    std::string text = AppConfig::Texts()->Replays.Replay + clock;
    // The text changes about once a second, so the label is left alone on the updates between.
    if (text != t->GetText()) t->SetText(std::move(text));
}

void ReplayViewerBar::HidePauseButton() {
    // The match's own pause would stop nothing here: the bar pauses the replay.
    auto* c = Engine::FindObjectOfType<UI::Game::GameSceneController>();
    auto* panel =
        c ? dynamic_cast<UI::Game::PopUps::LocalTopPanelPopupController*>(c->TopPanel.Get()) : nullptr;
    if (Button* b = panel ? panel->_pauseBtn.Get() : nullptr; b && b->GetGameObject().ActiveSelf())
        b->GetGameObject().SetActive(false);
}

void ReplayViewerBar::OnReleaseResources() {
    Ref<Button>* buttons[] = {&BtnPause, &BtnSpeed, &BtnNext, &BtnLeave};
    // A handler id of 0 means OnStart found no button to listen to, so there is nothing to remove.
    for (int i = 0; i < 4; ++i)
        if (Button* b = buttons[i]->Get(); b && _handlers[i]) b->OnClick.RemoveListener(_handlers[i]);
    QxComponent::OnReleaseResources();
}

} // namespace Zolt::Replay
