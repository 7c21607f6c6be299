/*
 * Shows the loading text and pulses the dots beside it. OnStart() settles the text once, while
 * Update() works out each dot's opacity from the clock alone, so no animation state is kept.
 */
#include "look/LoadingPopupController.h"

#include "app/AppConfig.h"

#include "engine/Time.h"

#include <cmath>
#include <string>

namespace Zolt::UI::PopUps {

void LoadingPopupController::OnStart(const Quarnix::Core::Args& args) {
    UIPopUpController::OnStart(args);
    std::string text = AppConfig::Texts()->GameMessage.Loading;
    // Only a single argument holding a std::string replaces the default; any other type makes
    // any_cast give null.
    if (args.size() == 1)
        if (const auto* given = std::any_cast<std::string>(&args[0])) text = *given;
    if (_loadingText) _loadingText->SetText(text);
}

void LoadingPopupController::Update() {
    UIPopUpController::Update();
    // One dot after another brightens, in real time (a load may run with the game paused).
    float t = Engine::Time::UnscaledTime() * 2.5f;
    for (size_t i = 0; i < _dots.size(); ++i) {
        if (!_dots[i]) continue;
        // Each dot trails the one before by 0.6 / 2.5 = 0.24 seconds, and its alpha swings between
        // 0.3 and 1.
        float phase = t - static_cast<float>(i) * 0.6f;
        float glow = 0.5f + 0.5f * std::sin(phase);
        Engine::Color c = _dots[i]->GetColor();
        c.a = 0.3f + 0.7f * glow;
        _dots[i]->SetColor(c);
    }
}

} // namespace Zolt::UI::PopUps
