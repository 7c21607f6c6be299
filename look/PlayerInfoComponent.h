#pragma once

#include "app/PlayerInfo.h"
#include "backend/RemotePictureComponent.h"
#include "core/QxComponent.h"
#include "engine/Ref.h"
#include "engine/render/Text.h"

#include <memory>

namespace Zolt::UI::Components {

/// A player's picture and name, bound to a `PlayerInfo`. Without a model both are hidden; with one
/// the picture at the player's address is loaded into the picture slot (which may be absent).
class PlayerInfoComponent : public Quarnix::UI::QxComponentWithModel<Domain::PlayerInfo> {
public:
    static constexpr int PictureSize = 256;

    Engine::Ref<Quarnix::Net::PictureLoader::RemotePictureComponent> _avatar;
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
