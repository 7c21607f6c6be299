#pragma once

#include "app/PlayerInfo.h"
#include "core/QxComponent.h"
#include "engine/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

#include <memory>

namespace Zolt::UI::Components {

/// A player's picture and name, bound to a `PlayerInfo`. Without a model both are hidden. The
/// picture slot may be absent; until remote pictures exist it shows the picture it was given.
class PlayerInfoComponent : public Quarnix::UI::QxComponentWithModel<Domain::PlayerInfo> {
public:
    Engine::Ref<Engine::Image> _avatar;
    Engine::Ref<Engine::Text> _name;

    /// Shows `model` at once (or hides the picture and the name without one) and follows it.
    void Init(std::shared_ptr<Domain::PlayerInfo> model);

protected:
    void OnApplyModel(std::shared_ptr<Domain::PlayerInfo> model) override { Show(model.get()); }
    void OnModelChanged(std::shared_ptr<Domain::PlayerInfo> model) override { Show(model.get()); }

private:
    void Show(const Domain::PlayerInfo* model);
};

} // namespace Zolt::UI::Components
