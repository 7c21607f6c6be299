#pragma once

#include "ui/UIPopUpController.h"

#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"

#include <string>

namespace Zolt::UI::PopUps {

/// One message and an OK button that closes it. Opened with exactly one OpenArgs; with any other
/// argument list it closes itself at once.
class NotificationPopupController : public Quarnix::UI::UIPopUpController {
public:
    struct OpenArgs {
        explicit OpenArgs(std::string message) : Message(std::move(message)) {}
        std::string Message;
    };

    /// The OK button; it is the template's close button ("BtnClose").
    Engine::Ref<Engine::Button> _confirmBtn;
    Engine::Ref<Engine::Text> _notificationText;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::UI::PopUps
