#pragma once

#include "core/QxComponent.h"
#include "engine/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Slider.h"
#include "engine/render/Text.h"
#include "match/PlayerModel.h"

#include <string>

namespace Zolt::UI::Game::Components {

/// One player block of the top panel: emblem and name, goals and the turn bar.
class PlayerUIComponent : public Quarnix::UI::QxComponentWithModel<Models::PlayerModel> {
public:
    Engine::Ref<Engine::Text> _userName;
    Engine::Ref<Engine::Image> _emblem;
    Engine::Ref<Engine::Text> _goalCounter;
    Engine::Ref<Engine::Slider> _turnTimer;

    void UpdateGoalText(const std::string& value);
    void StartTimer() { _isTimerRun = true; }
    void StopTimer() { _isTimerRun = false; }
    bool IsTimerRun() const { return _isTimerRun; }
    /// The team's emblem and name in the block.
    void SetTeam(const std::string& teamName);
    /// "tovo_flag_Brazil" → "Brazil".
    static std::string DisplayName(const std::string& teamName);

protected:
    void LateUpdate() override;
    void OnModelChanged(std::shared_ptr<Models::PlayerModel> model) override;

private:
    bool _isTimerRun = true;
};

} // namespace Zolt::UI::Game::Components
