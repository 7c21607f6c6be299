/*
 * Shows a player's name and picture, or hides both without a model; the first binding and the
 * later model callbacks all draw through Show.
 */
#include "look/PlayerInfoComponent.h"

#include "engine/GameObject.h"

namespace Zolt::UI::Components {

void PlayerInfoComponent::Init(std::shared_ptr<Domain::PlayerInfo> model) {
    // Must come before the move below, which leaves `model` empty.
    Show(model.get());
    SetModel(std::move(model));
}

void PlayerInfoComponent::Show(const Domain::PlayerInfo* model) {
    if (auto* avatar = _avatar.Get()) {
        avatar->GetGameObject().SetActive(model != nullptr);
        if (model) avatar->LoadPicture(model->AvatarUrl, PictureSize);
    }
    if (Engine::Text* name = _name.Get()) {
        name->GetGameObject().SetActive(model != nullptr);
        if (model) name->SetText(model->Name);
    }
}

} // namespace Zolt::UI::Components
