/*
 * Fills the team picker's widgets: fixed captions once at start, then emblem, name and ratings
 * each time the model changes.
 */
#include "screens/TeamComponent.h"

#include "app/AppConfig.h"
#include "app/AppStyleController.h"
#include "app/TeamNames.h"

namespace Zolt::UI::Configuration::Components {

void TeamComponent::OnStart() {
    const auto& texts = AppConfig::Texts()->ConfigurationScene;
    if (_textPower) _textPower->SetText(texts.Power);
    if (_textTime) _textTime->SetText(texts.Time);
    CircleComponentWithModel::OnStart();
}

// Team is assigned before the null check, so a null model clears it while the widgets keep showing
// the previous team.
void TeamComponent::OnModelChanged(std::shared_ptr<Domain::Team> model) {
    Team = model;
    if (!model) return;
    if (_icon) _icon->SetTexture(AppStyleController::Instance()->GetTeamTovo(model->Name));
    if (_name) _name->SetText(Services::TeamNames::Display(model->Name));
    const auto& config = *AppConfig::Game();
    // The rating becomes a share of the configured maximum, 3 of 4 giving 0.75; the casts keep the
    // fraction. Slider listeners are not called.
    if (_sliderPower)
        _sliderPower->SetValueWithoutNotify(static_cast<float>(model->Power) /
                                            static_cast<float>(config.MaxTeamPower));
    if (_sliderTime)
        _sliderTime->SetValueWithoutNotify(static_cast<float>(model->Time) /
                                           static_cast<float>(config.MaxTeamTime));
}

} // namespace Zolt::UI::Configuration::Components
