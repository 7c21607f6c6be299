#pragma once

#include "core/Event.h"
#include "screens/SettingView.h"
#include "ui/UIProjectController.h"

namespace Zolt::UI::Setting {

/// Music and sound-effect switches, the language and log-out.
class SettingSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Setting";

    Engine::Ref<SettingView> View;
    /// Raised by the back key; the active state subscribes to it.
    Quarnix::Core::Event<> BackClick;

    void OnBackClick() override {
        if (!BackClick.Empty()) BackClick.Invoke();
    }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::UI::Setting
