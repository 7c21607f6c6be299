#pragma once

#include "engine/Math.h"
#include "engine/render/Sdl.h"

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

    // Touch and game controllers go through SDL's own queue (SDL_PushEvent), as a device's
    // events do; SDL's event queue must run (InputSystem::Controllers().Enable() starts it).
    // They too arrive in the next frame's input phase.
    /// A finger (`finger` its id) goes down, moves to, or leaves the point.
    static void FingerDown(long long finger, Vector2 point, PointSpace space = PointSpace::Reference);
    static void FingerMove(long long finger, Vector2 point, PointSpace space = PointSpace::Reference);
    static void FingerUp(long long finger, Vector2 point, PointSpace space = PointSpace::Reference);
    /// Axis `axis` of controller `which` (joystick instance id) to `value` (-1 to 1, triggers 0 to 1).
    static void ControllerAxis(int which, int axis, float value);
    static void ControllerButton(int which, int button, bool down);
    /// Down then up in the same frame.
    static void ControllerPress(int which, int button);
    /// Any event, through SDL's queue; throws std::logic_error when SDL refuses it.
    static void Push(const SDL_Event& event);
};

} // namespace Engine
