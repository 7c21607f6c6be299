/*
 * Turns the display's events for one frame into key and button sets and into handler calls on game
 * objects. OnInput clears the per-frame state, runs each event through HandleEvent, then calls the
 * frame input listeners. Mouse and first finger share one path: Move updates the position, the
 * hovered object and any drag, Press picks the objects for press, selection and drag, and Release
 * ends them. These steps share _data, and Press and Release rely on a Move having set the hovered
 * object. Keys and text go to the selected object.
 */
#include "engine/render/InputSystem.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Display.h"
#include "engine/render/EventDispatch.h"
#include "engine/render/EventInterfaces.h"
#include "engine/render/EventSystem.h"
#include "engine/render/UIRaycaster.h"

#include <algorithm>

namespace Engine {

InputSystem* InputSystem::Current() {
    World* world = World::TryCurrent();
    return world ? world->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::OnInput() {
    // Down and up sets last one frame; the held sets are left alone, since only a matching up
    // event removes an entry from them.
    _keysDown.clear();
    _keysUp.clear();
    _buttonsDown.clear();
    _buttonsUp.clear();
    _backPressed = false;
    _secondaryDelta = {};
    _controllers.BeginFrame();
    Display* display = Display::Current();
    if (!display) return;
    // The loop runs over a local copy, so handlers called on the way cannot disturb the iteration.
    std::vector<SDL_Event> events = display->FrameEvents();
    for (const SDL_Event& e : events)
        HandleEvent(e);
    _frameInput.Invoke();
}

float InputSystem::DragThreshold() const {
    EventSystem* es = EventSystem::Current();
    return es ? es->PixelDragThreshold : 6.0f;
}

void InputSystem::HandleEvent(const SDL_Event& e) {
    const int height = Display::Current() ? Display::Current()->Height() : 720;
    auto screen = [height](int x, int y) {
        // SDL counts y downwards from the top: in a window 720 high, y = 100 becomes 620.
        return Vector2{static_cast<float>(x), static_cast<float>(height - y)};
    };
    const bool allowed = EventSystem::InputAllowed();
    _controllers.HandleEvent(e);
    // A touch arrives as finger events and again as mouse events SDL makes from it: the finger
    // events are the ones taken.
    const bool fromTouch = (e.type == SDL_MOUSEMOTION && e.motion.which == SDL_TOUCH_MOUSEID) ||
                           ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
                            e.button.which == SDL_TOUCH_MOUSEID) ||
                           (e.type == SDL_MOUSEWHEEL && e.wheel.which == SDL_TOUCH_MOUSEID);
    if (fromTouch) return;
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        Finger(e.tfinger, e.type, allowed);
        break;
    case SDL_MOUSEMOTION: {
        Vector2 p = screen(e.motion.x, e.motion.y);
        if (p == _data.Position) break;
        if (allowed)
            Move(p);
        else
            _data.Position = p;
        break;
    }
    case SDL_MOUSEBUTTONDOWN: {
        // The button sets are kept up even when input is not allowed, so polling still sees the
        // button; only the widget press depends on it.
        _buttonsDown.insert(e.button.button);
        _buttonsHeld.insert(e.button.button);
        if (!allowed || e.button.button != SDL_BUTTON_LEFT) break;
        // Look again at what is under the pointer: the scene may have changed since it moved.
        Move(screen(e.button.x, e.button.y));
        if (!_guiCaptures) Press(PointerButton::Left);
        break;
    }
    case SDL_MOUSEBUTTONUP: {
        _buttonsUp.insert(e.button.button);
        _buttonsHeld.erase(e.button.button);
        // A release goes through without asking whether input is allowed, otherwise a press begun
        // earlier would stay open with its object still held down.
        if (e.button.button != SDL_BUTTON_LEFT || !_pressed) break;
        Vector2 p = screen(e.button.x, e.button.y);
        if (allowed && !(p == _data.Position)) Move(p);
        Release();
        break;
    }
    case SDL_MOUSEWHEEL: {
        GameObject* dragged = _pressed && _data.Dragging ? _data.PointerDrag.Get() : nullptr;
        GameObject* target = dragged ? dragged : Hovered();
        if (allowed && target) {
            _data.ScrollDelta = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
            ExecuteHierarchy<IScrollHandler>(target, [this](IScrollHandler& h) { h.OnScroll(_data); });
            _data.ScrollDelta = {};
        }
        break;
    }
    case SDL_KEYDOWN: {
        int key = e.key.keysym.sym;
        // Key repeats stay out of the sets, so KeyDown is true once per physical press, but they
        // still reach OnTextKey below: holding Backspace goes on deleting.
        if (!e.key.repeat) {
            _keysDown.insert(key);
            _keysHeld.insert(key);
        }
        // The back key is handled before the allowed check, so its listeners run even while other
        // input is blocked, and it never reaches a text field.
        if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && !e.key.repeat) {
            _backPressed = true;
            _back.Invoke();
            break;
        }
        if (!allowed) break;
        GameObject* selected = Selected();
        bool used = false;
        // Enter submits the selected object only if no text handler on it used the key; an input
        // field that took Enter gets no second submit from here.
        for (ITextInputHandler* h : HandlersOn<ITextInputHandler>(selected))
            used = h->OnTextKey(key) || used;
        if (!used && (key == SDLK_RETURN || key == SDLK_KP_ENTER) && selected) {
            BaseEventData data;
            Execute<ISubmitHandler>(selected, [&data](ISubmitHandler& h) { h.OnSubmit(data); });
        }
        break;
    }
    case SDL_KEYUP:
        _keysUp.insert(e.key.keysym.sym);
        _keysHeld.erase(e.key.keysym.sym);
        break;
    case SDL_TEXTINPUT:
        if (allowed)
            for (ITextInputHandler* h : HandlersOn<ITextInputHandler>(Selected()))
                h->OnTextInput(e.text.text);
        break;
    default:
        break;
    }
}

void InputSystem::Finger(const SDL_TouchFingerEvent& f, Uint32 type, bool allowed) {
    Display* display = Display::Current();
    const float width = display ? static_cast<float>(display->Width()) : 1280.0f;
    const float height = display ? static_cast<float>(display->Height()) : 720.0f;
    // Finger positions are fractions of the window, from its top left corner.
    const Vector2 p{f.x * width, (1 - f.y) * height};
    const bool isPointer = _pointerFinger && *_pointerFinger == f.fingerId;
    if (type == SDL_FINGERDOWN) {
        _fingers[f.fingerId] = p;
        // A finger that lands while another is the pointer is only recorded, so its later moves
        // add to _secondaryDelta.
        if (_pointerFinger) return;
        _pointerFinger = f.fingerId;
        _buttonsDown.insert(SDL_BUTTON_LEFT);
        _buttonsHeld.insert(SDL_BUTTON_LEFT);
        if (!allowed) {
            _data.Position = p;
            return;
        }
        Move(p);
        if (!_guiCaptures) Press(PointerButton::Left);
        return;
    }
    if (type == SDL_FINGERMOTION) {
        auto known = _fingers.find(f.fingerId);
        if (known == _fingers.end()) return; // it went down before this world listened
        Vector2 moved = p - known->second;
        known->second = p;
        if (!isPointer) {
            _secondaryDelta = _secondaryDelta + moved;
            return;
        }
        if (p == _data.Position) return;
        if (allowed)
            Move(p);
        else
            _data.Position = p;
        return;
    }
    _fingers.erase(f.fingerId);
    if (!isPointer) return;
    // Fingers still down do not take over as pointer; the next finger to land does.
    _pointerFinger.reset();
    _buttonsUp.insert(SDL_BUTTON_LEFT);
    _buttonsHeld.erase(SDL_BUTTON_LEFT);
    if (!_pressed) return;
    if (allowed && !(p == _data.Position)) Move(p);
    Release();
}

void InputSystem::Select(GameObject* object) {
    GameObject* previous = Selected();
    if (previous == object) return;
    BaseEventData data;
    // The new selection is stored before any handler runs, so OnDeselect already sees it. If that
    // handler selects something else, the check below skips OnSelect for the object that lost its
    // place.
    _selected = object;
    if (previous) Execute<IDeselectHandler>(previous, [&data](IDeselectHandler& h) { h.OnDeselect(data); });
    if (object && Selected() == object)
        Execute<ISelectHandler>(object, [&data](ISelectHandler& h) { h.OnSelect(data); });
}

void InputSystem::Hover(GameObject* target) {
    GameObject* old = _data.PointerEnter.Get();
    if (old == target) return;
    // The chains hold Refs because an exit or enter handler may destroy objects further up; the
    // loops stop at an empty one.
    std::vector<Ref<GameObject>> oldChain, newChain;
    for (GameObject* o = old; o; o = o->Parent())
        oldChain.emplace_back(o);
    for (GameObject* o = target; o; o = o->Parent())
        newChain.emplace_back(o);
    auto contains = [](const std::vector<Ref<GameObject>>& chain, GameObject* o) {
        return std::any_of(chain.begin(), chain.end(),
                           [o](const Ref<GameObject>& r) { return r.Get() == o; });
    };
    _data.PointerEnter = target;
    // Both loops stop at the first shared ancestor. Going from child A to child B of the same
    // panel, A gets the exit and B the enter, while the panel hears nothing. Both run from the
    // innermost object outwards.
    for (auto& r : oldChain) {
        if (!r || contains(newChain, r.Get())) break;
        Execute<IPointerExitHandler>(r.Get(), [this](IPointerExitHandler& h) { h.OnPointerExit(_data); });
    }
    for (auto& r : newChain) {
        if (!r || contains(oldChain, r.Get())) break;
        Execute<IPointerEnterHandler>(r.Get(), [this](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
    }
}

void InputSystem::Move(Vector2 position) {
    _data.Delta = position - _data.Position;
    _data.Position = position;
    PointerHit hit = UIRaycaster::Raycast(position);
    _overWidget = hit.IsWidget;
    if (hit.Object && !hit.IsWidget) _data.WorldPosition = hit.WorldPosition;
    Hover(hit.Object);
    if (!_pressed) return;
    GameObject* drag = _data.PointerDrag.Get();
    // The distance is measured from the press point, not from the last move, so slow movement adds
    // up: with a threshold of 6, steps of 2 pixels in one direction start the drag at the third.
    if (drag && !_data.Dragging && (position - _data.PressPosition).Magnitude() >= DragThreshold()) {
        _data.Dragging = true;
        Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
        GameObject* press = _data.PointerPress.Get();
        if (press && press != drag) {
            // The drag takes the press over: the pressed object is released without a click.
            Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
            _data.EligibleForClick = false;
            _data.PointerPress = nullptr;
        }
    }
    // Read again because the begin handler may have changed or destroyed the drag object. The move
    // that starts a drag also delivers its first OnDrag.
    if (_data.Dragging && (drag = _data.PointerDrag.Get()))
        Execute<IDragHandler>(drag, [this](IDragHandler& h) { h.OnDrag(_data); });
}

void InputSystem::Press(PointerButton button) {
    GameObject* hit = Hovered();
    _pressed = true;
    _data.Button = button;
    _data.PressPosition = _data.Position;
    _data.Delta = {};
    _data.Dragging = false;
    _data.EligibleForClick = true;
    _data.RawPointerPress = hit;

    GameObject* selectable = FindHandlerObject<ISelectHandler>(hit);
    // A press where nothing can be selected passes nullptr, which drops the selection and so ends
    // an edit in a text field.
    if (selectable != Selected()) Select(selectable);

    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
        hit, [this](IPointerDownHandler& h) { h.OnPointerDown(_data); });
    // When no down handler takes the press, the nearest click handler, then the nearest up
    // handler, stands in, so Release has an object to notify.
    if (!press) press = FindHandlerObject<IPointerClickHandler>(hit);
    if (!press) press = FindHandlerObject<IPointerUpHandler>(hit);
    float now = Time::UnscaledTime();
    // The time runs from the previous press, not the first: presses on one object at 0, 0.2 and
    // 0.4 s count 1, 2, 3, and another at 0.8 s starts again at 1.
    if (press && press == _lastPress.Get() && now - _data.ClickTime < 0.3f)
        ++_data.ClickCount;
    else
        _data.ClickCount = 1;
    _data.ClickTime = now;
    _data.PointerPress = press;
    _lastPress = press;
    _data.PointerDrag = FindHandlerObject<IDragHandler>(hit);
}

void InputSystem::Release() {
    _pressed = false;
    if (GameObject* press = _data.PointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
        // A click needs the click handler found under the pointer now to be the object that took
        // the press, so sliding off before letting go cancels it. PointerPress is read again
        // because OnPointerUp may have changed it.
        GameObject* clickTarget = FindHandlerObject<IPointerClickHandler>(Hovered());
        if (_data.EligibleForClick && clickTarget == _data.PointerPress.Get())
            Execute<IPointerClickHandler>(clickTarget,
                                          [this](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    }
    if (GameObject* drag = _data.PointerDrag.Get(); drag && _data.Dragging)
        Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(_data); });
    // Cleared last, since the handlers above still read these fields; _lastPress stays for
    // counting the next click.
    _data.EligibleForClick = false;
    _data.Dragging = false;
    _data.PointerPress = nullptr;
    _data.PointerDrag = nullptr;
    _data.RawPointerPress = nullptr;
}

} // namespace Engine
