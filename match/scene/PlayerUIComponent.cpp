/*
 * Fills one player's block on the top panel and redraws its turn bar each frame from the model.
 * The model supplies the player's details and remaining time, while goals and team are pushed in
 * by calls from outside.
 */
#include "match/scene/PlayerUIComponent.h"

#include "app/AppStyleController.h"
#include "app/MonoLogChannel.h"
#include "app/TeamNames.h"
#include "core/MonoLog.h"
#include "engine/Time.h"
#include "look/Theme.h"

#include <algorithm>

namespace Zolt::UI::Game::Components {

void PlayerUIComponent::UpdateGoalText(const std::string& value) {
    if (Engine::Text* t = _goalCounter.Get())
        t->SetText(value);
    else
        Quarnix::Core::MonoLog::Log(Zolt::MonoLogChannel::UI, "TEXT NULL, PlayerUIComponent!!!!!!!!");
}

void PlayerUIComponent::SetTeam(const std::string& teamName) {
    if (Engine::Image* e = _emblem.Get())
        e->SetTexture(AppStyleController::Instance()->GetTeamTovo(teamName));
    if (Engine::Text* n = _teamName.Get()) n->SetText(Services::TeamNames::Display(teamName));
}

void PlayerUIComponent::OnApplyModel(std::shared_ptr<Models::PlayerModel> model) {
    if (PlayerInfoComponent* info = _userInfo.Get()) info->Init(model ? model->Info : nullptr);
}

void PlayerUIComponent::OnModelChanged(std::shared_ptr<Models::PlayerModel> model) {
    // The details are set up again only when the model points to another player info, not at each
    // change of the model.
    if (PlayerInfoComponent* info = _userInfo.Get())
        if (!model || info->Model() != model->Info) info->Init(model ? model->Info : nullptr);
}

std::optional<float> PlayerUIComponent::TurnSecondsLeft() const {
    if (!_model || !_model->IsTurn) return std::nullopt;
    // Despite its name the percentage is a fraction: 0.2 of a 15-second turn gives 3 seconds. An
    // overrun turn gives 0, not a negative time.
    return std::max(0.0f, _model->TimeLeftPercents()) * _model->TurnTime;
}

void PlayerUIComponent::LateUpdate() {
    // A stopped timer leaves the bar at its last value and colour.
    if (!_isTimerRun) return;
    Engine::Slider* bar = _turnTimer.Get();
    if (!bar) return;
    // Outside this player's turn the bar stands full.
    float value = 1;
    if (_model && _model->IsTurn) value = std::clamp(_model->TimeLeftPercents(), 0.0f, 1.0f);
    // Set without notifying, so that drawing the time does not look like a change made by the
    // user.
    bar->SetValueWithoutNotify(value);
    if (Engine::Image* fill = _turnFill.Get()) {
        std::optional<float> left = TurnSecondsLeft();
        // The brightness then swings between 0.6 and 1.0.
        bool hurry = left && *left <= HurrySeconds;
        // In its last seconds the bar is red and beats twice a second.
        float beat = hurry ? 0.8f + 0.2f * std::cos(Engine::Time::GetTime() * 4 * 3.14159265f) : 1;
        Engine::Color c = hurry ? Zolt::UI::Theme::Loss : Zolt::UI::Theme::Accent;
        fill->SetColor({c.r * beat, c.g * beat, c.b * beat, 1});
    }
}

} // namespace Zolt::UI::Game::Components
