#pragma once

#include "engine/render/Sdl.h"

#include <array>
#include <map>
#include <memory>
#include <set>

namespace Engine {

/// The game controllers of SDL's game-controller interface, as the frame's events tell them.
///
/// State comes from the events alone (axis motion, button down and up), so an event that a test
/// pushes counts as one from a device. A controller plugged in (SDL_CONTROLLERDEVICEADDED) is
/// opened so that SDL reports it; one pulled out (SDL_CONTROLLERDEVICEREMOVED) is closed and its
/// sticks, triggers and held buttons are forgotten at once, so nothing stays pressed.
///
/// Axes read from -1 to 1 (sticks; y grows downwards, as SDL has it) and 0 to 1 (triggers); with
/// several controllers, an axis reads the one deflected furthest, a button counts on any of them.
class GameControllers {
public:
    GameControllers() = default;
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    /// Starts SDL's game-controller interface (controllers already plugged in arrive as added
    /// events). Without it no device reports; pushed events still count. Returns false when SDL
    /// cannot start it.
    bool Enable();
    bool Enabled() const { return _enabled; }

    /// Forgets the last frame's presses.
    void BeginFrame() { _down.clear(); }
    /// Takes one platform event; others are ignored.
    void HandleEvent(const SDL_Event& event);

    float Axis(SDL_GameControllerAxis axis) const;
    bool ButtonHeld(SDL_GameControllerButton button) const;
    bool ButtonDown(SDL_GameControllerButton button) const { return _down.count(button) > 0; }
    /// Controllers known now (opened or heard from, not yet removed).
    int Count() const { return static_cast<int>(_pads.size()); }

private:
    struct Closer {
        void operator()(SDL_GameController* c) const;
    };
    struct Pad {
        std::unique_ptr<SDL_GameController, Closer> Handle;
        std::array<float, SDL_CONTROLLER_AXIS_MAX> Axes{};
        std::set<int> Held;
    };

    void Close();

    /// By joystick instance id.
    std::map<SDL_JoystickID, Pad> _pads;
    std::set<int> _down;
    bool _enabled = false;
};

} // namespace Engine
