#pragma once

#include "core/QxComponent.h"

#include <functional>

namespace Quarnix::UI {

/// The dark pane behind a pop-up that catches touches outside it.
class UIPopUpGlass : public QxComponent {
public:
    std::function<void(UIPopUpGlass&)> OnClick;
    /// Makes the background fully transparent.
    void SetInvisible();
    /// What a press on the background does.
    void Click();

protected:
    void OnStart() override;
    void OnReleaseResources() override;

private:
    int _clickHandler = 0;
};

} // namespace Quarnix::UI
