#pragma once

#include "core/Event.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"
#include "ui/UIPopUpController.h"

namespace Zolt::UI::PopUps {

/// Asks before the user abandons the cup under way: OK and CANCEL, each of which closes it.
class LiveTournamentPopupController : public Quarnix::UI::UIPopUpController {
public:
    Engine::Ref<Engine::Button> _confirmBtn;
    Engine::Ref<Engine::Button> _cancelBtn;
    Engine::Ref<Engine::Text> _notificationText;
    Quarnix::Core::Event<> OnConfirmClicked;
    Quarnix::Core::Event<> OnCancelClicked;

    void SetActiveConfirmButton(bool value);
    void SetActiveCancelButton(bool value);

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void Clicked(Quarnix::Core::Event<>& raised);

    int _confirmHandler = 0;
    int _cancelHandler = 0;
};

} // namespace Zolt::UI::PopUps
