#pragma once

#include "engine/Math.h"

#include <functional>

namespace Engine {

/// Static view on the current world's input. Keys are SDL key codes (SDLK_...); buttons are
/// SDL mouse buttons (1 left, 2 middle, 3 right); positions are screen pixels, origin lower left.
class Input {
public:
    static bool GetKeyDown(int keycode);
    static bool GetKey(int keycode);
    static bool GetKeyUp(int keycode);
    static Vector3 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// The back key (Escape) went down in this frame.
    static bool BackPressed();
    /// Called on every back press; returns the id for RemoveBackListener.
    static int AddBackListener(std::function<void()> listener);
    static void RemoveBackListener(int id);
    /// From a back listener: the press is its own, and BackPressed() stays false in this frame.
    static void TakeBackPress();
    /// The pointer is over a widget (not a collider or nothing).
    static bool IsPointerOverWidget();
    /// Fingers on the screen now (the first of them is the pointer).
    static int TouchCount();
    /// Movement of the fingers other than the pointer's in this frame, screen pixels.
    static Vector2 SecondaryTouchDelta();
    /// A game controller's axis (SDL_CONTROLLER_AXIS_...): sticks -1 to 1 with y down, triggers 0 to 1.
    static float GetControllerAxis(int axis);
    /// A game controller's button (SDL_CONTROLLER_BUTTON_...) is held / went down in this frame.
    static bool GetControllerButton(int button);
    static bool GetControllerButtonDown(int button);
};

} // namespace Engine
