/*
 * Adds two things to a scene controller: an optional hook run after the base initialisation, and a
 * back key check on each update.
 */
#include "ui/UIProjectController.h"

#include "ui/EngineSeams.h"

namespace Zolt::UI {

void UIProjectController::OnInitialize() {
    Quarnix::UI::UISceneController::OnInitialize();
    if (InitializeHook) InitializeHook(*this);
}

void UIProjectController::OnUpdate() {
    Quarnix::UI::UISceneController::OnUpdate();
    if (Quarnix::UI::EngineSeams::BackKeyDown()) OnBackClick();
}

} // namespace Zolt::UI
