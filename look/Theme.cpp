/*
 * Copies part of the palette into the framework's colour roles and installs the filled set with a
 * single call at the end.
 */
#include "look/Theme.h"

#include "engine/render/SystemColors.h"

namespace Zolt::UI::Theme {

void InstallSystemColors() {
    Engine::SystemColors colors;
    colors.Background = PitchDeep;
    colors.Dark = PitchDark;
    colors.Base = Pitch;
    colors.Light = PitchLight;
    colors.Accent = Accent;
    colors.AccentPressed = AccentDeep;
    colors.Text = TextLight;
    Engine::SystemColors::Set(colors);
}

} // namespace Zolt::UI::Theme
