/*
 * Fills the team picker's widgets: the captions once at start, and the emblem, name and two rating
 * sliders whenever the current team changes. The team's stored name serves both as the key for its
 * emblem and, through DisplayName, as the source of the text shown.
 */
#include "screens/TeamComponent.h"

#include "app/AppConfig.h"
#include "app/AppStyleController.h"

#include <cctype>

namespace Zolt::UI::Configuration::Components {

void TeamComponent::OnStart() {
    const auto& texts = AppConfig::Texts()->ConfigurationScene;
    if (_textPower) _textPower->SetText(texts.Power);
    if (_textTime) _textTime->SetText(texts.Time);
    CircleComponentWithModel::OnStart();
}

void TeamComponent::OnModelChanged(std::shared_ptr<Domain::Team> model) {
    // Set even for null, in which case the widgets keep the previous team's contents.
    Team = model;
    if (!model) return;
    if (_icon) _icon->SetTexture(AppStyleController::Instance()->GetTeamTovo(model->Name));
    if (_name) _name->SetText(DisplayName(model->Name));
    const auto& config = *AppConfig::Game();
    if (_sliderPower)
        _sliderPower->SetValueWithoutNotify(static_cast<float>(model->Power) /
                                            static_cast<float>(config.MaxTeamPower));
    if (_sliderTime)
        _sliderTime->SetValueWithoutNotify(static_cast<float>(model->Time) /
                                           static_cast<float>(config.MaxTeamTime));
}

std::string TeamComponent::DisplayName(const std::string& name) {
    std::string rest = name;
    auto dropPrefix = [&rest](const std::string& prefix) {
        // A prefix goes only when something is left after it, so the name never becomes empty
        // here.
        if (rest.size() > prefix.size() && rest.compare(0, prefix.size(), prefix) == 0) {
            rest.erase(0, prefix.size());
            return true;
        }
        return false;
    };
    if (dropPrefix("tovo_"))
        for (const char* kind : {"club_", "flag_", "gold_", "icon_", "Icon_"})
            if (dropPrefix(kind)) break;
    std::string out;
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '_') {
            out += ' ';
            continue;
        }
        bool wordStart = i == 0 || rest[i - 1] == '_';
        // A capital starts a new word only after a lower-case letter: "newZealand" becomes "New
        // Zealand", while "FCPorto" stays whole.
        bool camel = i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
                     std::islower(static_cast<unsigned char>(rest[i - 1]));
        if (camel) out += ' ';
        out += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    }
    return out;
}

} // namespace Zolt::UI::Configuration::Components
