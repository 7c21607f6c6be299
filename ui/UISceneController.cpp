/*
 * Blocks input by switching off the event system remembered at initialisation, and makes the
 * shared pop-up camera when there is none.
 */
#include "ui/UISceneController.h"

#include "ui/EngineSeams.h"
#include "ui/PopUpCamera.h"
#include "ui/TemplateFactory.h"
#include "ui/UIManager.h"

namespace Quarnix::UI {

void UISceneController::OnInitialize() {
    UIController::OnInitialize();
    _eventSystem = EngineSeams::CurrentEventSystem();
    UIManager& manager = UIManager::Instance();
    // UIManager::Reset clears this reference, so the next scene controller to initialise makes a
    // new camera.
    if (!manager.PopUpCamera) {
        if (auto* camera = TemplateFactory::CreateInstance<PopUpCamera>())
            manager.PopUpCamera = EngineSeams::CameraIn(camera->GetGameObject());
    }
}

void UISceneController::Update() {
    ScheduledUpdateStep();
    OnUpdate();
}

void UISceneController::ShowBlocker() {
    if (_eventSystem) EngineSeams::SetEventSystemEnabled(_eventSystem.Get(), false);
}

void UISceneController::HideBlocker() {
    if (_eventSystem) EngineSeams::SetEventSystemEnabled(_eventSystem.Get(), true);
}

bool UISceneController::IsShowedBlocker() const {
    // With no event system it answers false, even after ShowBlocker.
    return _eventSystem && !EngineSeams::IsEventSystemEnabled(_eventSystem.Get());
}

} // namespace Quarnix::UI
