#pragma once

namespace Zolt::UI {

/// Registers the screens' scenes ("Splash", "Menu", "Config", "Setting"), their pop-up templates and
/// the routes between them.
void RegisterScreens();

} // namespace Zolt::UI
