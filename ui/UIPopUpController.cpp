/*
 * Dresses a pop-up when it wakes with a glass pane and a close button handler, and takes it down
 * through Close. Canvas cameras are set on every enable from the shared pop-up camera.
 */
#include "ui/UIPopUpController.h"

#include "ui/EngineSeams.h"
#include "ui/TemplateFactory.h"
#include "ui/UIManager.h"
#include "ui/UIPopUpGlass.h"

namespace Quarnix::UI {

void UIPopUpController::Close() {
    BeforePopUpClose();
    UIManager::ClosePopUp(*this);
    // Raised last, so listeners find the pop-up already gone from UIManager's list.
    _closed.Invoke(*this);
}

void UIPopUpController::SetSortingOrder(int value) {
    EngineSeams::OffsetCanvasSortingOrders(GetGameObject(), value, UIManager::StartingSortingOrder);
}

void UIPopUpController::OnInitialize() {
    UIController::OnInitialize();
    AddGlass();
    EngineSeams::ListenClick(CloseButton(), _closeHandler, [this] { Close(); });
}

void UIPopUpController::OnReleaseResources() {
    UIController::OnReleaseResources();
    EngineSeams::RemoveClickListeners(CloseButton());
}

void UIPopUpController::OnEnable() {
    EngineSeams::SetCanvasCameras(GetGameObject(), UIManager::Instance().PopUpCamera.Get());
}

Engine::GameObject* UIPopUpController::CloseButton() {
    return GetGameObject().FindPath("BtnClose");
}

void UIPopUpController::AddGlass() {
    // Without a glass template the pop-up still opens and Glass() stays null.
    auto* glass = TemplateFactory::CreateInstance<UIPopUpGlass>();
    if (!glass) return;
    Engine::GameObject* host = EngineSeams::FirstRaycasterObject(GetGameObject());
    if (!host) host = &GetGameObject();
    glass->GetGameObject().SetParent(host, false);
    // As the first child, the pane comes before the pop-up's own content.
    EngineSeams::MoveToFirstChild(glass->GetGameObject());
    _glass = glass;
}

} // namespace Quarnix::UI
