/*
 * Finishes the trigger at once if the application is ready, otherwise from a Ready handler.
 */
#include "app/WaitForAppReadyTrigger.h"

#include "app/AppController.h"

namespace Zolt::Triggers {

void WaitForAppReadyTriggerAttribute::OnControllerStart(Quarnix::UI::UIController&) {
    AppController* app = AppController::Instance();
    if (app->IsReady()) {
        FinishTrigger();
        return;
    }
    _readyHandler = app->Ready.Add([this] {
        AppController* current = AppController::Instance();
        if (!current->IsReady()) return;
        // Removed before finishing, so a later Ready signal cannot finish the trigger again.
        current->Ready.Remove(_readyHandler);
        FinishTrigger();
    });
}

} // namespace Zolt::Triggers
