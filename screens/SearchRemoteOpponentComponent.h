#pragma once

#include "core/QxComponent.h"
#include "screens/PlayerInfoComponent.h"
#include "screens/SlotsLineComponent.h"

#include "engine/Ref.h"
#include "engine/render/Text.h"

namespace Zolt::UI::Configuration::Components {

/// The panel of the opponent search: its title, the picture reel and the local player.
class SearchRemoteOpponentComponent : public Quarnix::UI::QxComponent {
public:
    Engine::Ref<Engine::Text> _title;
    Engine::Ref<SlotsLineComponent> _slots;
    Engine::Ref<Zolt::UI::Components::PlayerInfoComponent> _localPlayer;
};

} // namespace Zolt::UI::Configuration::Components
