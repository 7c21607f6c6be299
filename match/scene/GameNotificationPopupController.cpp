/*
 * Runs two pop-ups of the match: the banner that shows one word and closes on a timer, and the
 * pause card that waits for a button or key. The banner picks its word, fills in the team row,
 * starts its tweens and then schedules its own closing. The pause card builds its texts and its
 * layout from two flags, which ShowMatchGoesOn sets.
 */
#include "match/scene/GameNotificationPopupController.h"

#include "app/AppConfig.h"
#include "app/AppStyleController.h"
#include "app/GameConfig.h"
#include "app/TeamNames.h"
#include "app/TextsConfig.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Canvas.h"
#include "engine/render/Input.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "look/Look.h"
#include "ui/EngineSeams.h"
#include "utils/TweenExtention.h"

#include <algorithm>
#include <any>

namespace Zolt::UI::Game::PopUps {

using Engine::GameObject;

// Needs exactly one argument, holding an OpenArgs. With another count or another type the pointer
// is null and the pop-up closes at once.
void GameNotificationPopupController::OnStart(const Quarnix::Core::Args& args) {
    UIPopUpController::OnStart(args);
    const OpenArgs* open = args.size() == 1 ? std::any_cast<OpenArgs>(&args[0]) : nullptr;
    if (!open) {
        Close();
        return;
    }
    const auto& texts = *AppConfig::Texts();
    Engine::Text* shown = nullptr;
    switch (open->Type) {
    case ResultType::Goal:
        if ((shown = _goalText.Get())) shown->SetText(texts.GameScene.Goal);
        break;
    case ResultType::Foul:
        if ((shown = _foulText.Get())) shown->SetText(texts.GameScene.Foul);
        break;
    case ResultType::Draw:
        if ((shown = _drawText.Get())) shown->SetText(texts.GameScene.Draw);
        break;
    case ResultType::Penalty:
        if ((shown = _penaltyText.Get())) shown->SetText(texts.MenuScene.PenaltyKicks);
        break;
    default:
        // An unknown kind shows nothing and stays until it is closed.
        return;
    }
    // The font size is read here, before Animate shrinks it, because it is the size the word must
    // come back to.
    if (shown) {
        shown->GetGameObject().SetActive(true);
        _shown = shown;
        _fullSize = shown->FontSize;
    }
    // Must come before Animate, which fades the team row in only if it is already active.
    if (open->Type == ResultType::Goal && !open->Team.empty()) ShowTeam(open->Team);
    Animate();
    ScheduleUpdate(AppConfig::Game()->ShowNotificationSec, false);
}

void GameNotificationPopupController::ShowTeam(const std::string& team) {
    GameObject* row = _teamRow.Get();
    Engine::Text* name = _teamName.Get();
    if (!row || !name) return;
    name->SetText(Services::TeamNames::DisplayUpper(team));
    if (Engine::Image* emblem = _teamEmblem.Get()) {
        // Centres ring, gap and name as one group. With a name 200 wide and a ring of 60, the
        // ring's centre goes to -108 and the name's to 38: the ring covers -138 to -78, the name
        // -62 to 138, with 16 between them.
        emblem->SetTexture(AppStyleController::Instance()->GetTeamTovo(team));
        // The emblem (in its ring) stands just before the name, the pair centred under the word.
        float nameWidth = name->PreferredSize(0).x;
        GameObject* ring = emblem->GetGameObject().Parent();
        auto* ringRect = ring ? ring->GetComponent<Engine::RectTransform>() : nullptr;
        float ringWidth = ringRect ? ringRect->SizeDelta.x : 0;
        constexpr float Gap = 16;
        if (ringRect) ringRect->AnchoredPosition.x = -(nameWidth + Gap) / 2;
        if (auto* nameRect = name->GetGameObject().GetComponent<Engine::RectTransform>())
            nameRect->AnchoredPosition.x = (ringWidth + Gap) / 2;
    }
    row->SetActive(true);
}

// Each part is put in its starting state before its tween begins, so it is not seen at full size
// first. The callbacks hold a Ref and test it on each step, since the object may be gone before
// the tween ends.
void GameNotificationPopupController::Animate() {
    using Quarnix::Utils::EaseType;
    using Quarnix::Utils::TweenExtention;
    if (GameObject* band = _band.Get()) {
        Engine::Ref<GameObject> b = band;
        band->GetTransform().SetLocalScale({1, 0.05f, 1});
        TweenExtention::ValueTo(band, 0.05f, 1, EaseType::EaseOutBack, BandTime, 0, [b](float y) {
            if (GameObject* o = b.Get()) o->GetTransform().SetLocalScale({1, y, 1});
        });
    }
    if (Engine::Text* shown = _shown.Get()) {
        Engine::Ref<Engine::Text> word = shown;
        float full = _fullSize;
        shown->FontSize = full * PunchFrom;
        TweenExtention::ValueTo(&shown->GetGameObject(), PunchFrom, 1, EaseType::EaseOutElastic, PunchTime, 0,
                                [word, full](float k) {
                                    if (Engine::Text* t = word.Get()) t->FontSize = full * k;
                                });
    }
    if (GameObject* row = _teamRow.Get(); row && row->ActiveSelf()) {
        auto* group = row->GetComponent<Engine::CanvasGroup>();
        if (!group) group = row->AddComponent<Engine::CanvasGroup>();
        // Set by hand so that the row stays invisible during TeamDelay as well.
        group->Alpha = 0;
        Engine::Ref<Engine::CanvasGroup> g = group;
        TweenExtention::ValueTo(row, 0, 1, EaseType::EaseOutQuad, 0.3f, TeamDelay, [g](float a) {
            if (Engine::CanvasGroup* c = g.Get()) c->Alpha = a;
        });
    }
}

void GameNotificationPopupController::OnScheduledUpdate() {
    // The word's tween may still be running if the notification time is shorter than PunchTime, so
    // the full size is put back here.
    if (Engine::Text* shown = _shown.Get()) shown->FontSize = _fullSize;
    Close();
}

// Works before or after the pop-up has started: the flags are kept, and OnStart writes the texts
// from them again.
void GamePausePopupController::ShowMatchGoesOn(bool shootout) {
    _matchGoesOn = true;
    _shootout = shootout;
    WriteTexts();
}

bool GamePausePopupController::PauseKeyDown() {
    return Engine::Input::GetKeyDown(SDLK_p) || Quarnix::UI::EngineSeams::BackKeyDown();
}

void GamePausePopupController::WriteTexts() {
    const auto& texts = AppConfig::Texts()->GameScene;
    if (auto* t = _titleText.Get()) t->SetText(_matchGoesOn ? texts.MatchGoesOn : texts.Paused);
    if (auto* t = _noteText.Get()) {
        // The shoot-out line is used only together with _matchGoesOn; the shootout flag alone
        // changes nothing.
        t->SetText(!_matchGoesOn ? "" : _shootout ? texts.ShootoutGoesOn : texts.ClockKeepsRunning);
        t->GetGameObject().SetActive(_matchGoesOn);
    }
    // Without the line the title comes down to the buttons and the panel closes round them.
    const CardLayout& layout = _matchGoesOn ? _noteLayout : _plainLayout;
    // A layout without a width counts as not set, and the panel and the title stay where they were
    // placed.
    if (layout.PanelSize.x <= 0) return;
    if (auto* panel = _cardPanel.Get())
        if (auto* rect = panel->GetComponent<Engine::RectTransform>()) {
            // Layouts are given in reference coordinates from the corner, anchored positions from
            // the middle: {640, 340} becomes {0, -20}, and a title at 452 becomes 92.
            rect->AnchoredPosition =
                layout.PanelCenter -
                Engine::Vector2{Engine::Screen::ReferenceWidth / 2, Engine::Screen::ReferenceHeight / 2};
            rect->SizeDelta = layout.PanelSize;
        }
    if (auto* t = _titleText.Get())
        if (auto* rect = t->GetRectTransform())
            rect->AnchoredPosition.y = layout.TitleY - Engine::Screen::ReferenceHeight / 2;
}

// Shared by the button and the pause keys, so both raise the event before the pop-up closes.
void GamePausePopupController::Continue() {
    OnContinueClick.Invoke();
    Close();
}

void GamePausePopupController::Update() {
    UIPopUpController::Update();
    if (PauseKeyDown()) Continue();
}

void GamePausePopupController::OnStart(const Quarnix::Core::Args& args) {
    UIPopUpController::OnStart(args);
    const auto& texts = AppConfig::Texts()->GameScene;
    WriteTexts();
    Look::SetCaption(_continueBtn.Get(), texts.Continue);
    Look::SetCaption(_backBtn.Get(), texts.Menu);
    if (auto* panel = _panel.Get()) Look::PopIn(*panel);
    if (auto* b = _continueBtn.Get()) _continueHandler = b->OnClick.AddListener([this] { Continue(); });
    if (auto* b = _backBtn.Get())
        _backHandler = b->OnClick.AddListener([this] {
            OnBackClick.Invoke();
            Close();
        });
}

// The listeners capture this, so they are taken off the buttons before the base class releases its
// resources.
void GamePausePopupController::OnReleaseResources() {
    if (auto* b = _continueBtn.Get()) b->OnClick.RemoveListener(_continueHandler);
    if (auto* b = _backBtn.Get()) b->OnClick.RemoveListener(_backHandler);
    UIPopUpController::OnReleaseResources();
}

} // namespace Zolt::UI::Game::PopUps
