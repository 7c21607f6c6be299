#pragma once

#include "ui/UIPopUpController.h"

#include "engine/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

#include <vector>

namespace Zolt::UI::PopUps {

/// Covers the screen while a scene loads or an operation runs. Its one argument, when given, is
/// the text to show; otherwise it shows the loaded "Loading" text.
class LoadingPopupController : public Quarnix::UI::UIPopUpController {
public:
    Engine::Ref<Engine::Text> _loadingText;
    /// The dots that pulse beside the text (optional).
    std::vector<Engine::Ref<Engine::Image>> _dots;

    void ClosePopUp() { Close(); }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void Update() override;
};

} // namespace Zolt::UI::PopUps
