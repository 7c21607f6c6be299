#pragma once

#include "engine/Math.h"

namespace Engine {

/// The colours the framework draws its own things in: the immediate-mode windows (prompts, the
/// progress dialog, the debug panel), the combo box, and the clear colour of a camera that sets
/// none. They are neutral greys until the program sets its palette, before the display is made
/// (the immediate-mode style is taken when the display starts).
struct SystemColors {
    Color Background = Color::FromRgb(0x1e1e1e); // behind everything; window backgrounds
    Color Dark = Color::FromRgb(0x2c2c2c);       // title bars, fields, closed lists
    Color Base = Color::FromRgb(0x444444);       // active title bars, list entries
    Color Light = Color::FromRgb(0x5c5c5c);      // hovered entries, outlines
    Color Accent = Color::FromRgb(0xd0d0d0);     // buttons, the current entry, the progress arc
    Color AccentPressed = Color::FromRgb(0xb0b0b0);
    Color Text = Color::FromRgb(0xffffff);

    static const SystemColors& Current();
    static void Set(const SystemColors& colors);
};

} // namespace Engine
