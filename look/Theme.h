#pragma once

#include "engine/Math.h"

namespace Zolt::UI::Theme {

// The game's one palette: deep pitch greens, white lines and a warm accent.
using Engine::Color;
inline constexpr Color PitchDeep = Color::FromRgb(0x0a2e22);
inline constexpr Color PitchDark = Color::FromRgb(0x0f4a33);
inline constexpr Color Pitch = Color::FromRgb(0x1d7a4b);
inline constexpr Color PitchLight = Color::FromRgb(0x2f9a60);
inline constexpr Color Line = Color::FromRgb(0xffffff);
inline constexpr Color Accent = Color::FromRgb(0xf6b426);     // gold: primary buttons
inline constexpr Color AccentDeep = Color::FromRgb(0xe9852a); // orange: pressed accent, highlights
inline constexpr Color TextLight = Color::FromRgb(0xffffff);
inline constexpr Color TextDark = Color::FromRgb(0x12281d);
inline constexpr Color Loss = Color::FromRgb(0xd9463e);
inline constexpr Color Win = Color::FromRgb(0x3cbf6a);

/// Hands the palette to the framework's own drawing (Engine::SystemColors); the program calls it
/// before it makes the display.
void InstallSystemColors();

} // namespace Zolt::UI::Theme
