#pragma once

#include "app/CircleComponentWithModel.h"
#include "app/Duration.h"

#include "engine/Ref.h"
#include "engine/render/Text.h"

#include <memory>

namespace Zolt::UI::Configuration::Components {

/// Cycles through the match lengths ("3 Min").
class DurationComponent : public Zolt::UI::Components::CircleComponentWithModel<Domain::Duration> {
public:
    Engine::Ref<Engine::Text> _textDescription;
    Engine::Ref<Engine::Text> _textDuration;
    /// The current duration.
    std::shared_ptr<Domain::Duration> Duration;

    /// Fixes the duration: hides both arrows and makes the duration at `index` current (the first
    /// one when there is none at `index`).
    void SetDurationByIndex(int index);

protected:
    void OnStart() override;
    void OnModelChanged(std::shared_ptr<Domain::Duration> model) override;
};

} // namespace Zolt::UI::Configuration::Components
