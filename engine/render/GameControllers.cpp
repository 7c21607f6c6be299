/*
 * Turns SDL's controller events into one record of axes and held buttons per device, plus a single
 * set of the buttons pressed since the last BeginFrame. Input events create a record as readily as
 * a plugged-in device does, so state can exist without an open handle. Axis and ButtonHeld scan
 * the records when asked and keep no merged result. BeginFrame has to run before a frame's events
 * are handled, or it wipes that frame's presses.
 */
#include "engine/render/GameControllers.h"

#include "engine/LogStream.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

void GameControllers::Closer::operator()(SDL_GameController* c) const {
    if (c) SDL_GameControllerClose(c);
}

GameControllers::~GameControllers() {
    Close();
}

void GameControllers::Close() {
    _pads.clear(); // closes the handles while the interface still runs
    _down.clear();
    // Pairs with the one successful SDL_InitSubSystem in Enable. SDL counts these calls, so
    // quitting without the flag could stop the interface for another user of it.
    if (_enabled) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    _enabled = false;
}

bool GameControllers::Enable() {
    if (_enabled) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        LogStream::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
        return false;
    }
    _enabled = true;
    return true;
}

void GameControllers::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is the device index here; everything else names the joystick instance.
        const int index = e.cdevice.which;
        if (!_enabled || !SDL_IsGameController(index)) break;
        SDL_GameController* handle = SDL_GameControllerOpen(index);
        if (!handle) {
            LogStream::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
            break;
        }
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
        Pad& pad = _pads[id];
        // Events may already have made a record under this id; a fresh Pad drops its old axes and
        // held buttons.
        pad = Pad{};
        pad.Handle.reset(handle);
        const char* name = SDL_GameControllerName(handle);
        LogStream::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        if (_pads.erase(e.cdevice.which) > 0) LogStream::Info("Game controller disconnected");
        break;
    case SDL_CONTROLLERAXISMOTION:
        // The axis number indexes an array of SDL_CONTROLLER_AXIS_MAX entries. The raw range is
        // lopsided: -32768 / 32767 falls just below -1, hence the clamp.
        if (e.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
            _pads[e.caxis.which].Axes[e.caxis.axis] = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        _pads[e.cbutton.which].Held.insert(e.cbutton.button);
        // Kept apart from Held so that a button pressed and released within one frame still reads
        // as down.
        _down.insert(e.cbutton.button);
        break;
    case SDL_CONTROLLERBUTTONUP: {
        auto pad = _pads.find(e.cbutton.which);
        if (pad != _pads.end()) pad->second.Held.erase(e.cbutton.button);
        break;
    }
    default:
        break;
    }
}

float GameControllers::Axis(SDL_GameControllerAxis axis) const {
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return 0;
    float best = 0;
    // Compares sizes but keeps the sign: pads at 0.5 and -0.8 give -0.8. On a tie the lower
    // instance id wins.
    for (const auto& [id, pad] : _pads)
        if (std::fabs(pad.Axes[axis]) > std::fabs(best)) best = pad.Axes[axis];
    return best;
}

bool GameControllers::ButtonHeld(SDL_GameControllerButton button) const {
    return std::any_of(_pads.begin(), _pads.end(),
                       [button](const auto& p) { return p.second.Held.count(button) > 0; });
}

} // namespace Engine
