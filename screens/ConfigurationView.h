#pragma once

#include "core/QxComponent.h"
#include "screens/DurationComponent.h"
#include "screens/SearchRemoteOpponentComponent.h"
#include "screens/TeamSelectComponent.h"

#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

namespace Zolt::UI::Configuration {

/// The configuration scene's widgets, set when the scene is built.
class ConfigurationView : public Quarnix::UI::QxComponent {
public:
    Engine::Ref<Components::TeamSelectComponent> Player1;
    Engine::Ref<Components::TeamSelectComponent> Player2;
    Engine::Ref<Components::DurationComponent> Duration;
    Engine::Ref<Engine::Button> Back;
    Engine::Ref<Engine::Button> Start;
    /// PLAY A FRIEND, beside an online match's start (hidden in the other modes).
    Engine::Ref<Engine::Button> Friend;
    Engine::Ref<Engine::Text> ConfigurationText;
    Engine::Ref<Engine::Image> VSImage;
    Engine::Ref<Components::SearchRemoteOpponentComponent> Search;

    /// Where the first side stands beside the second, and alone (reference layout x).
    float Player1SideX = 0;
    float Player1AloneX = 0;

protected:
    /// The first side moves to the middle while nothing stands beside it.
    void OnUpdate() override;
};

} // namespace Zolt::UI::Configuration
