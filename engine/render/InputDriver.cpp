/*
 * Builds SDL events by hand so that code can act as the user. Pointer, key, text, window, quit and
 * message box events go straight into the current Display through Send. Finger and controller
 * events go through Push onto SDL's own queue and are seen once that queue is polled. Both routes
 * throw std::logic_error when their receiver isn't there. Points may be given in screen or
 * reference units and are brought to the screen first.
 */
#include "engine/render/InputDriver.h"

#include "engine/render/Display.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Engine {

namespace {
Display& Target() {
    Display* d = Display::Current();
    if (!d) throw std::logic_error("InputDriver needs a display in the world");
    return *d;
}

void Send(const SDL_Event& e) {
    Target().Inject(e);
}

// Screen point (origin lower left) to SDL window coordinates.
std::pair<int, int> ToSdl(Vector2 screen) {
    // SDL counts y from the top: in a display 600 high, y = 100 from below becomes 500.
    return {static_cast<int>(std::lround(screen.x)),
            Target().Height() - static_cast<int>(std::lround(screen.y))};
}

void Button(Uint32 type, Vector2 point, PointSpace space) {
    auto [x, y] = ToSdl(InputDriver::ToScreen(point, space));
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Send(e);
}

void KeyEvent(Uint32 type, int keycode) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = keycode;
    // Both codes are filled in because readers differ: Input asks by key code, while ImGuiLayer
    // without a window indexes its keys by scancode.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
    Send(e);
}
} // namespace

Vector2 InputDriver::ToScreen(Vector2 point, PointSpace space) {
    return space == PointSpace::Screen ? point : Screen::ReferenceToScreen(point);
}

void InputDriver::PointerMove(Vector2 point, PointSpace space) {
    auto [x, y] = ToSdl(ToScreen(point, space));
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Send(e);
}

void InputDriver::PointerDown(Vector2 point, PointSpace space) {
    // The motion goes first, so the pointer is already at the point when the press arrives.
    PointerMove(point, space);
    Button(SDL_MOUSEBUTTONDOWN, point, space);
}

void InputDriver::PointerUp(Vector2 point, PointSpace space) {
    PointerMove(point, space);
    Button(SDL_MOUSEBUTTONUP, point, space);
}

void InputDriver::Click(Vector2 point, PointSpace space) {
    PointerDown(point, space);
    // PointerDown has already moved the pointer, so only the release is missing. Press and release
    // can land in the same frame.
    Button(SDL_MOUSEBUTTONUP, point, space);
}

void InputDriver::Scroll(float dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The whole-number field rounds and the precise one doesn't: 0.4 gives y = 0 and preciseY =
    // 0.4, so a reader of y alone, such as ImGuiLayer, sees no scroll.
    e.wheel.y = static_cast<Sint32>(std::lround(dy));
    e.wheel.preciseY = dy;
    Send(e);
}

void InputDriver::KeyDown(int keycode) {
    KeyEvent(SDL_KEYDOWN, keycode);
}
void InputDriver::KeyUp(int keycode) {
    KeyEvent(SDL_KEYUP, keycode);
}
void InputDriver::Key(int keycode) {
    KeyDown(keycode);
    KeyUp(keycode);
}

void InputDriver::TypeText(const std::string& utf8) {
    // SDL text events carry at most 31 bytes; split on character boundaries.
    size_t i = 0;
    while (i < utf8.size()) {
        // Bytes taken for this event. A character has at most 4, so the first one always fits and
        // each round makes progress.
        size_t n = 0;
        while (i + n < utf8.size()) {
            size_t len = 1;
            unsigned char c = static_cast<unsigned char>(utf8[i + n]);
            // The lead byte tells the character's length; a stray continuation byte counts as one.
            if (c >= 0xf0)
                len = 4;
            else if (c >= 0xe0)
                len = 3;
            else if (c >= 0xc0)
                len = 2;
            // After 30 bytes a two-byte letter would make 32, so it waits and opens the next
            // event.
            if (n + len > SDL_TEXTINPUTEVENT_TEXT_SIZE - 1) break;
            n += len;
        }
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // A character cut off at the end of the string can push n past it; the min keeps the copy
        // inside, and the loop then ends.
        std::memcpy(e.text.text, utf8.data() + i, std::min(n, utf8.size() - i));
        Send(e);
        i += n;
    }
}

void InputDriver::WindowEvent(int event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(event);
    Send(e);
}

void InputDriver::Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Send(e);
}

void InputDriver::Push(const SDL_Event& event) {
    SDL_Event copy = event;
    // SDL_PushEvent takes a pointer to a mutable event, hence the copy. It returns 1 only when the
    // event was queued; 0 means a filter dropped it, which throws here too. The queue must be
    // running, for instance through GameControllers::Enable.
    if (!SDL_WasInit(SDL_INIT_EVENTS) || SDL_PushEvent(&copy) != 1)
        throw std::logic_error(std::string("SDL's event queue does not take the event: ") + SDL_GetError());
}

namespace {
void FingerEvent(Uint32 type, long long finger, Vector2 point, PointSpace space) {
    Vector2 screen = InputDriver::ToScreen(point, space);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    // Finger positions are fractions of the display with y from the top: y = 150 of 600 from below
    // becomes 0.75.
    e.tfinger.x = screen.x / static_cast<float>(Target().Width());
    e.tfinger.y = 1 - screen.y / static_cast<float>(Target().Height());
    e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
    InputDriver::Push(e);
}
} // namespace

void InputDriver::FingerDown(long long finger, Vector2 point, PointSpace space) {
    FingerEvent(SDL_FINGERDOWN, finger, point, space);
}
void InputDriver::FingerMove(long long finger, Vector2 point, PointSpace space) {
    FingerEvent(SDL_FINGERMOTION, finger, point, space);
}
void InputDriver::FingerUp(long long finger, Vector2 point, PointSpace space) {
    FingerEvent(SDL_FINGERUP, finger, point, space);
}

void InputDriver::ControllerAxis(int which, int axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = static_cast<Uint8>(axis);
    // The inverse of the division in GameControllers::HandleEvent: 0.5 is sent as 16384 and reads
    // back as about 0.50002. The clamp keeps the product within Sint16.
    e.caxis.value = static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767));
    Push(e);
}

void InputDriver::ControllerButton(int which, int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = which;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
}

void InputDriver::ControllerPress(int which, int button) {
    // When both events are handled in one frame, GameControllers::ButtonDown reports the press
    // although ButtonHeld is already false.
    ControllerButton(which, button, true);
    ControllerButton(which, button, false);
}

unsigned InputDriver::MessageBoxButtonEvent() {
    // Registered once, at the first call; registering again would give another number, and sender
    // and receiver would no longer agree on the type.
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

void InputDriver::PressMessageBoxButton(int index) {
    SDL_Event e{};
    e.type = MessageBoxButtonEvent();
    // The button's index travels in the user code; a receiver knows the event by comparing its
    // type with MessageBoxButtonEvent.
    e.user.code = index;
    Send(e);
}

} // namespace Engine
