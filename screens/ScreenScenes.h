#pragma once

namespace Zolt::UI {

/// Registers the screens' scenes ("Splash", "Menu"), their templates and the routes between them.
void RegisterScreens();

} // namespace Zolt::UI
