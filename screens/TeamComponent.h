#pragma once

#include "app/CircleComponentWithModel.h"
#include "app/Team.h"

#include "engine/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Slider.h"
#include "engine/render/Text.h"

#include <memory>
#include <string>

namespace Zolt::UI::Configuration::Components {

/// Cycles through the teams: the current team's emblem and its power and time ratings.
class TeamComponent : public Zolt::UI::Components::CircleComponentWithModel<Domain::Team> {
public:
    Engine::Ref<Engine::Image> _icon;
    /// The team's name under its emblem (optional).
    Engine::Ref<Engine::Text> _name;
    Engine::Ref<Engine::Text> _textPower;
    Engine::Ref<Engine::Text> _textTime;
    Engine::Ref<Engine::Slider> _sliderPower;
    Engine::Ref<Engine::Slider> _sliderTime;

    /// The current team.
    std::shared_ptr<Domain::Team> Team;

protected:
    void OnStart() override;
    void OnModelChanged(std::shared_ptr<Domain::Team> model) override;
};

} // namespace Zolt::UI::Configuration::Components
