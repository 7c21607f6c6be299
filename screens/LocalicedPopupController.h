#pragma once

#include "ui/UIPopUpController.h"

namespace Zolt::UI::PopUps {

/// The language pop-up offered at the first start. Until the language selector exists it keeps
/// the stored language (English) and closes itself on its first frame.
class LocalicedPopupController : public Quarnix::UI::UIPopUpController {
protected:
    void OnStart(const Quarnix::Core::Args&) override { _closeNextFrame = true; }
    void Update() override {
        UIPopUpController::Update();
        if (_closeNextFrame) {
            _closeNextFrame = false;
            Close();
        }
    }

private:
    bool _closeNextFrame = false;
};

} // namespace Zolt::UI::PopUps
