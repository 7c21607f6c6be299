#include "game/GameScenes.h"

#include "app/AppRegistration.h"
#include "screens/ScreenScenes.h"
#include "ui/FrameworkTemplates.h"

namespace Zolt {

void RegisterGameScenes() {
    Quarnix::UI::RegisterFrameworkTemplates();
    RegisterApplication();
    UI::RegisterScreens();
}

} // namespace Zolt
