#pragma once

#include "core/Event.h"
#include "ui/UIController.h"

#include <any>
#include <string>

namespace Quarnix::UI {

class UIPopUpGlass;

/// A controller shown above the scene, over a glass that catches touches outside it.
class UIPopUpController : public UIController {
public:
    void Close();
    Core::Event<UIPopUpController&>& Closed() { return _closed; }
    /// The value the pop-up produced; an empty text unless a pop-up says otherwise.
    virtual std::any Result() const { return std::string(); }
    void SetSortingOrder(int value);
    UIPopUpGlass* Glass() const { return _glass.Get(); }

protected:
    void OnInitialize() override;
    void OnReleaseResources() override;
    void OnEnable() final;
    virtual void BeforePopUpClose() {}
    void AddGlass();
    /// The close button of the template, when it has one (an object named "BtnClose").
    virtual Engine::GameObject* CloseButton();

private:
    Core::Event<UIPopUpController&> _closed;
    Engine::Ref<UIPopUpGlass> _glass;
    Core::HandlerId _closeHandler = 0;
};

} // namespace Quarnix::UI
