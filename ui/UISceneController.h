/*
 * Declares a scene-wide controller that can block input and gives derived classes OnUpdate as
 * their frame hook, since Update itself is final.
 */
#pragma once

#include "ui/UIController.h"

#include "engine/Ref.h"

namespace Quarnix::UI {

/// The controller of a whole scene.
class UISceneController : public UIController {
public:
    void ShowBlocker();
    void HideBlocker();
    bool IsShowedBlocker() const;

protected:
    void OnInitialize() override;
    void Update() final;
    virtual void OnUpdate() {}

private:
    Engine::Ref<Engine::GameObject> _eventSystem;
};

} // namespace Quarnix::UI
