#pragma once

#include "net/FriendMatch.h"
#include "ui/UIPopUpController.h"

#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/InputField.h"
#include "engine/render/Text.h"

#include <optional>
#include <string>

namespace Zolt::UI::PopUps {

/// PLAY A FRIEND: CREATE A CODE makes a private room whose code the search then shows; a code
/// typed in the field and JOIN (or Enter) joins the friend's room. A typed text that cannot be a
/// code is refused here, in one line, without asking the server. The back key closes the pop-up;
/// `Choice` holds what was chosen (nothing when it was closed).
class FriendPopupController : public Quarnix::UI::UIPopUpController {
public:
    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::Button> _createBtn;
    Engine::Ref<Engine::InputField> _codeField;
    Engine::Ref<Engine::Button> _joinBtn;
    Engine::Ref<Engine::Text> _errorText;

    const std::optional<Net::FriendMatch>& Choice() const { return _choice; }
    void CreateCode();
    /// Joins by what the field holds, as JOIN does.
    void Join();
    void Cancel();

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void Update() override;
    void OnReleaseResources() override;

private:
    void Choose(Net::FriendMatch choice);

    std::optional<Net::FriendMatch> _choice;
    bool _done = false;
    int _createHandler = 0;
    int _joinHandler = 0;
    int _submitHandler = 0;
};

} // namespace Zolt::UI::PopUps
