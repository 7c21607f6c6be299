#pragma once

#include "core/QxComponent.h"
#include "engine/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Slider.h"
#include "engine/render/Text.h"
#include "look/PlayerInfoComponent.h"
#include "match/PlayerModel.h"

#include <optional>
#include <string>

namespace Zolt::UI::Game::Components {

using Zolt::UI::Components::PlayerInfoComponent;

/// One player block of the top panel: the player's name (and picture slot), the team's emblem and
/// name, goals and the turn bar.
class PlayerUIComponent : public Quarnix::UI::QxComponentWithModel<Models::PlayerModel> {
public:
    /// The player of the model: name and picture.
    Engine::Ref<PlayerInfoComponent> _userInfo;
    Engine::Ref<Engine::Text> _teamName;
    Engine::Ref<Engine::Image> _emblem;
    Engine::Ref<Engine::Text> _goalCounter;
    Engine::Ref<Engine::Slider> _turnTimer;
    /// The bar's fill: gold while the turn has time, red in its last seconds.
    Engine::Ref<Engine::Image> _turnFill;

    /// Seconds before the end of a turn at which the bar turns red.
    static constexpr float HurrySeconds = 3;
    /// Seconds the turn has left while it is this player's turn; none otherwise.
    std::optional<float> TurnSecondsLeft() const;

    void UpdateGoalText(const std::string& value);
    void StartTimer() { _isTimerRun = true; }
    void StopTimer() { _isTimerRun = false; }
    bool IsTimerRun() const { return _isTimerRun; }
    /// The team's emblem and name in the block.
    void SetTeam(const std::string& teamName);

protected:
    void LateUpdate() override;
    void OnApplyModel(std::shared_ptr<Models::PlayerModel> model) override;
    void OnModelChanged(std::shared_ptr<Models::PlayerModel> model) override;

private:
    bool _isTimerRun = true;
};

} // namespace Zolt::UI::Game::Components
