#pragma once

#include "engine/Math.h"

#include <string>

namespace Engine {

enum class PointSpace {
    Reference, // the 1280 × 720 layout, origin lower left
    Screen     // pixels, origin lower left
};

/// Feeds pointer and key events to the current display as if the platform had sent them, for
/// tests and scripted runs. Events are delivered in the next frame's input phase, in order.
class InputDriver {
public:
    static void PointerMove(Vector2 point, PointSpace space = PointSpace::Reference);
    /// Moves to the point, then presses the left button there.
    static void PointerDown(Vector2 point, PointSpace space = PointSpace::Reference);
    static void PointerUp(Vector2 point, PointSpace space = PointSpace::Reference);
    /// Down then up at the same point (one frame).
    static void Click(Vector2 point, PointSpace space = PointSpace::Reference);
    static void Scroll(float dy);
    static void KeyDown(int keycode);
    static void KeyUp(int keycode);
    /// Down then up.
    static void Key(int keycode);
    static void TypeText(const std::string& utf8);
    /// The platform asks to quit (window closed).
    static void Quit();
    /// A window event (SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, ...).
    static void WindowEvent(int event);
    /// Presses the button at `index` (0 the first) of the message box on show: a headless run
    /// shows none, and its message boxes wait for this answer.
    static void PressMessageBoxButton(int index);
    /// The event type of such a press (an SDL user event whose `user.code` is the index).
    static unsigned MessageBoxButtonEvent();
    static Vector2 ToScreen(Vector2 point, PointSpace space);
};

} // namespace Engine
