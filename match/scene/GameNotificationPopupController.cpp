#include "match/scene/GameNotificationPopupController.h"

#include "app/AppConfig.h"
#include "app/GameConfig.h"
#include "app/TextsConfig.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>
#include <any>

namespace Zolt::UI::Game::PopUps {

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
    if (shown) {
        shown->GetGameObject().SetActive(true);
        _shown = shown;
        _fullSize = shown->FontSize;
        shown->FontSize = _fullSize * 0.55f;
    }
    ScheduleUpdate(AppConfig::Game()->ShowNotificationSec, false);
}

void GameNotificationPopupController::Update() {
    UIPopUpController::Update();
    Engine::Text* shown = _shown.Get();
    if (!shown || _age >= 0.3f) return;
    // The word punches in: it overshoots a little and settles at full size.
    _age += Engine::Time::DeltaTime();
    float t = std::clamp(_age / 0.3f, 0.0f, 1.0f);
    float k = t < 0.7f ? 0.55f + 0.6f * (t / 0.7f) : 1.15f - 0.15f * ((t - 0.7f) / 0.3f);
    shown->FontSize = _fullSize * k;
}

void GameNotificationPopupController::OnScheduledUpdate() {
    if (Engine::Text* shown = _shown.Get()) shown->FontSize = _fullSize;
    Close();
}

void GamePausePopupController::OnStart(const Quarnix::Core::Args& args) {
    UIPopUpController::OnStart(args);
    if (auto* b = _continueBtn.Get())
        _continueHandler = b->OnClick.AddListener([this] {
            OnContinueClick.Invoke();
            Close();
        });
    if (auto* b = _backBtn.Get())
        _backHandler = b->OnClick.AddListener([this] {
            OnBackClick.Invoke();
            Close();
        });
}

void GamePausePopupController::OnReleaseResources() {
    if (auto* b = _continueBtn.Get()) b->OnClick.RemoveListener(_continueHandler);
    if (auto* b = _backBtn.Get()) b->OnClick.RemoveListener(_backHandler);
    UIPopUpController::OnReleaseResources();
}

} // namespace Zolt::UI::Game::PopUps
